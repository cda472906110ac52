#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// Whether a StatusNotifierItem host is registered with the session's watcher
// (org.kde.StatusNotifierWatcher), kept from the watcher's signals and its owner coming and
// going, and from the hosts' own bus names (org.kde.StatusNotifierHost-*): some watchers claim a
// host that is not there and never tell that the last one left. Every question to the bus is
// asynchronous: the user-interface thread never waits.
class StatusNotifierHosts : public QObject {
    Q_OBJECT

public:
    // `onChange` runs after each answer, signal and change of the watcher's owner, told whether
    // a new owner took the watcher over: items have to register with it anew.
    StatusNotifierHosts(const QDBusConnection& bus, std::function<void(bool bNewWatcher)> onChange);

    // Empty until the watcher has answered; false without a session bus.
    std::optional<bool> Registered() const;

private Q_SLOTS:
    void HostRegistered(const QDBusMessage& signal);
    void HostUnregistered(const QDBusMessage& signal);

private:
    void OwnerChanged(const QString& newOwner);
    void HostNameChanged(const QString& name, const QString& newOwner);
    bool FromWatcher(const QDBusMessage& signal);
    void AskWatcher();
    void AskOwner();
    void ListHostNames();

    QDBusConnection m_bus;
    std::function<void(bool)> m_onChange;
    std::optional<bool> m_watcherSays;
    // The watcher's unique name, empty without one; unknown until the bus has answered.
    std::optional<QString> m_watcherOwner;
    QSet<QString> m_hostNames;
    // The last host name left the bus: no host, whatever the watcher says, until a host tells
    // of itself again.
    bool m_bHostNamesGone = false;
    // Answers asked of an earlier owner of the watcher's name are dropped.
    unsigned m_nOwner = 0;
};
