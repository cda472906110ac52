#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The recording figure's baseline: a bare write of a full history's bytes to a file plus
// setting the same text on a plain QPlainTextEdit. Prints the median of RUNS in microseconds.
//
//     bench_record_baseline HISTORY-CP932 HISTORY-UTF8 OUTPUT-FILE RUNS
//
// The file gets the CP932 bytes, the control the same history as Unicode text.
namespace {

QByteArray ReadAll(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    const int runs = std::max(1, std::atoi(argv[4]));

    QPlainTextEdit edit;
    edit.show();
    std::vector<long long> micros;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        QFile output(QString::fromLocal8Bit(argv[3]));
        if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            output.write(bytes) != bytes.size()) {
            return 1;
        }
        output.close();
        edit.setPlainText(text);
        QApplication::processEvents();
        micros.push_back(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count());
    }
    std::nth_element(micros.begin(), micros.begin() + runs / 2, micros.end());
    std::printf("%lld\n", micros[static_cast<size_t>(runs / 2)]);
    return 0;
}
