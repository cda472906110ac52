#include "platform/gui/StatusNotifierHosts.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

} // namespace

StatusNotifierHosts::StatusNotifierHosts(const QDBusConnection& bus,
                                         std::function<void(bool)> onChange)
    : m_bus(bus), m_onChange(std::move(onChange)) {
    if (!m_bus.isConnected()) {
        m_registered = false;
        return;
    }
    auto* ownerWatcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                OwnerChanged(newOwner);
            });
    // Signals from any sender: naming the service here would make Qt ask the bus for its owner
    // and wait. Only a watcher sends these. Qt's D-Bus API names the slots by their signatures.
    m_bus.connect(QString(), kPath, kService, QStringLiteral("StatusNotifierHostRegistered"), this,
                  SLOT(HostRegistered()));
    m_bus.connect(QString(), kPath, kService, QStringLiteral("StatusNotifierHostUnregistered"),
                  this, SLOT(HostUnregistered()));
    AskWatcher();
}

void StatusNotifierHosts::OwnerChanged(const QString& newOwner) {
    ++m_nOwner;
    if (newOwner.isEmpty())
        m_registered = false;
    else
        AskWatcher();
    m_onChange(!newOwner.isEmpty());
}

void StatusNotifierHosts::HostRegistered() {
    m_registered = true;
    m_onChange(false);
}

// Another host may still be registered.
void StatusNotifierHosts::HostUnregistered() {
    AskWatcher();
}

// No watcher on the bus is an error answer: no host.
void StatusNotifierHosts::AskWatcher() {
    QDBusMessage get = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kService << QStringLiteral("IsStatusNotifierHostRegistered");
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, nOwner = m_nOwner](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                if (nOwner != m_nOwner)
                    return;
                const QDBusPendingReply<QDBusVariant> reply = *call;
                m_registered = !reply.isError() && reply.value().variant().toBool();
                m_onChange(false);
            });
}
