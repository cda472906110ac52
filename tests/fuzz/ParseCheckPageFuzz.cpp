#include "probe/ParseCheckPage.h"

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string_view>

// Any page of up to 1023 bytes without a zero byte, as the probe hands it over: the parse
// never reads outside the text, and an address it reports is a piece of the page.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view page(reinterpret_cast<const char*>(data), size);
    page = page.substr(0, std::min<std::size_t>(page.find('\0'), 1023));
    if (page.empty())
        return 0;
    CString address("unchanged");
    BOOL ok = ParseCheckPage(CString(page), address);
    if (!ok && address.View() != "unchanged")
        std::abort();
    if (ok && address.View() != "unchanged" && address.GetLength() > static_cast<int>(page.size()))
        std::abort();
    return 0;
}
