#include "platform/gui/linux/tray/NativeNotifyIcon.h"

#include "platform/core/Cp932.h"
#include "platform/gui/CMenu.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/linux/dialog/QtIcon.h"
#include "platform/gui/linux/QtText.h"
#include "platform/gui/linux/tray/BalloonTip.h"
#include "platform/gui/linux/tray/DesktopNotification.h"
#include "platform/gui/linux/x11/X11Connection.h"
#include "platform/thread/Messages.h"

#include <memory>

namespace {

// A bus icon put aside when its window deleted it, with the menu Qt still points to.
struct SpareIcon {
    std::unique_ptr<QMenu> menu;
    std::unique_ptr<QSystemTrayIcon> icon;

    void Clear() {
        icon.reset();
        menu.reset();
    }
};

// Never destroyed: Qt's icons must not end among the static destructors, after Qt itself.
SpareIcon& Spare() {
    static auto* spare = new SpareIcon;
    return *spare;
}

} // namespace

// WORKAROUND: each of Qt's bus icons keeps a bus connection of its own open after the icon is
// gone, so a watcher that knew the icon keeps it listed as long as the program runs. A bus icon
// that is deleted and added again, as when the tray restarts, is therefore the same hidden and
// shown again.
NativeNotifyIconQt::NativeNotifyIconQt(HICON icon, Notify notify) : m_notify(std::move(notify)) {
    if (!TrayHostConfirmed())
        return;
    m_protocol = SettleTrayProtocol();
    if (m_protocol == TrayProtocol::StatusNotifier && Spare().icon) {
        m_icon = std::move(Spare().icon);
        m_hostMenu = std::move(Spare().menu);
        m_icon->setIcon(ToQIcon(icon));
    } else {
        m_icon = std::make_unique<QSystemTrayIcon>(ToQIcon(icon));
    }
    m_shownIcon = icon;
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, &m_receiver,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
    if (m_protocol == TrayProtocol::StatusNotifier)
        m_notification = std::make_unique<DesktopNotification>(QDBusConnection::sessionBus(),
                                                               [this] { BalloonClicked(); });
    m_icon->show();
    // The dock request goes out at once, so the tray embeds the icon while the window is
    // still being filled instead of after it.
    X11Connection::Flush();
}

NativeNotifyIconQt::~NativeNotifyIconQt() {
    if (!m_icon || m_protocol != TrayProtocol::StatusNotifier)
        return;
    m_icon->hide();
    Spare().Clear();
    Spare().icon = std::move(m_icon);
    Spare().menu = std::move(m_hostMenu);
}

void NativeNotifyIconQt::BalloonClicked() {
    m_notify(NIN_BALLOONUSERCLICK);
}

QString NativeNotifyIconQt::Shown(std::string_view cp932, std::size_t maxBytes) {
    return QtText::FromCp932Lines(cp932.substr(0, Cp932::BoundaryAtMost(cp932, maxBytes)));
}

// Each change of the address hands the same icon again: a new QIcon of it would leave one more
// drawing of it in Qt's pixmap cache each time.
void NativeNotifyIconQt::SetIcon(HICON icon) {
    if (!m_icon || icon == m_shownIcon)
        return;
    m_icon->setIcon(ToQIcon(icon));
    m_shownIcon = icon;
}

void NativeNotifyIconQt::SetToolTip(std::string_view cp932) {
    if (m_icon)
        m_icon->setToolTip(Shown(cp932, kToolTipBytes));
}

void NativeNotifyIconQt::ShowBalloon(std::string_view title, std::string_view text,
                                     UINT timeoutMs) {
    if (!m_icon || text.empty())
        return;
    if (m_notification) {
        m_notification->Show(Shown(title, kBalloonTitleBytes), Shown(text, kBalloonTextBytes));
        return;
    }
    if (!m_balloon)
        m_balloon = std::make_unique<BalloonTip>([this] { BalloonClicked(); });
    m_balloon->Show(Shown(title, kBalloonTitleBytes), Shown(text, kBalloonTextBytes),
                    m_icon->geometry(), static_cast<int>(timeoutMs));
}

// Qt exports the icon's context menu over com.canonical.dbusmenu, with '&' mnemonics made '_'
// as the hosts show them. Given to Qt's XEmbed icon, it would open a menu of its own as well.
void NativeNotifyIconQt::SetHostMenu(const std::vector<HostMenuItem>& items,
                                     std::function<void(UINT id)> command) {
    if (!m_icon || m_protocol != TrayProtocol::StatusNotifier)
        return;
    auto menu = std::make_unique<QMenu>();
    for (const HostMenuItem& item : items) {
        QAction* action = menu->addAction(QtText::FromCp932(item.cp932));
        QObject::connect(action, &QAction::triggered, action,
                         [command, id = item.id] { command(id); });
    }
    m_icon->setContextMenu(menu.get());
    m_hostMenu = std::move(menu);
}

void NativeNotifyIconQt::Activated(QSystemTrayIcon::ActivationReason reason) {
    // A press on the icon puts its balloon away, as Qt's own balloon did.
    if (m_balloon)
        m_balloon->hide();
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        m_notify(WM_LBUTTONDOWN);
        break;
    case QSystemTrayIcon::DoubleClick:
        m_notify(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::Context:
        // A host that draws the menu may still ask for one: a menu of the program's own would
        // have no place on the screen there.
        if (!m_hostMenu)
            m_notify(WM_RBUTTONDOWN);
        break;
    case QSystemTrayIcon::MiddleClick:
        m_notify(WM_MBUTTONDOWN);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

std::unique_ptr<NativeNotifyIcon> NativeNotifyIcon::Create(const NOTIFYICONDATA& data,
                                                           Report report) {
    auto icon = std::make_unique<NativeNotifyIconQt>(NamedFields(data).icon.value_or(nullptr),
                                                     std::move(report));
    icon->Modify(data);
    return icon;
}

void NativeNotifyIconQt::Modify(const NOTIFYICONDATA& data) {
    const NotifyIconFields fields = NamedFields(data);
    if (fields.icon)
        SetIcon(*fields.icon);
    if (fields.tip)
        SetToolTip(*fields.tip);
    if (fields.balloon)
        ShowBalloon(fields.balloon->title, fields.balloon->text, fields.balloon->timeoutMs);
}

void NativeNotifyIconQt::SetMenu(HWND hWnd, const CMenu& popup) {
    std::vector<HostMenuItem> items;
    for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
        CString text;
        popup.GetMenuString(i, text);
        items.push_back({popup.GetMenuItemID(i), text.GetString()});
    }
    SetHostMenu(items, [hWnd](UINT id) { PostMessage(hWnd, WM_COMMAND, id, 0); });
}
