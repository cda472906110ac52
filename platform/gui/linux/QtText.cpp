/*
 * Converts between CP932 bytes and QString by way of UTF-8; the Lines variants also translate
 * between CR LF and LF.
 */
#include "platform/gui/linux/QtText.h"

#include "platform/core/Cp932.h"

#include <QList>

#include <optional>

QString QtText::FromCp932(std::string_view cp932) {
    std::string utf8 = Cp932::ToUtf8(cp932);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString QtText::FromCp932Lines(std::string_view cp932) {
    return FromCp932(cp932).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

std::string QtText::ToCp932(const QString& text) {
    if (std::optional<std::string> whole = Cp932::FromUtf8(text.toStdString()))
        return *whole;
    std::string out;
    // One character without a CP932 form fails the whole conversion, so each code point is then
    // tried alone. UCS-4 joins a surrogate pair, which so becomes one '?' and not two.
    for (uint ucs4 : text.toUcs4()) {
        const char32_t codePoint = ucs4;
        std::optional<std::string> one =
            Cp932::FromUtf8(QString::fromUcs4(&codePoint, 1).toStdString());
        out += one ? *one : std::string("?");
    }
    return out;
}

std::string QtText::ToCp932Lines(const QString& text) {
    QString crlf = text;
    return ToCp932(crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n")));
}
