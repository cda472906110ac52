#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/IconResource.h"

#include <QSystemTrayIcon>

#include <functional>
#include <string_view>

// One icon in the desktop's tray. Texts are CP932 and cut to the sizes of the shell's
// fields, never inside a character. Presses and balloon clicks are reported with the codes a
// tray icon sends to its window: WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
// WM_MBUTTONDOWN and, from the event loop, NIN_BALLOONUSERCLICK.
class TrayIcon {
public:
    static constexpr std::size_t kToolTipBytes = 127;
    static constexpr std::size_t kBalloonTextBytes = 255;
    static constexpr std::size_t kBalloonTitleBytes = 63;

    using Notify = std::function<void(UINT code)>;

    // The icon is shown at once, or as soon as a tray host appears.
    TrayIcon(HICON icon, Notify notify);

    void SetIcon(HICON icon);
    void SetToolTip(std::string_view cp932);
    // Each call shows a new balloon without an icon of its own; an empty text shows none.
    void ShowBalloon(std::string_view title, std::string_view text, UINT timeoutMs);

    // What the tray shows of a text: at most `maxBytes` bytes of it, ending at a character
    // boundary, with CR LF line ends made LF.
    static QString Shown(std::string_view cp932, std::size_t maxBytes);

    QSystemTrayIcon& Native() { return m_icon; }

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);
    void BalloonClicked();

    QSystemTrayIcon m_icon;
    Notify m_notify;
    bool m_bBalloonClickPending = false;
};
