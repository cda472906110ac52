#include "platform/gui/linux/tray/StatusNotifierHosts.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QStringList>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");
const QString kHostNamePrefix = QStringLiteral("org.kde.StatusNotifierHost-");
// The bus matches names by whole dot-separated parts, so the hosts' names are watched within
// this namespace and picked out by their prefix. Qt makes the namespace of what comes before
// the '*', which must not end in a dot.
const QString kHostNamespace = QStringLiteral("org.kde*");

const QString kBus = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");

QDBusMessage AskBus(const QString& method) {
    return QDBusMessage::createMethodCall(kBus, kBusPath, kBus, method);
}

} // namespace

StatusNotifierHosts::StatusNotifierHosts(const QDBusConnection& bus,
                                         std::function<void(bool)> onChange)
    : m_bus(bus), m_onChange(std::move(onChange)) {
    if (!m_bus.isConnected()) {
        m_watcherSays = false;
        return;
    }
    auto* ownerWatcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(ownerWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                OwnerChanged(newOwner);
            });
    auto* hostWatcher = new QDBusServiceWatcher(kHostNamespace, m_bus,
                                                QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(hostWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString&, const QString& newOwner) {
                HostNameChanged(name, newOwner);
            });
    // Signals from any sender, told apart by the watcher's owner: naming the service here would
    // make Qt ask the bus for its owner and wait. Qt's D-Bus API names the slots by their
    // signatures.
    m_bus.connect(QString(), kPath, kService, QStringLiteral("StatusNotifierHostRegistered"), this,
                  SLOT(HostRegistered(QDBusMessage)));
    m_bus.connect(QString(), kPath, kService, QStringLiteral("StatusNotifierHostUnregistered"),
                  this, SLOT(HostUnregistered(QDBusMessage)));
    AskOwner();
    ListHostNames();
    AskWatcher();
}

std::optional<bool> StatusNotifierHosts::Registered() const {
    if (!m_watcherSays)
        return std::nullopt;
    return *m_watcherSays && !m_bHostNamesGone;
}

void StatusNotifierHosts::OwnerChanged(const QString& newOwner) {
    ++m_nOwner;
    m_watcherOwner = newOwner;
    if (newOwner.isEmpty())
        m_watcherSays = false;
    else
        AskWatcher();
    m_onChange(!newOwner.isEmpty());
}

void StatusNotifierHosts::HostNameChanged(const QString& name, const QString& newOwner) {
    if (!name.startsWith(kHostNamePrefix))
        return;
    if (newOwner.isEmpty()) {
        m_hostNames.remove(name);
        m_bHostNamesGone = m_bHostNamesGone || m_hostNames.isEmpty();
    } else {
        m_hostNames.insert(name);
        m_bHostNamesGone = false;
    }
    m_onChange(false);
}

// Anyone on the bus can send these; only the watcher's owner speaks for the hosts. Until the
// bus has named the owner, the watcher itself is asked.
bool StatusNotifierHosts::FromWatcher(const QDBusMessage& signal) {
    if (m_watcherOwner)
        return !m_watcherOwner->isEmpty() && signal.service() == *m_watcherOwner;
    AskWatcher();
    return false;
}

void StatusNotifierHosts::HostRegistered(const QDBusMessage& signal) {
    if (!FromWatcher(signal))
        return;
    m_watcherSays = true;
    m_bHostNamesGone = false;
    m_onChange(false);
}

// Another host may still be registered.
void StatusNotifierHosts::HostUnregistered(const QDBusMessage& signal) {
    if (FromWatcher(signal))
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
                m_watcherSays = !reply.isError() && reply.value().variant().toBool();
                m_onChange(false);
            });
}

// A change of owner told meanwhile is newer than this answer.
void StatusNotifierHosts::AskOwner() {
    QDBusMessage ask = AskBus(QStringLiteral("GetNameOwner"));
    ask << kService;
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(ask), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, nOwner = m_nOwner](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QString> reply = *call;
                if (nOwner == m_nOwner)
                    m_watcherOwner = reply.isError() ? QString() : reply.value();
            });
}

// The names there now; changes the bus tells later come after this answer.
void StatusNotifierHosts::ListHostNames() {
    auto* pending =
        new QDBusPendingCallWatcher(m_bus.asyncCall(AskBus(QStringLiteral("ListNames"))), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                if (reply.isError())
                    return;
                m_hostNames.clear();
                for (const QString& name : reply.value()) {
                    if (name.startsWith(kHostNamePrefix))
                        m_hostNames.insert(name);
                }
                m_bHostNamesGone = m_bHostNamesGone && m_hostNames.isEmpty();
                m_onChange(false);
            });
}
