#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

// The simplest tray program there is, the baseline of the idle, memory and start-up figures:
// one tray icon and one 30-second timer that does nothing.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("bench_tray_baseline"));
    icon.show();

    QTimer tick;
    tick.start(30000);
    QObject::connect(&tick, &QTimer::timeout, [] {});

    return QApplication::exec();
}
