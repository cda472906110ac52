#include "platform/gui/TrayIcon.h"

#include "platform/core/Cp932.h"
#include "platform/gui/IconLoader.h"
#include "platform/gui/QtText.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/X11Connection.h"

TrayIcon::TrayIcon(HICON icon, Notify notify) : m_icon(ToQIcon(icon)), m_notify(std::move(notify)) {
    QObject::connect(&m_icon, &QSystemTrayIcon::activated, &m_icon,
                     [this](QSystemTrayIcon::ActivationReason reason) { Activated(reason); });
    QObject::connect(&m_icon, &QSystemTrayIcon::messageClicked, &m_icon,
                     [this] { BalloonClicked(); });
    m_icon.show();
    // The dock request goes out at once, so the tray embeds the icon while the window is
    // still being filled instead of after it.
    X11Connection::Flush();
}

// WORKAROUND: Qt's own tray icon for XEmbed trays reports any press on the icon while a
// balloon shows as a click on the balloon too, just before the press itself. The balloon click
// is therefore told from the event loop, unless a press came with it.
void TrayIcon::BalloonClicked() {
    m_bBalloonClickPending = true;
    QMetaObject::invokeMethod(
        &m_icon,
        [this] {
            if (!m_bBalloonClickPending)
                return;
            m_bBalloonClickPending = false;
            m_notify(NIN_BALLOONUSERCLICK);
        },
        Qt::QueuedConnection);
}

QString TrayIcon::Shown(std::string_view cp932, std::size_t maxBytes) {
    return QtText::FromCp932Lines(cp932.substr(0, Cp932::BoundaryAtMost(cp932, maxBytes)));
}

void TrayIcon::SetIcon(HICON icon) {
    m_icon.setIcon(ToQIcon(icon));
}

void TrayIcon::SetToolTip(std::string_view cp932) {
    m_icon.setToolTip(Shown(cp932, kToolTipBytes));
}

void TrayIcon::ShowBalloon(std::string_view title, std::string_view text, UINT timeoutMs) {
    if (text.empty())
        return;
    m_icon.showMessage(Shown(title, kBalloonTitleBytes), Shown(text, kBalloonTextBytes),
                       QSystemTrayIcon::NoIcon, static_cast<int>(timeoutMs));
}

void TrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
    m_bBalloonClickPending = false;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        m_notify(WM_LBUTTONDOWN);
        break;
    case QSystemTrayIcon::DoubleClick:
        m_notify(WM_LBUTTONDBLCLK);
        break;
    case QSystemTrayIcon::Context:
        m_notify(WM_RBUTTONDOWN);
        break;
    case QSystemTrayIcon::MiddleClick:
        m_notify(WM_MBUTTONDOWN);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}
