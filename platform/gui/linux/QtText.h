#pragma once

#include <QString>

#include <string>
#include <string_view>

// The one place where CP932 bytes meet Qt's text.
namespace QtText {

QString FromCp932(std::string_view cp932);
// CR LF line ends become the LF that Qt's multi-line texts use.
QString FromCp932Lines(std::string_view cp932);
// A character without a CP932 form becomes '?', as the system's conversion does.
std::string ToCp932(const QString& text);
std::string ToCp932Lines(const QString& text);

} // namespace QtText
