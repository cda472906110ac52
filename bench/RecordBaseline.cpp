#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

// The recording figure's baselines: a change recorded the naive way, the whole history's bytes
// written to a file and the whole text set on a plain QPlainTextEdit. One writes as durably as a
// careful program must (temporary file, fsync, rename over the file, fsync of the folder), the
// other bare; they take turns. Each record puts a new line in front and drops the last, as a
// change at a full history does, and follows PAUSE_MS of sleep, so that it meets caches as cold
// as the program's record after its idle minute does. Prints the medians in microseconds:
// "DURABLE BARE DURABLE-WRITE CONTROL", the last two the parts of the durable record.
//
//     bench_record_baseline HISTORY-CP932 HISTORY-UTF8 OUTPUT-FILE RECORDS PAUSE_MS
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

// The history after one more change: the first line again in front, the last line gone.
template <typename Text> Text WithChange(const Text& history) {
    const auto firstEnd = history.indexOf('\n') + 1;
    const auto lastStart = history.lastIndexOf('\n', history.size() - 2) + 1;
    return history.left(firstEnd) + history.left(lastStart);
}

long long MicrosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

struct Record {
    long long total = -1;
    long long write = 0;
};

Record TimeRecord(Write writeFile, const std::string& path, QByteArray& bytes, QString& text,
                  QPlainTextEdit& edit) {
    const auto start = Clock::now();
    bytes = WithChange(bytes);
    if (!writeFile(path, bytes)) {
        return {};
    }
    const long long written = MicrosSince(start);
    text = WithChange(text);
    edit.setPlainText(text);
    QApplication::processEvents();
    return {MicrosSince(start), written};
}

long long Median(std::vector<long long> micros) {
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    return micros[micros.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s HISTORY-CP932 HISTORY-UTF8 OUTPUT-FILE RECORDS PAUSE_MS\n",
                     argv[0]);
        return 2;
    }
    QByteArray bytes = ReadAll(argv[1]);
    QString text = QString::fromUtf8(ReadAll(argv[2]));
    if (bytes.isEmpty() || text.isEmpty()) {
        return 1;
    }
    const std::string path = argv[3];
    const int records = std::max(2, std::atoi(argv[4]));
    const std::chrono::milliseconds pause(std::atoi(argv[5]));

    QPlainTextEdit edit;
    edit.setReadOnly(true);
    edit.setPlainText(text);
    edit.show();
    QApplication::processEvents();
    if (TimeRecord(WriteBare, path, bytes, text, edit).total < 0) {
        return 1;
    }
    std::vector<long long> durable, bare, durableWrite, durableControl;
    for (int i = 0; i < records; ++i) {
        std::this_thread::sleep_for(pause);
        const bool isDurable = i % 2 == 0;
        const Record record =
            TimeRecord(isDurable ? WriteDurable : WriteBare, path, bytes, text, edit);
        if (record.total < 0) {
            return 1;
        }
        (isDurable ? durable : bare).push_back(record.total);
        if (isDurable) {
            durableWrite.push_back(record.write);
            durableControl.push_back(record.total - record.write);
        }
    }
    std::printf("%lld %lld %lld %lld\n", Median(durable), Median(bare), Median(durableWrite),
                Median(durableControl));
    return 0;
}
