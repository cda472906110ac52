#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QSystemTrayIcon>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

// The recording figure's baselines: a change recorded the naive way, the whole history's bytes
// written to a file, the whole text set on a plain QPlainTextEdit and a balloon shown from a
// tray icon, as the program shows one for each change. Three kinds take turns: written as
// durably as a careful program must (temporary file, fsync, rename over the file, fsync of the
// folder) into DISK-FILE, the same bare, and durably into TMPFS-FILE. Each record puts a new
// line in front and drops the last, as a change at a full history does, and follows PAUSE_MS
// of sleep, so that it meets caches as cold as the program's records do. The clock stops
// before the window is laid out and painted, as the program's stops at its handler's return.
// Prints one line a record, in microseconds: "KIND TOTAL WRITE CONTROL TRAY", KIND one of
// durable, bare, durable-tmpfs.
//
//     bench_record_baseline HISTORY-CP932 HISTORY-UTF8 DISK-FILE TMPFS-FILE RECORDS PAUSE_MS
namespace {

using Clock = std::chrono::steady_clock;

QByteArray ReadAll(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(int fd, const QByteArray& bytes) {
    return write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
}

bool WriteBare(const std::string& path, const QByteArray& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, bytes);
    return close(fd) == 0 && written;
}

bool SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

bool WriteDurable(const std::string& path, const QByteArray& bytes) {
    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, bytes) && fsync(fd) == 0;
    return close(fd) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0 &&
           SyncFolderOf(path);
}

using Write = bool (*)(const std::string&, const QByteArray&);

struct Kind {
    const char* name;
    Write write;
    const std::string* path;
};

// The history after one more change: the first line again in front, the last line gone.
template <typename Text> Text WithChange(const Text& history) {
    const auto firstEnd = history.indexOf('\n') + 1;
    const auto lastStart = history.lastIndexOf('\n', history.size() - 2) + 1;
    return history.left(firstEnd) + history.left(lastStart);
}

long long MicrosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

struct Shown {
    QPlainTextEdit edit;
    QSystemTrayIcon icon;
};

struct Times {
    long long total = -1;
    long long write = 0;
    long long control = 0;
};

Times TimeRecord(const Kind& kind, QByteArray& bytes, QString& text, Shown& shown) {
    const auto start = Clock::now();
    bytes = WithChange(bytes);
    if (!kind.write(*kind.path, bytes)) {
        return {};
    }
    const long long written = MicrosSince(start);
    text = WithChange(text);
    shown.edit.setPlainText(text);
    const long long controlled = MicrosSince(start);
    shown.icon.showMessage(QStringLiteral("ピロネア"), text.left(text.indexOf('\r')),
                           QSystemTrayIcon::Information, 1000);
    return {MicrosSince(start), written, controlled - written};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: %s HISTORY-CP932 HISTORY-UTF8 DISK-FILE TMPFS-FILE RECORDS PAUSE_MS\n",
                     argv[0]);
        return 2;
    }
    QByteArray bytes = ReadAll(argv[1]);
    QString text = QString::fromUtf8(ReadAll(argv[2]));
    if (bytes.isEmpty() || text.isEmpty()) {
        return 1;
    }
    const std::string disk = argv[3];
    const std::string tmpfs = argv[4];
    const int records = std::atoi(argv[5]);
    const std::chrono::milliseconds pause(std::atoi(argv[6]));
    const Kind kinds[] = {{"durable", WriteDurable, &disk},
                          {"bare", WriteBare, &disk},
                          {"durable-tmpfs", WriteDurable, &tmpfs}};

    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::darkGreen);
    Shown shown;
    shown.icon.setIcon(QIcon(pixmap));
    shown.icon.show();
    shown.edit.setReadOnly(true);
    shown.edit.setPlainText(text);
    shown.edit.show();
    QApplication::processEvents();
    if (TimeRecord(kinds[1], bytes, text, shown).total < 0) {
        return 1;
    }
    for (int i = 0; i < records; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(pause);
        const Kind& kind = kinds[i % 3];
        const Times times = TimeRecord(kind, bytes, text, shown);
        if (times.total < 0) {
            return 1;
        }
        std::printf("%s %lld %lld %lld %lld\n", kind.name, times.total, times.write, times.control,
                    times.total - times.write - times.control);
        std::fflush(stdout);
    }
    return 0;
}
