#pragma once

#include "platform/core/CString.h"
#include "platform/core/WinDef.h"
#include "platform/gui/MenuTemplate.h"
#include "platform/gui/WinUser.h"

#include <memory>
#include <vector>

// A menu loaded from the resources, or one of its popups.
class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    // FALSE when the resources hold no such menu, the object holds one already or memory runs
    // out (the object then holds none).
    BOOL LoadMenu(UINT id);
    void DestroyMenu();

    // Null when there is no popup at that position.
    CMenu* GetSubMenu(int position);
    int GetMenuItemCount() const;
    // 0 for a popup or a position past the end.
    UINT GetMenuItemID(int position) const;
    // The item's text, CP932; 0 for a position past the end.
    int GetMenuString(int position, CString& text) const;

    // Opens the menu with its top-left corner at (x, y) in screen coordinates and returns when
    // it closes: the command id of the chosen item, or 0 when the user chose nothing. Unless
    // the flags hold TPM_RETURNCMD, a chosen item is also posted to `hWndOwner` as WM_COMMAND
    // with the id in wParam. Items can be chosen with either mouse button.
    UINT TrackPopupMenu(UINT flags, int x, int y, HWND hWndOwner);

private:
    void Assign(std::span<const MenuItem> items);
    // The system's popup of the items at (x, y): the chosen item's id, 0 for none.
    UINT ShowPopup(int x, int y) const;

    std::span<const MenuItem> m_items;
    std::vector<std::unique_ptr<CMenu>> m_subMenus;
};
