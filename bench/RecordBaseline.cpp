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
#include <vector>

// The recording figure's baselines: a full history's bytes written to a file plus the same
// text set on a plain QPlainTextEdit. The first writes as durably as a careful program must
// (temporary file, fsync, rename over the file, fsync of the folder), the second bare. Prints
// the median of RUNS of each in microseconds: "DURABLE BARE".
//
//     bench_record_baseline HISTORY-CP932 HISTORY-UTF8 OUTPUT-FILE RUNS
//
// The file gets the CP932 bytes, the control the same history as Unicode text.
namespace {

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

// One record in microseconds; -1 when the write failed.
long long TimeRecord(Write writeFile, const std::string& path, const QByteArray& bytes,
                     const QString& text, QPlainTextEdit& edit) {
    const auto start = std::chrono::steady_clock::now();
    if (!writeFile(path, bytes)) {
        return -1;
    }
    edit.setPlainText(text);
    QApplication::processEvents();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

long long Median(std::vector<long long> micros) {
    std::nth_element(micros.begin(), micros.begin() + micros.size() / 2, micros.end());
    return micros[micros.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s HISTORY-CP932 HISTORY-UTF8 OUTPUT-FILE RUNS\n", argv[0]);
        return 2;
    }
    const QByteArray bytes = ReadAll(argv[1]);
    const QString text = QString::fromUtf8(ReadAll(argv[2]));
    if (bytes.isEmpty() || text.isEmpty()) {
        return 1;
    }
    const std::string path = argv[3];
    const int runs = std::max(1, std::atoi(argv[4]));

    QPlainTextEdit edit;
    edit.show();
    // Taken in turns, so that both meet the same caches and the same load.
    std::vector<long long> durable, bare;
    for (int i = 0; i < runs; ++i) {
        durable.push_back(TimeRecord(WriteDurable, path, bytes, text, edit));
        bare.push_back(TimeRecord(WriteBare, path, bytes, text, edit));
        if (durable.back() < 0 || bare.back() < 0) {
            return 1;
        }
    }
    std::printf("%lld %lld\n", Median(durable), Median(bare));
    return 0;
}
