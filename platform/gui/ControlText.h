#pragma once

#include <string>
#include <string_view>

class QWidget;

// The text of a control or window as CP932 bytes. Each widget keeps the bytes last written
// to it, so a text the user cannot change reads back byte for byte, even where the bytes
// have no Unicode form or Qt normalises what it shows.
//
// Both throw std::bad_alloc when memory runs out (a history is some hundreds of kilobytes, and
// its shown form twice that). Set then leaves the widget as it was, unless Qt itself runs out
// while showing the new text: the widget then holds the new bytes, which a read gives back.
namespace ControlText {

void Set(QWidget& widget, std::string_view cp932);
std::string Get(const QWidget& widget);

} // namespace ControlText
