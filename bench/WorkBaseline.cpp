#include "FetchCycle.h"

#include <curl/curl.h>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSystemTrayIcon>
#include <QTimer>

#include <cstdio>

// The same-work baseline of the idle and memory figures: a tray icon, a read-only
// QPlainTextEdit showing the history, and a check timer whose slot does one bare cycle
// (FetchCycle.h) on this program's own thread, without a hop to a worker. The first cycle
// comes 3 s after the start and each next one 30 s after the end of the last, as the
// program's. Prints "cycle" after each, so that the bench can count them.
//
//     bench_work_baseline URL HISTORY-UTF8
namespace {

constexpr int kFirstCycleMs = 3000;
constexpr int kCycleMs = 30000;

QString ReadText(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s URL HISTORY-UTF8\n", argv[0]);
        return 2;
    }
    const QString history = ReadText(argv[2]);
    if (history.isEmpty() || curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        return 1;
    }
    const char* const url = argv[1];

    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(pixmap)};
    icon.setToolTip(QStringLiteral("bench_work_baseline"));
    icon.show();

    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.setPlainText(history);
    edit.resize(480, 320);
    edit.show();

    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, [&tick, url] {
        std::printf(FetchCycle(url) ? "cycle\n" : "failed\n");
        std::fflush(stdout);
        tick.start(kCycleMs);
    });
    tick.start(kFirstCycleMs);

    return QApplication::exec();
}
