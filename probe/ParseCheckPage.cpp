#include "probe/ParseCheckPage.h"

namespace {

constexpr char kLabel[] = "ADDRESS:";
constexpr int kLabelLength = sizeof kLabel - 1;
constexpr int kMaxLastDigits = 3;
// Fewer bytes than this after the third separator and the page counts as holding no address.
constexpr int kMinBytesAfterLastSeparator = 3;

bool IsDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

// End (exclusive) of the address: the third separator plus up to three digits.
int AddressEnd(const CString& page, int lastSeparator) {
    int end = lastSeparator + 1;
    while (end - (lastSeparator + 1) < kMaxLastDigits && IsDigit(page.GetAt(end)))
        ++end;
    return end;
}

} // namespace

BOOL ParseCheckPage(const CString& strPage, CString& strAddress) {
    CString page(strPage);
    if (!page.MakeUpper())
        return FALSE;

    int label = page.Find(kLabel, 0);
    int dot1 = page.Find(".", label + 1);
    int dot2 = page.Find(".", dot1 + 1);
    int dot3 = page.Find(".", dot2 + 1);
    if (label < 0 || dot1 < 0 || dot2 < 0 || dot3 < 0)
        return TRUE;
    if (!(dot3 + kMinBytesAfterLastSeparator < page.GetLength()))
        return TRUE;

    int begin = label + kLabelLength;
    CString cut = page.Mid(begin, AddressEnd(page, dot3) - begin);
    strAddress.Format("%s", cut.GetString());
    strAddress.TrimLeft();
    return TRUE;
}
