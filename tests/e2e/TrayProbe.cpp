#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include <cstdio>

// A stand-in for the program in the end-to-end harness's self-test, a tray program in
// miniature: one icon, whose left click shows a balloon and toggles the window (given as
// `--window TITLE`); the close box hides the window, C puts a text on the clipboard, Escape
// ends the program. It prints a line on stdout for each thing the desktop tells it.
namespace {

const char kClipboardText[] = "203.0.113.7 ピロネア";

QIcon ProbeIcon() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkBlue);
    QPainter painter(&pixmap);
    painter.fillRect(8, 8, 16, 16, Qt::yellow);
    return QIcon(pixmap);
}

const char* ReasonName(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return "trigger";
    case QSystemTrayIcon::Context:
        return "context";
    case QSystemTrayIcon::DoubleClick:
        return "double-click";
    case QSystemTrayIcon::MiddleClick:
        return "middle-click";
    default:
        return "unknown";
    }
}

void Say(const char* format, const char* detail = "") {
    std::printf(format, detail);
    std::fflush(stdout);
}

class ProbeWindow : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override {
        Say("close\n");
        event->ignore();
        hide();
    }

    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_C) {
            QApplication::clipboard()->setText(QString::fromUtf8(kClipboardText));
            Say("copied\n");
        } else if (event->key() == Qt::Key_Escape) {
            Say("escape\n");
            // Not quit(): in Qt 6 that first asks every window to close, which this one refuses.
            QApplication::exit(0);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ProbeWindow window;
    const QStringList arguments = app.arguments();
    const qsizetype titleAt = arguments.indexOf("--window") + 1;
    if (titleAt > 0 && titleAt < arguments.size()) {
        window.setWindowTitle(arguments[titleAt]);
        window.resize(320, 200);
        window.show();
    }
    QSystemTrayIcon icon(ProbeIcon());
    icon.setToolTip("e2e tray probe");
    QObject::connect(&icon, &QSystemTrayIcon::activated, [&](auto reason) {
        Say("activated %s\n", ReasonName(reason));
        if (reason != QSystemTrayIcon::Trigger)
            return;
        icon.showMessage("Probe", "activated", QSystemTrayIcon::NoIcon, 1000);
        if (!window.windowTitle().isEmpty())
            window.setVisible(!window.isVisible());
    });
    QObject::connect(&icon, &QSystemTrayIcon::messageClicked, [] { Say("balloon clicked\n"); });
    icon.show();
    Say("tray available %s\n", QSystemTrayIcon::isSystemTrayAvailable() ? "yes" : "no");
    return app.exec();
}
