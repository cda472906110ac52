/*
 * Serialises a dialog description into the 16-bit words of an extended dialog template.
 * DialogBytes writes the header, then the items in list order, through one Writer that only
 * appends. The order of the calls is therefore the layout, and a field left out or swapped shifts
 * everything after it.
 */
#include "platform/gui/win32/dialog/DialogBytes.h"

#include "platform/gui/WindowStyles.h"
#include "platform/gui/win32/WideText.h"

#include <string>

namespace {

// The system's atom of a predefined control class.
std::uint16_t ClassAtom(ControlClass kind) {
    switch (kind) {
    case ControlClass::Button:
        return 0x0080;
    case ControlClass::Edit:
        return 0x0081;
    case ControlClass::Static:
        break;
    }
    return 0x0082;
}
constexpr std::uint8_t kShiftJisCharset = 128;

class Writer {
public:
    void Word(std::uint16_t value) { m_words.push_back(value); }
    void Short(short value) { Word(static_cast<std::uint16_t>(value)); }
    // The low word goes first, as a little-endian reader expects: 0x12345678 becomes 0x5678,
    // 0x1234.
    void Dword(std::uint32_t value) {
        Word(static_cast<std::uint16_t>(value & 0xFFFF));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Text(const char* cp932) {
        for (wchar_t c : WideText::FromCp932(cp932 ? cp932 : ""))
            Word(static_cast<std::uint16_t>(c));
        Word(0);
    }
    // Items begin on a four-byte boundary.
    void AlignDword() {
        // Counted in words from the template's start: after 33 words one zero makes 34, which is
        // byte 68.
        if (m_words.size() % 2)
            Word(0);
    }
    std::vector<std::uint16_t> Take() { return std::move(m_words); }

private:
    std::vector<std::uint16_t> m_words;
};

void WriteHeader(Writer& out, const DialogTemplate& dialog) {
    out.Word(1);      // version
    out.Word(0xFFFF); // extended
    out.Dword(0);     // help id
    out.Dword(dialog.exStyle);
    // DS_SETFONT announces the point size, weight, charset and face below; without it the system
    // would take those words for the first item.
    out.Dword((dialog.style & ~WS_VISIBLE) | DS_SETFONT);
    out.Word(static_cast<std::uint16_t>(dialog.items.size()));
    out.Short(dialog.x);
    out.Short(dialog.y);
    out.Short(dialog.cx);
    out.Short(dialog.cy);
    out.Word(0); // no menu
    out.Word(0); // the dialog class
    out.Text(dialog.caption);
    out.Word(static_cast<std::uint16_t>(dialog.font.pointSize));
    out.Word(0);                     // weight: the face's own
    // The low byte is the italic flag and the high byte the charset: 128 << 8 is 0x8000.
    out.Word(kShiftJisCharset << 8); // not italic; Japanese
    out.Text(dialog.font.face);
}

void WriteItem(Writer& out, const DialogItem& item) {
    out.AlignDword();
    out.Dword(0); // help id
    out.Dword(0); // extended style
    out.Dword(item.style);
    out.Short(item.x);
    out.Short(item.y);
    out.Short(item.cx);
    out.Short(item.cy);
    out.Dword(static_cast<std::uint32_t>(item.id));
    // 0xFFFF says that an atom follows in place of a class name.
    out.Word(0xFFFF);
    out.Word(ClassAtom(item.kind));
    out.Text(item.text);
    out.Word(0); // no creation data
}

} // namespace

std::vector<std::uint16_t> DialogBytes(const DialogTemplate& dialogTemplate) {
    Writer out;
    WriteHeader(out, dialogTemplate);
    for (const DialogItem& item : dialogTemplate.items)
        WriteItem(out, item);
    return out.Take();
}
