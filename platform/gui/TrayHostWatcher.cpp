#include "platform/gui/TrayHostWatcher.h"

#include "platform/gui/TrayHost.h"

#include <QDBusConnection>

TrayHostWatcher::TrayHostWatcher(std::function<void()> onHostAppeared,
                                 std::function<void()> onLastHostGone)
    : m_onHostAppeared(std::move(onHostAppeared)), m_onLastHostGone(std::move(onLastHostGone)),
      m_xembed([this] { Queue(&TrayHostWatcher::HostAppeared); },
               [this] { Queue(&TrayHostWatcher::HostGone); }) {
    // Qt's D-Bus API names the slots by their signatures.
    const QString service = QStringLiteral("org.kde.StatusNotifierWatcher");
    const QString path = QStringLiteral("/StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(service, path, service, QStringLiteral("StatusNotifierHostRegistered"), this,
                SLOT(HostAppeared()));
    bus.connect(service, path, service, QStringLiteral("StatusNotifierHostUnregistered"), this,
                SLOT(HostGone()));
}

void TrayHostWatcher::Queue(void (TrayHostWatcher::*slot)()) {
    QMetaObject::invokeMethod(this, slot, Qt::QueuedConnection);
}

void TrayHostWatcher::HostAppeared() {
    m_onHostAppeared();
}

// Asked from the event loop: by then the X server has let go of the selection the host held.
void TrayHostWatcher::HostGone() {
    if (!TrayHostExists())
        m_onLastHostGone();
}
