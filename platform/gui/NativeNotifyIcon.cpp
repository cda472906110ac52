/*
 * Turns a record and its flag bits into optional fields, so that callers test for presence instead
 * of bits.
 */
#include "platform/gui/NativeNotifyIcon.h"

NotifyIconFields NamedFields(const NOTIFYICONDATA& data) {
    NotifyIconFields fields;
    fields.bCallback = (data.uFlags & NIF_MESSAGE) != 0;
    if (data.uFlags & NIF_ICON)
        fields.icon = data.hIcon;
    if (data.uFlags & NIF_TIP)
        fields.tip = NotifyIconText(data.szTip);
    // An empty szInfo still gives a balloon here, with empty text.
    if (data.uFlags & NIF_INFO)
        fields.balloon = NotifyIconFields::Balloon{NotifyIconText(data.szInfoTitle),
                                                   NotifyIconText(data.szInfo), data.uTimeout};
    return fields;
}
