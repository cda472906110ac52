#include "platform/gui/linux/tray/TrayHosts.h"
#include "tests/support/seams/TrayHostOverride.h"
#include "platform/gui/WinUser.h"
#include "platform/gui/linux/tray/NativeNotifyIcon.h"
#include "tests/gui/GuiTestApp.h"
#include "tests/gui/PrivateBus.h"
#include "tests/gui/SpinUntil.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A notification server as far as the tray goes: it keeps each Notify it gets, answers with
// ids counted from 1 and tells its capabilities; on a connection of its own.
class NotificationServer : public QDBusVirtualObject {
public:
    NotificationServer(const QString& name, QStringList capabilities)
        : m_bus(QDBusConnection::connectToBus(
              QString::fromLocal8Bit(std::getenv("DBUS_SESSION_BUS_ADDRESS")), name)),
          m_capabilities(std::move(capabilities)) {}
    ~NotificationServer() override { QDBusConnection::disconnectFromBus(m_bus.name()); }

    bool Start() {
        return m_bus.registerVirtualObject(kPath, this) && m_bus.registerService(kService);
    }
    void Signal(const char* name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QLatin1String(name));
        signal.setArguments(arguments);
        m_bus.send(signal);
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (message.member() == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(m_capabilities));
        } else if (message.member() == QLatin1String("Notify")) {
            m_notified.push_back(message.arguments());
            connection.send(message.createReply(static_cast<uint>(m_notified.size())));
        } else {
            return false;
        }
        return true;
    }

    std::vector<QVariantList> m_notified;

private:
    QDBusConnection m_bus;
    QStringList m_capabilities;
};

struct Notified {
    uint replaces = 0;
    QString title;
    QString body;
    QVariant urgency;
    int timeout = 0;
};

Notified Read(const QVariantList& arguments) {
    const auto hints = qdbus_cast<QVariantMap>(arguments.at(6).value<QDBusArgument>());
    return {arguments.at(1).toUInt(), arguments.at(3).toString(), arguments.at(4).toString(),
            hints.value(QStringLiteral("urgency")), arguments.at(7).toInt()};
}

// An icon on a tray whose host is on the (private) session bus.
class NotificationTest : public testing::Test {
protected:
    void SetUp() override {
        EnsureGuiApp();
        OverrideTrayHosts(TrayHosts{false, true, TrayProtocol::StatusNotifier});
    }
    void TearDown() override { OverrideTrayHosts(std::nullopt); }

    std::vector<UINT> m_reported;
    NativeNotifyIconQt::Notify m_notify = [this](UINT code) { m_reported.push_back(code); };
};

// The balloon is a notification that must be seen: normal urgency, the server's own duration
// whatever the record asks, and the text shown as given, markup or not.
TEST_F(NotificationTest, TheBalloonIsSeenAndShowsItsTextAsGiven) {
    const QString shown = QStringLiteral("GlobalIP:<b>A&B</b><img src=x>\nLocalIP:1.2.3.4");
    const struct {
        const char* name;
        QStringList capabilities;
        QString body;
    } cases[] = {
        {"a server that renders markup",
         {QStringLiteral("body"), QStringLiteral("body-markup")},
         QStringLiteral("GlobalIP:&lt;b&gt;A&amp;B&lt;/b&gt;&lt;img src=x&gt;\nLocalIP:1.2.3.4")},
        {"a server of plain text", {QStringLiteral("body")}, shown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotificationServer server(QStringLiteral("server"), c.capabilities);
        ASSERT_TRUE(server.Start());
        NativeNotifyIconQt icon(nullptr, m_notify);
        SpinUntil([] { return false; }, 200); // the server has told what it renders
        icon.ShowBalloon("IP Address", "GlobalIP:<b>A&B</b><img src=x>\r\nLocalIP:1.2.3.4", 1000);
        ASSERT_TRUE(SpinUntil([&] { return server.m_notified.size() == 1; }));
        const Notified n = Read(server.m_notified[0]);
        EXPECT_EQ(n.title, QStringLiteral("IP Address"));
        EXPECT_EQ(n.body, c.body);
        EXPECT_EQ(n.urgency.metaType(), QMetaType::fromType<uchar>());
        EXPECT_EQ(n.urgency.toInt(), 1);
        EXPECT_EQ(n.timeout, -1);
    }
}

// Each balloon takes the place of the last; a click on it is reported, one on another
// program's notification is not.
TEST_F(NotificationTest, ABalloonReplacesTheLastAndReportsItsClick) {
    NotificationServer server(QStringLiteral("server"), {QStringLiteral("body-markup")});
    ASSERT_TRUE(server.Start());
    NativeNotifyIconQt icon(nullptr, m_notify);
    icon.ShowBalloon("IP Address", "first", 1000);
    ASSERT_TRUE(SpinUntil([&] { return server.m_notified.size() == 1; }));
    SpinUntil([] { return false; }, 200); // the id is back
    icon.ShowBalloon("IP Address", "second", 1000);
    ASSERT_TRUE(SpinUntil([&] { return server.m_notified.size() == 2; }));
    EXPECT_EQ(Read(server.m_notified[0]).replaces, 0u);
    EXPECT_EQ(Read(server.m_notified[1]).replaces, 1u);

    server.Signal("ActionInvoked", {7u, QStringLiteral("default")});
    server.Signal("ActionInvoked", {2u, QStringLiteral("default")});
    EXPECT_TRUE(SpinUntil([&] { return !m_reported.empty(); }));
    SpinUntil([] { return false; }, 200);
    EXPECT_EQ(m_reported, std::vector<UINT>{NIN_BALLOONUSERCLICK});
}

} // namespace

// The tray's notifications go to the session bus: the whole suite has a private one.
int main(int argc, char** argv) {
    PrivateBus bus;
    if (bus.Address().isEmpty())
        return 1;
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toLocal8Bit().constData(), 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
