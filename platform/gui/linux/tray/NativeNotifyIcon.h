#pragma once

#include "platform/core/WinDef.h"
#include "platform/gui/IconResource.h"
#include "platform/gui/NativeNotifyIcon.h"
#include "platform/gui/linux/tray/TrayHosts.h"

#include <QMenu>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class BalloonTip;
class DesktopNotification;

// One icon in the desktop's tray. Texts are CP932 and cut to the sizes of the shell's
// fields, never inside a character. Presses and balloon clicks are reported with the codes a
// tray icon sends to its window: WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
// WM_MBUTTONDOWN and NIN_BALLOONUSERCLICK.
class NativeNotifyIconQt final : public NativeNotifyIcon {
public:
    static constexpr std::size_t kToolTipBytes = 127;
    static constexpr std::size_t kBalloonTextBytes = 255;
    static constexpr std::size_t kBalloonTitleBytes = 63;

    using Notify = Report;
    struct HostMenuItem {
        UINT id;
        std::string cp932;
    };

    // The icon is shown at once when a host for it is known to be there; else it stays empty,
    // and the window adds it again when "TaskbarCreated" tells of a host. Made later, Qt would
    // settle for good on a kind of tray without its host.
    NativeNotifyIconQt(HICON icon, Notify notify);
    ~NativeNotifyIconQt() override;

    void Modify(const NOTIFYICONDATA& data) override;
    void SetMenu(HWND hWnd, const CMenu& popup) override;

    void SetIcon(HICON icon);
    void SetToolTip(std::string_view cp932);
    // Each call shows a new balloon without an icon of its own; an empty text shows none. On a
    // tray whose host is on the bus it is a desktop notification, which lasts as long as the
    // desktop's own, whatever `timeoutMs` asks, as Windows' balloons do.
    void ShowBalloon(std::string_view title, std::string_view text, UINT timeoutMs);
    // On a tray whose host draws the menu, the host shows these items in place of the right
    // button's press, and a chosen one runs `command` with its id. XEmbed trays report the
    // press and leave the menu to the program.
    void SetHostMenu(const std::vector<HostMenuItem>& items, std::function<void(UINT id)> command);

    // What the tray shows of a text: at most `maxBytes` bytes of it, ending at a character
    // boundary, with CR LF line ends made LF.
    static QString Shown(std::string_view cp932, std::size_t maxBytes);

    // Null while the icon waits for a host.
    QSystemTrayIcon* Native() { return m_icon.get(); }
    // Null unless the host draws the menu.
    QMenu* HostMenu() { return m_hostMenu.get(); }

private:
    void Activated(QSystemTrayIcon::ActivationReason reason);
    void BalloonClicked();

    // Ends the icon's connections to this object.
    QObject m_receiver;
    // The menu outlives the icon, which holds Qt's exported copy of it.
    std::unique_ptr<QMenu> m_hostMenu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    // Null unless the host is on the bus.
    std::unique_ptr<DesktopNotification> m_notification;
    // Made with the first balloon on an XEmbed tray.
    std::unique_ptr<BalloonTip> m_balloon;
    HICON m_shownIcon = nullptr;
    TrayProtocol m_protocol = TrayProtocol::XEmbed;
    Notify m_notify;
};
