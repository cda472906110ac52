/*
 * Sends balloons to the desktop's notification server over D-Bus and keeps two pieces of state
 * about it: the id of the last notification and whether the body is rendered as markup. Both
 * arrive in asynchronous replies and are forgotten when the service changes owner. Signals from
 * the server are matched against the stored id. Without a bus connection nothing is set up and
 * showing does nothing.
 */
#include "platform/gui/linux/tray/DesktopNotification.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// The type matters: a uchar travels as a D-Bus byte, which the urgency hint is defined to be,
// where an int would go out as a 32-bit integer.
constexpr uchar kNormalUrgency = 1;
constexpr int kServersDuration = -1;

QDBusMessage Call(const QString& method) {
    return QDBusMessage::createMethodCall(kService, kPath, kService, method);
}

} // namespace

DesktopNotification::DesktopNotification(const QDBusConnection& bus,
                                         std::function<void()> onClicked)
    : m_bus(bus), m_onClicked(std::move(onClicked)) {
    if (!m_bus.isConnected())
        return;
    // A new server may render otherwise, and knows nothing of the last notification.
    auto* owner =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] {
        m_nId = 0;
        m_bodyMarkup.reset();
        AskCapabilities();
    });
    // These connections are made by signature text, so the slots' parameter types must stay in
    // step with the strings here.
    m_bus.connect(QString(), kPath, kService, QStringLiteral("ActionInvoked"), this,
                  SLOT(ActionInvoked(uint, QString)));
    m_bus.connect(QString(), kPath, kService, QStringLiteral("NotificationClosed"), this,
                  SLOT(Closed(uint)));
    AskCapabilities();
}

// Works character by character, so the ampersands it adds are not escaped again: "a<b & c" becomes
// "a&lt;b &amp; c".
QString DesktopNotification::Escaped(const QString& text) {
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            escaped += QStringLiteral("&amp;");
        else if (c == u'<')
            escaped += QStringLiteral("&lt;");
        else if (c == u'>')
            escaped += QStringLiteral("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

void DesktopNotification::Show(const QString& title, const QString& body) {
    if (!m_bus.isConnected())
        return;
    QDBusMessage notify = Call(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency)}};
    // An m_nId of 0 asks for a new notification, any other value replaces that one.
    notify << QCoreApplication::applicationName() << m_nId << QString() << title
           << (m_bodyMarkup.value_or(true) ? Escaped(body) : body) << QStringList() << hints
           << kServersDuration;
    // Parented to this object, so the watcher goes with it and the handler cannot run on a
    // destroyed one.
    auto* pending = new QDBusPendingCallWatcher(m_bus.asyncCall(notify), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<uint> reply = *call;
                if (!reply.isError())
                    m_nId = reply.value();
            });
}

void DesktopNotification::AskCapabilities() {
    auto* pending =
        new QDBusPendingCallWatcher(m_bus.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                // On an error the value stays unset, and Show goes on escaping.
                if (!reply.isError())
                    m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
            });
}

void DesktopNotification::ActionInvoked(uint id, const QString&) {
    // Zero means no notification is current, so it must not match an m_nId that is still 0.
    if (id != 0 && id == m_nId)
        m_onClicked();
}

void DesktopNotification::Closed(uint id) {
    // A close reported for some other id leaves the current one replaceable.
    if (id == m_nId)
        m_nId = 0;
}
