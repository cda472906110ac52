#include "platform/gui/linux/tray/TrayHosts.h"
#include "platform/gui/linux/tray/TrayHostWatcher.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/gui/PrivateBus.h"
#include "tests/gui/SpinUntil.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const QString kService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kPath = QStringLiteral("/StatusNotifierWatcher");

// A StatusNotifierItem watcher as far as hosts go: it answers IsStatusNotifierHostRegistered
// and announces hosts, on a connection of its own.
class Watcher : public QDBusVirtualObject {
public:
    Watcher(const QString& address, const QString& name)
        : m_bus(QDBusConnection::connectToBus(address, name)) {}
    ~Watcher() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    bool Start() {
        return m_bus.registerVirtualObject(kPath, this) && m_bus.registerService(kService);
    }
    void Stop() {
        m_bus.unregisterService(kService);
        m_bus.unregisterObject(kPath);
    }
    // A host that registered before the watcher took its name, as when the watcher restarts.
    void HostWaiting() { ++m_nHosts; }
    void HostRegistered() {
        ++m_nHosts;
        Signal("StatusNotifierHostRegistered");
    }
    void HostUnregistered() {
        --m_nHosts;
        Signal("StatusNotifierHostUnregistered");
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() != QLatin1String("Get"))
            return false;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(m_nHosts > 0))));
        return true;
    }

private:
    void Signal(const char* name) {
        m_bus.send(QDBusMessage::createSignal(kPath, kService, QLatin1String(name)));
    }

    QDBusConnection m_bus;
    int m_nHosts = 0;
};

// The program's watcher on a private bus, noting what it tells.
class TrayHostWatcherTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        ASSERT_FALSE(m_bus.Address().isEmpty()) << "dbus-daemon is needed";
        m_address = m_bus.Address();
        m_programBus = QDBusConnection::connectToBus(m_address, QStringLiteral("program"));
        ASSERT_TRUE(m_programBus.isConnected());
    }
    void TearDown() override {
        m_watcher.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("program"));
    }

    void StartProgramWatcher() {
        m_watcher = std::make_unique<TrayHostWatcher>(
            m_programBus, [this] { m_told.push_back("appeared"); },
            [this] { m_told.push_back("gone"); });
    }
    testing::AssertionResult WaitForTold(const std::vector<std::string>& told) {
        if (SpinUntil([&] { return m_told.size() >= told.size(); }) && m_told == told)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "told: " << testing::PrintToString(m_told);
    }

    PrivateBus m_bus;
    QString m_address;
    QDBusConnection m_programBus{QString()};
    std::unique_ptr<TrayHostWatcher> m_watcher;
    std::vector<std::string> m_told;
};

// Started before any watcher, the desktop has no host once the bus has answered; the icon is
// added again for a first host, not for a second, and the loss of the last is told once.
TEST_F(TrayHostWatcherTest, TellsOfTheFirstHostAndTheLastOneGoing) {
    StartProgramWatcher();
    EXPECT_TRUE(TrayHostExists()); // until the bus answers
    EXPECT_FALSE(TrayHostConfirmed());
    ASSERT_TRUE(WaitForTold({"gone"}));
    EXPECT_FALSE(TrayHostExists());

    Watcher watcher(m_address, QStringLiteral("watcher"));
    ASSERT_TRUE(watcher.Start());
    watcher.HostRegistered();
    ASSERT_TRUE(WaitForTold({"gone", "appeared"}));
    EXPECT_TRUE(TrayHostConfirmed());
    watcher.HostRegistered();   // a second panel
    watcher.HostUnregistered(); // one of two
    watcher.HostUnregistered();
    ASSERT_TRUE(WaitForTold({"gone", "appeared", "gone"}));
    EXPECT_FALSE(TrayHostExists());
}

// A watcher's owner that goes (the host was the watcher too) leaves no host; a new owner with a
// host gets the icon again.
TEST_F(TrayHostWatcherTest, TellsOfTheWatchersOwnerComingAndGoing) {
    auto first = std::make_unique<Watcher>(m_address, QStringLiteral("first"));
    ASSERT_TRUE(first->Start());
    first->HostRegistered();
    StartProgramWatcher();
    ASSERT_TRUE(SpinUntil([] { return TrayHostConfirmed() == TRUE; }));
    EXPECT_TRUE(WaitForTold({"appeared"}));

    first.reset();
    ASSERT_TRUE(WaitForTold({"appeared", "gone"}));
    EXPECT_FALSE(TrayHostExists());

    Watcher second(m_address, QStringLiteral("second"));
    second.HostWaiting();
    ASSERT_TRUE(second.Start());
    EXPECT_TRUE(WaitForTold({"appeared", "gone", "appeared"}));
    EXPECT_TRUE(TrayHostConfirmed());
}

} // namespace

namespace {

// A tray host's own bus name, as KDE's panel and waybar hold one.
class HostName {
public:
    HostName(const QString& address, const QString& name)
        : m_bus(QDBusConnection::connectToBus(address, name)),
          m_bOwned(m_bus.registerService(QStringLiteral("org.kde.StatusNotifierHost-") + name)) {}
    ~HostName() { QDBusConnection::disconnectFromBus(m_bus.name()); }
    bool Owned() const { return m_bOwned; }

private:
    QDBusConnection m_bus;
    bool m_bOwned;
};

// A watcher that claims a host whatever is there and never tells that one left (KDE 5.27's):
// the hosts' own names tell when the last one goes, and when one is back.
TEST_F(TrayHostWatcherTest, TheHostsOwnNamesTellWhenTheLastOneGoes) {
    Watcher watcher(m_address, QStringLiteral("watcher"));
    watcher.HostWaiting();
    ASSERT_TRUE(watcher.Start());
    auto panel = std::make_unique<HostName>(m_address, QStringLiteral("panel"));
    ASSERT_TRUE(panel->Owned());
    auto second = std::make_unique<HostName>(m_address, QStringLiteral("second"));
    StartProgramWatcher();
    ASSERT_TRUE(WaitForTold({"appeared"}));

    second.reset();
    SpinUntil([] { return false; }, 200);
    EXPECT_TRUE(TrayHostConfirmed()); // one of two
    panel.reset();
    ASSERT_TRUE(WaitForTold({"appeared", "gone"}));
    EXPECT_FALSE(TrayHostExists());

    HostName back(m_address, QStringLiteral("back"));
    EXPECT_TRUE(WaitForTold({"appeared", "gone", "appeared"}));
    EXPECT_TRUE(TrayHostConfirmed());
}

// Only the watcher's owner speaks for the hosts: a "host registered" from anyone else changes
// nothing.
TEST_F(TrayHostWatcherTest, HostSignalsCountOnlyFromTheWatcher) {
    Watcher watcher(m_address, QStringLiteral("watcher"));
    ASSERT_TRUE(watcher.Start());
    StartProgramWatcher();
    ASSERT_TRUE(WaitForTold({"gone"}));

    QDBusConnection forger = QDBusConnection::connectToBus(m_address, QStringLiteral("forger"));
    forger.send(QDBusMessage::createSignal(kPath, kService,
                                           QStringLiteral("StatusNotifierHostRegistered")));
    // Both round trips come back after the signal has reached the program's connection.
    forger.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    m_programBus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")));
    SpinUntil([] { return false; }, 200);
    EXPECT_FALSE(TrayHostExists());
    EXPECT_TRUE(WaitForTold({"gone"}));
    QDBusConnection::disconnectFromBus(QStringLiteral("forger"));

    watcher.HostRegistered();
    EXPECT_TRUE(WaitForTold({"gone", "appeared"}));
}

} // namespace
