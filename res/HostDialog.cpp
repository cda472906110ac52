#include "platform/gui/WindowStyles.h"
#include "res/Resource.h"
#include "res/ResourceTables.h"
#include "res/Texts.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Never seen: the host runs the main window inside its initialisation and ends before it
// would be shown.
constexpr DialogItem kItems[] = {
    {1, ControlClass::Button, "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 263, 7, 50, 14},
    {2, ControlClass::Button, IDS_BUTTON_CANCEL, kChild | BS_PUSHBUTTON | WS_TABSTOP, 263, 24, 50,
     14},
    {IDC_STATIC, ControlClass::Static, "", kChild | SS_LEFT, 10, 96, 300, 8},
};

} // namespace

const DialogTemplate kHostDialog{
    .id = IDD_HOST,
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
    .exStyle = WS_EX_TOOLWINDOW,
    .x = 0,
    .y = 0,
    .cx = 320,
    .cy = 200,
    .caption = "pironea",
    .font = {IDS_FONT_MS_PGOTHIC, 9},
    .items = kItems,
};
