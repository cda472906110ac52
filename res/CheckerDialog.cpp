/*
 * Describes the checker window as constant data: a table of controls with id, class, text, style
 * and position, and a template that adds frame, font and caption. Nothing runs here; Resources.cpp
 * lists the template's address among the module's dialogs.
 */
#include "platform/gui/WindowStyles.h"
#include "res/Resource.h"
#include "res/ResourceTables.h"
#include "res/Texts.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | BS_PUSHBUTTON | WS_TABSTOP;

// Template order is the tab order.
constexpr DialogItem kItems[] = {
    {1, ControlClass::Button, "", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 132, 85, 14},
    {2, ControlClass::Button, IDS_BUTTON_EXIT, kPush, 179, 132, 85, 14},
    {IDC_EDIT_HISTORY, ControlClass::Edit, "",
     kChild | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_WANTRETURN |
         WS_VSCROLL | WS_BORDER | WS_TABSTOP,
     7, 17, 257, 69},
    {IDC_STATIC, ControlClass::Static, IDS_LABEL_HISTORY, kChild | SS_LEFT | WS_GROUP, 7, 7, 30, 8},
    {IDC_BUTTON_HIDE, ControlClass::Button, IDS_BUTTON_HIDE, kPush, 93, 132, 85, 14},
    {IDC_EDIT_SOURCE, ControlClass::Edit, "",
     kChild | ES_LEFT | ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP, 7, 102, 257, 14},
    {IDC_STATIC, ControlClass::Static, IDS_LABEL_SOURCE, kChild | SS_LEFT | WS_GROUP, 7, 91, 83, 8},
    {IDC_CHECK_HIDESTART, ControlClass::Button, IDS_CHECK_HIDESTART,
     kChild | BS_AUTOCHECKBOX | WS_TABSTOP, 7, 120, 85, 10},
    {IDC_BUTTON_COPY, ControlClass::Button, IDS_BUTTON_COPY, kPush, 93, 117, 171, 14},
};

} // namespace

// The widest controls leave a margin of 7 units: 7 + 257 + 7 = 271 across and 132 + 14 + 7 = 153
// down, so moving or widening them means adjusting cx or cy too. Without WS_VISIBLE the template
// does not itself ask to be shown.
const DialogTemplate kCheckerDialog{
    .id = IDD_CHECKER,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
    .exStyle = 0,
    .x = 0,
    .y = 0,
    .cx = 271,
    .cy = 153,
    .caption = IDS_APP_CAPTION,
    .font = {IDS_FONT_MS_PGOTHIC, 9},
    .items = kItems,
};
