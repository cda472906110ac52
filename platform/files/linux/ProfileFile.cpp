#include "platform/files/ProfileFile.h"

#include "platform/files/FileSystem.h"
#include "platform/files/PrivateProfile.h"

#include <cerrno>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// One line of the file as byte offsets: its text ends at `contentEnd` (before CR LF or LF),
// the line itself at `end` (after its LF, or at the end of the file).
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

// Indexes into the lines; -1 where there is no such line.
struct Place {
    int section = -1;
    int key = -1;
    int lastOfSection = -1; // the section line or its last line that is not blank
};

std::vector<Line> SplitLines(std::string_view text) {
    std::vector<Line> lines;
    for (std::size_t begin = 0; begin < text.size();) {
        std::size_t lf = text.find('\n', begin);
        std::size_t end = lf == std::string_view::npos ? text.size() : lf + 1;
        std::size_t contentEnd = lf == std::string_view::npos ? text.size() : lf;
        if (contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        lines.push_back({begin, contentEnd, end});
        begin = end;
    }
    return lines;
}

std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trim(line);
    std::size_t close = line.find(']');
    if (line.empty() || line[0] != '[' || close == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// The key of a "key=value" line; none for a line without '='.
std::optional<std::string_view> KeyName(std::string_view line) {
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(0, equals));
}

std::string_view Value(std::string_view line) {
    return Trim(line.substr(line.find('=') + 1));
}

std::string_view Content(std::string_view text, const Line& line) {
    return text.substr(line.begin, line.contentEnd - line.begin);
}

// The first section of that name and the first key of that name in it.
Place Locate(std::string_view text, const std::vector<Line>& lines, std::string_view section,
             std::string_view key) {
    Place place;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        std::string_view content = Content(text, lines[i]);
        if (std::optional<std::string_view> name = SectionName(content)) {
            if (place.section >= 0)
                break;
            if (EqualsIgnoringCase(*name, section))
                place.section = place.lastOfSection = i;
            continue;
        }
        if (place.section < 0)
            continue;
        if (!Trim(content).empty())
            place.lastOfSection = i;
        std::optional<std::string_view> name = KeyName(content);
        if (place.key < 0 && name && EqualsIgnoringCase(*name, key))
            place.key = i;
    }
    return place;
}

UINT LeadingInteger(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        ++pos;
    }
    // Unsigned arithmetic: an overlong number wraps instead of overflowing.
    UINT value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        value = value * 10u + static_cast<UINT>(text[pos] - '0');
    return negative ? 0u - value : value;
}

// The file with `section`'s `key` set to `value`.
std::string WithValue(std::string text, std::string_view section, std::string_view key,
                      std::string_view value) {
    std::vector<Line> lines = SplitLines(text);
    Place place = Locate(text, lines, section, key);
    std::string entry = std::string(key) + "=" + std::string(value);
    if (place.key >= 0) {
        const Line& line = lines[place.key];
        return text.replace(line.begin, line.contentEnd - line.begin, entry);
    }
    std::size_t at = place.section >= 0 ? lines[place.lastOfSection].end : text.size();
    std::string insert = at > 0 && text[at - 1] != '\n' ? "\r\n" : "";
    if (place.section < 0)
        insert += "[" + std::string(section) + "]\r\n";
    insert += entry + "\r\n";
    return text.insert(at, insert);
}

} // namespace

unsigned int ProfileFile::GetInt(const char* section, const char* key, int defaultValue,
                                 const char* fileName) {
    std::string text;
    // Bounded again: the file may have grown since its size was looked at.
    if (ReadFileBytes(fileName, text, MAX_PROFILE_BYTES) != 0)
        return static_cast<UINT>(defaultValue);
    try {
        std::vector<Line> lines = SplitLines(text);
        Place place = Locate(text, lines, section, key);
        if (place.key < 0)
            return static_cast<UINT>(defaultValue);
        std::string_view value = Value(Content(text, lines[place.key]));
        return value.empty() ? static_cast<UINT>(defaultValue) : LeadingInteger(value);
    } catch (const std::bad_alloc&) {
        return static_cast<UINT>(defaultValue);
    }
}

bool ProfileFile::WriteString(const char* section, const char* key, const char* value,
                              const char* fileName) {
    std::string text;
    int error = ReadFileBytes(fileName, text, MAX_PROFILE_BYTES);
    // Only an absent file may start empty: one that cannot be read keeps what it holds.
    if (error != 0 && error != ENOENT)
        return false;
    try {
        return ReplaceFileContent(fileName, WithValue(std::move(text), section, key, value));
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ProfileFile::LargerThan(const char* fileName, unsigned long long bytes) {
    struct stat status;
    return ::stat(fileName, &status) == 0 &&
           static_cast<unsigned long long>(status.st_size) > bytes;
}
