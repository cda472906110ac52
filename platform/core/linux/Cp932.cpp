#include "platform/core/Cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace {

// The most bytes one input byte can become: a half-width katakana byte is three in UTF-8.
constexpr std::size_t kMaxGrowth = 3;
constexpr std::size_t kMaxBuffer = 64 * 1024;

// One iconv descriptor for the span of one conversion.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (Ok())
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as it can; returns false at the first byte it cannot take,
    // with `in` left pointing at that byte.
    bool Run(std::string_view& in, std::string& out) {
        // iconv redoes the work of its earlier steps each time the output runs out, so the
        // buffer holds a whole short text and a long one in few large pieces.
        const std::size_t size = std::min(in.size() * kMaxGrowth, kMaxBuffer);
        const auto buffer = std::make_unique_for_overwrite<char[]>(size);
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            std::size_t srcLeft = in.size();
            char* dst = buffer.get();
            std::size_t dstLeft = size;
            std::size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer.get(), size - dstLeft);
            in.remove_prefix(in.size() - srcLeft);
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t m_cd;
};

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

} // namespace

std::string Cp932::ToUtf8(std::string_view cp932) {
    std::string out;
    Converter converter("UTF-8", "CP932");
    if (!converter.Ok())
        return out;
    while (!converter.Run(cp932, out)) {
        out += kReplacement;
        cp932.remove_prefix(1);
    }
    return out;
}

std::optional<std::string> Cp932::FromUtf8(std::string_view utf8) {
    std::string out;
    Converter converter("CP932", "UTF-8");
    if (!converter.Ok() || !converter.Run(utf8, out))
        return std::nullopt;
    return out;
}
