#include "platform/gui/TrayHostWatcher.h"

#include <QDBusConnection>

TrayHostWatcher::TrayHostWatcher(std::function<void()> onHostAppeared)
    : m_onHostAppeared(std::move(onHostAppeared)), m_xembed([this] {
          QMetaObject::invokeMethod(this, &TrayHostWatcher::HostAppeared, Qt::QueuedConnection);
      }) {
    // Qt's D-Bus API names the slot by its signature.
    QDBusConnection::sessionBus().connect(
        QStringLiteral("org.kde.StatusNotifierWatcher"), QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("StatusNotifierHostRegistered"), this, SLOT(HostAppeared()));
}

void TrayHostWatcher::HostAppeared() {
    m_onHostAppeared();
}
