#pragma once

#include "platform/gui/DialogTemplate.h"

class DialogWindowQt;
class QWidget;

// The widget for one control of a template, styled as the template says, placed in the
// dialog but not yet positioned. Buttons report their clicks as commands of the dialog.
QWidget& CreateControl(const DialogItem& item, DialogWindowQt& dialog);
