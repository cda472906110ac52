#include "platform/gui/linux/session/GuiApplication.h"

#include "platform/gui/SessionEnd.h"
#include "platform/gui/linux/session/DisplayChoice.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

struct Message {
    QtMsgType type;
    const char* category; // Qt's categories are static
    QString text;
};

std::string g_programName;
std::vector<Message> g_held;

// While the platform is being opened Qt's messages are held back: a missing display is one
// line of ours, not Qt's warnings followed by an abort.
void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        g_held.push_back({type, context.category, text});
        return;
    }
    QString reason = text.section(QLatin1Char('\n'), 0, 0);
    for (const Message& held : g_held) {
        if (QByteArray(held.category).startsWith("qt.qpa")) {
            reason = held.text;
            break;
        }
    }
    std::fprintf(stderr, "%s: cannot open a display: %s\n", g_programName.c_str(),
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

// Fontconfig reads its configuration and font caches on another core while Qt opens the
// display: the dialog's texts need them before the tray icon can be made. Fontconfig sets up
// its configuration once however many threads ask for it.
void WarmUpFontConfig() {
    try {
        std::thread([] { FcInit(); }).detach();
    } catch (const std::system_error&) {
        // Qt sets it up itself when it first needs a font.
    }
}

// Where a Wayland compositor listens; empty when the environment names none.
QString WaylandSocket() {
    const bool bWaylandSession = qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
                                 qgetenv("XDG_SESSION_TYPE") == QByteArrayLiteral("wayland");
    if (!bWaylandSession)
        return {};
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (name.startsWith(QLatin1Char('/')))
        return name;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtimeDir.isEmpty() ? QString() : runtimeDir + QLatin1Char('/') + name;
}

// Qt picks Wayland only for a session that says it is one. A Wayland display is tried first or
// second as the compositor's offer says, with the other behind it; a platform asked for by name
// is left alone. A compositor that is not there is not tried: its library would print its own
// complaint.
void ChoosePlatform() {
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    const QString socket = WaylandSocket();
    if (!socket.isEmpty() && QFileInfo::exists(socket))
        qputenv("QT_QPA_PLATFORM",
                QByteArray::fromStdString(QtPlatformsFor(ProbeDisplays(socket.toStdString()))));
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
    WarmUpFontConfig();
    ChoosePlatform();
    g_programName = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                             : std::string("program");
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    for (const Message& message : g_held)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category),
                          message.text);
    g_held.clear();
    return app;
}

// The session manager's end of the session (XSMP's Die) reaches Qt as a quit event sent to
// the application object. Qt's own answer would close every window, which hides the main
// window in the tray, and leave the program running.
class SessionEndFilter : public QObject {
public:
    using QObject::QObject;

    // A filter on the application sees every object's events, the queue pump's wakes among
    // them, made on workers behind locks ThreadSanitizer cannot see: only the application's
    // own are looked at.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            EndRunForSession();
            return true;
        }
        return false;
    }
};

} // namespace

GuiApplication::GuiApplication(int& argc, char** argv) : m_app(OpenDisplay(argc, argv)) {
    QApplication::setQuitOnLastWindowClosed(false);
    m_app->installEventFilter(new SessionEndFilter(m_app.get()));
}

GuiApplication::~GuiApplication() = default;
