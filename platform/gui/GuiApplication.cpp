/*
 * Opens Qt's application object and reduces a failure to one line on standard error. OpenDisplay
 * puts HoldMessage in place while the object is constructed; it stores messages, and at a fatal
 * one prints a reason and ends the process. After a success the stored messages are passed on.
 */
#include "platform/gui/GuiApplication.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>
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
    // The fatal text's first line serves unless a held message has a category starting with
    // qt.qpa; the earliest such message replaces it.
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
    // Ends the process without running destructors or exit handlers, as the application object is
    // only half built.
    std::_Exit(EXIT_FAILURE);
}

std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv) {
    g_programName = argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                             : std::string("program");
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The earlier handler must be back before the loop: HoldMessage would append to g_held while
    // the loop walks it.
    qInstallMessageHandler(previous);
    for (const Message& message : g_held)
        qt_message_output(message.type, QMessageLogContext(nullptr, 0, nullptr, message.category),
                          message.text);
    g_held.clear();
    return app;
}

} // namespace

GuiApplication::GuiApplication(int& argc, char** argv) : m_app(OpenDisplay(argc, argv)) {
    QApplication::setQuitOnLastWindowClosed(false);
}

GuiApplication::~GuiApplication() = default;
