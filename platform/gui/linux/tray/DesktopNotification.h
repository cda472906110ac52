#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The balloon of a tray whose host is on the session bus: a desktop notification
// (org.freedesktop.Notifications), each replacing the one before. It must be seen: normal
// urgency (some desktops only list low-urgency ones) and the server's own duration. Servers that
// render markup in the body get the text escaped, so that it shows as given. Every call is
// asynchronous: the user-interface thread never waits for the server.
class DesktopNotification : public QObject {
    Q_OBJECT

public:
    // `onClicked` runs when the server reports the last notification chosen.
    DesktopNotification(const QDBusConnection& bus, std::function<void()> onClicked);

    void Show(const QString& title, const QString& body);

    // The body as a server that renders markup shows it as `text`.
    static QString Escaped(const QString& text);

private Q_SLOTS:
    void ActionInvoked(uint id, const QString& action);
    void Closed(uint id);

private:
    void AskCapabilities();

    QDBusConnection m_bus;
    std::function<void()> m_onClicked;
    // Empty until the server has told; escaped meanwhile, as most servers render markup.
    std::optional<bool> m_bodyMarkup;
    uint m_nId = 0;
};
