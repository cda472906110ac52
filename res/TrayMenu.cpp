/*
 * Builds the tray popup as a two-level template: one top item whose nested table holds the version
 * and exit commands.
 */
#include "res/Resource.h"
#include "res/ResourceTables.h"
#include "res/Texts.h"

namespace {

constexpr MenuItem kPopupItems[] = {
    {ID_TRAY_VERSION, IDS_MENU_VERSION},
    {ID_TRAY_EXIT, IDS_MENU_EXIT},
};

// The popup's label is never shown.
constexpr MenuItem kItems[] = {
    {0, "POPUP", kPopupItems, static_cast<int>(std::size(kPopupItems))},
};

} // namespace

const MenuTemplate kTrayMenu{IDR_TRAYMENU, kItems};
