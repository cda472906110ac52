#include "platform/gui/CMenu.h"

#include "platform/gui/win32/WideText.h"
#include "platform/gui/win32/tray/PopupMenu.h"

// The system's menu takes either mouse button, as TPM_RIGHTBUTTON asks; no other flag is
// offered besides TPM_RETURNCMD, and no menu of the program nests a popup inside a popup.
UINT CMenu::ShowPopup(int x, int y) const {
    std::vector<PopupMenu::Item> items;
    for (const MenuItem& item : m_items)
        items.push_back({item.id, WideText::FromCp932(item.text)});
    return PopupMenu::Track(items, x, y);
}
