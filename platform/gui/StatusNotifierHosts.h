#pragma once

#include <QDBusConnection>
#include <QObject>

#include <functional>
#include <optional>

// Whether a StatusNotifierItem host is registered with the session's watcher
// (org.kde.StatusNotifierWatcher), kept from the watcher's signals and its owner coming and
// going. Every question to the bus is asynchronous: the user-interface thread never waits.
class StatusNotifierHosts : public QObject {
    Q_OBJECT

public:
    // `onChange` runs after each answer, signal and change of the watcher's owner, told whether
    // a new owner took the watcher over: items have to register with it anew.
    StatusNotifierHosts(const QDBusConnection& bus, std::function<void(bool bNewWatcher)> onChange);

    // Empty until the watcher has answered; false without a session bus.
    std::optional<bool> Registered() const { return m_registered; }

private Q_SLOTS:
    void HostRegistered();
    void HostUnregistered();

private:
    void OwnerChanged(const QString& newOwner);
    void AskWatcher();

    QDBusConnection m_bus;
    std::function<void(bool)> m_onChange;
    std::optional<bool> m_registered;
    // Answers asked of an earlier owner of the watcher's name are dropped.
    unsigned m_nOwner = 0;
};
