/*
 * Feeds raw page bytes to ParseCheckPage and compares both its result and the exact bytes it cuts
 * out. A parameterised test runs the table from an empty output string; two plain tests cover a
 * page of 1023 bytes and an output string that already holds text. The result and the address are
 * separate answers: TRUE with no address is an ordinary outcome, and in these cases FALSE goes
 * with a broken two-byte character.
 */
#include "probe/ParseCheckPage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ParseCase {
    // Becomes part of the GoogleTest name, so it must be unique in the table and hold only ASCII
    // letters, digits and underscores.
    const char* name;
    std::string page;
    BOOL result;
    std::string address; // expected bytes of strAddress, which starts empty
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of a dump
// of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, CutsTheAddressByteForByte) {
    const ParseCase& c = GetParam();
    CString address;
    EXPECT_EQ(ParseCheckPage(CString(c.page), address), c.result);
    EXPECT_EQ(std::string(address.View()), c.address);
}

using namespace std::string_literals;

const ParseCase kCases[] = {
    {"typical", "Current IP Address: 203.0.113.7\r\n", TRUE, "203.0.113.7"},
    {"lower_label", "address: 10.1.2.3\r\n", TRUE, "10.1.2.3"},
    {"mixed_label", "Address: 10.1.2.3\r\n", TRUE, "10.1.2.3"},
    {"no_label", "IP: 1.2.3.4\r\n", TRUE, ""},
    {"two_separators", "ADDRESS: 10.0.0\r\n", TRUE, ""},
    {"three_bytes_after_last_dot", "ADDRESS: 1.2.3.255", TRUE, "1.2.3.255"},
    {"two_bytes_after_last_dot", "ADDRESS: 1.2.3.25", TRUE, ""},
    {"one_byte_after_last_dot", "ADDRESS: 1.2.3.4", TRUE, ""},
    {"digit_and_space_after_last_dot", "ADDRESS: 1.2.3.4 ", TRUE, ""},
    {"crlf_end", "ADDRESS: 1.2.3.4\r\n", TRUE, "1.2.3.4"},
    {"trailing_text", "ADDRESS: 10.0.0.1 (local)", TRUE, "10.0.0.1"},
    {"four_digits", "ADDRESS: 1.2.3.4567", TRUE, "1.2.3.456"},
    {"no_digit_after_last_dot", "ADDRESS: 1.2.3.x  ", TRUE, "1.2.3."},
    {"separator_in_other_text", "ADDRESS: N/A. TRY 1.2.3.4 LATER", TRUE, "N/A. TRY 1.2.3"},
    {"text_before_address", "Address: ip 1.2.3.4\r\n", TRUE, "IP 1.2.3.4"},
    {"first_label_counts", "ADDRESS: NONE. ADDRESS: 1.2.3.4 ", TRUE, "NONE. ADDRESS: 1.2.3"},
    {"separators_after_label", "ADDRESS:...123", TRUE, "...123"},
    {"leading_white_space", "ADDRESS:\r\n\t 1.2.3.4\r\n\r\n", TRUE, "1.2.3.4"},
    {"vt_ff_trimmed", "ADDRESS:\v\f1.2.3.4\r\n", TRUE, "1.2.3.4"},
    {"full_width_space_kept",
     "ADDRESS:\x81\x40"
     "1.2.3.4\r\n",
     TRUE,
     "\x81\x40"
     "1.2.3.4"},
    {"nbsp_like_byte_kept",
     "ADDRESS:\xA0"
     "1.2.3.4\r\n",
     TRUE,
     "\xA0"
     "1.2.3.4"},
    {"full_width_latin_upper_cased", "ADDRESS: \x82\x81\x82\x82 1.2.3.4\r\n", TRUE,
     "\x82\x60\x82\x61 1.2.3.4"},
    {"full_width_latin_range_ends", "ADDRESS:\x82\x81\x82\x9A\x82\x80\x82\x9B 1.2.3.4\r\n", TRUE,
     "\x82\x60\x82\x79\x82\x80\x82\x9B 1.2.3.4"},
    {"greek_upper_cased", "ADDRESS:\x83\xBF\x83\xD6\x83\xBE\x83\xD7 1.2.3.4\r\n", TRUE,
     "\x83\x9F\x83\xB6\x83\xBE\x83\xD7 1.2.3.4"},
    {"cyrillic_upper_cased", "ADDRESS:\x84\x70\x84\x76\x84\x7E\x84\x80\x84\x91\x84\x92 1.2.3.4\r\n",
     TRUE, "\x84\x40\x84\x46\x84\x4E\x84\x4F\x84\x60\x84\x92 1.2.3.4"},
    {"trail_byte_is_not_a_letter", "ADDRESS: \x83\x61 1.2.3.4\r\n", TRUE, "\x83\x61 1.2.3.4"},
    {"half_width_katakana_unchanged", "ADDRESS:\xB1\xDF 1.2.3.4\r\n", TRUE, "\xB1\xDF 1.2.3.4"},
    {"label_inside_two_byte_char",
     "\x83\x41"
     "DDRESS: 1.2.3.4\r\n",
     TRUE, ""},
    {"lead_byte_before_dot", "ADDRESS: 1\x81\x2E", FALSE, ""},
    {"full_width_digits", "ADDRESS: \x82\x50\x81\x44\x82\x51\x81\x44\x82\x52\x81\x44\x82\x53\r\n",
     TRUE, ""},
    {"lead_byte_at_end", "ADDRESS: 1.2.3.4\r\n\x82", FALSE, ""},
    {"lead_byte_before_space", "ADDRESS: 1.2.3.4\x81 \r\n", FALSE, ""},
    {"lead_byte_before_control",
     "\x9F\x0A"
     "ADDRESS: 1.2.3.4\r\n",
     FALSE, ""},
    {"lead_byte_fc_before_ff", "ADDRESS: 1.2.3.4\xFC\xFF", FALSE, ""},
    {"only_label", "ADDRESS:", TRUE, ""},
    {"dots_only_before_label", "1.2.3.4 ADDRESS:", TRUE, ""},
};

INSTANTIATE_TEST_SUITE_P(Pages, ParseTable, testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(ParseCheckPage, LongestPageIsParsedToItsLastByte) {
    // The tail is 17 bytes, 8 of label and 9 of address, so 1006 filler bytes bring the page to
    // 1023. Exactly three digits follow the last dot, so losing even one byte would leave too few
    // for an address.
    std::string page(1023 - 17, 'x');
    page += "ADDRESS:9.8.7.654"; // the last digit is byte 1023
    ASSERT_EQ(page.size(), 1023u);
    CString address;
    EXPECT_EQ(ParseCheckPage(CString(page), address), TRUE);
    EXPECT_EQ(address.View(), "9.8.7.654");
}

// The first row returns TRUE yet keeps "old", so a caller cannot tell from the result alone
// whether an address was found; it has to look at the string.
TEST(ParseCheckPage, EarlierTextSurvivesUnlessAnAddressIsFound) {
    struct {
        const char* page;
        BOOL result;
        const char* after;
    } cases[] = {
        {"no address here", TRUE, "old"},
        {"ADDRESS: 1.2.3.4\r\n", TRUE, "1.2.3.4"},
        {"ADDRESS: 1.2.3.4\r\n\x82", FALSE, "old"},
    };
    for (const auto& c : cases) {
        CString address("old");
        EXPECT_EQ(ParseCheckPage(CString(c.page), address), c.result) << c.page;
        EXPECT_EQ(address.View(), c.after) << c.page;
    }
}

} // namespace
