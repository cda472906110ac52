#pragma once

#include <string>
#include <string_view>

class QWidget;

// The text of a control or window as CP932 bytes. Each widget keeps the bytes last written
// to it, so a text the user cannot change reads back byte for byte, even where the bytes
// have no Unicode form or Qt normalises what it shows.
namespace ControlText {

void Set(QWidget& widget, std::string_view cp932);
std::string Get(const QWidget& widget);

} // namespace ControlText
