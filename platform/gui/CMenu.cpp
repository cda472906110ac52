/*
 * Builds a tree of menus over the resource's items and reports what the user picks from it. Assign
 * calls itself for each popup, and the position-based getters share one range check.
 */
#include "platform/gui/CMenu.h"

#include "platform/gui/Resources.h"
#include "platform/thread/Messages.h"

#include <new>

BOOL CMenu::LoadMenu(UINT id) {
    const MenuTemplate* menu = FindMenuTemplate(id);
    if (!menu || !m_items.empty())
        return FALSE;
    try {
        Assign(menu->items);
    } catch (const std::bad_alloc&) {
        // Memory may run out with part of the tree built, so the items and finished popups are
        // dropped together.
        DestroyMenu();
        return FALSE;
    }
    return TRUE;
}

void CMenu::DestroyMenu() {
    m_items = {};
    m_subMenus.clear();
}

void CMenu::Assign(std::span<const MenuItem> items) {
    // The items are viewed, not copied: the template must outlive the menu.
    m_items = items;
    m_subMenus.clear();
    for (const MenuItem& item : items) {
        std::unique_ptr<CMenu> sub;
        if (item.popup) {
            sub = std::make_unique<CMenu>();
            sub->Assign({item.popup, static_cast<std::size_t>(item.popupCount)});
        }
        // A plain item stores a null, which keeps both lists in step. With a popup second of three
        // items, position 1 gives its menu and positions 0 and 2 give null.
        m_subMenus.push_back(std::move(sub));
    }
}

CMenu* CMenu::GetSubMenu(int position) {
    if (position < 0 || position >= GetMenuItemCount())
        return nullptr;
    return m_subMenus[static_cast<std::size_t>(position)].get();
}

int CMenu::GetMenuItemCount() const {
    return static_cast<int>(m_items.size());
}

UINT CMenu::GetMenuItemID(int position) const {
    if (position < 0 || position >= GetMenuItemCount())
        return 0;
    return m_items[static_cast<std::size_t>(position)].id;
}

int CMenu::GetMenuString(int position, CString& text) const {
    if (position < 0 || position >= GetMenuItemCount())
        return 0;
    text = m_items[static_cast<std::size_t>(position)].text;
    return text.GetLength();
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, HWND hWndOwner) {
    const UINT id = ShowPopup(x, y);
    if (id && !(flags & TPM_RETURNCMD))
        PostMessage(hWndOwner, WM_COMMAND, id, 0);
    return id;
}
