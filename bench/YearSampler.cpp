#include <QApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

// Loaded into the program for the year of checks (LD_PRELOAD): what only the process itself
// can see. For each line written to the pipe BENCH_SAMPLER_FIFO it appends to the file
// BENCH_SAMPLER_OUT "HEAP-BYTES DOCUMENT-CHARACTERS", the heap in use and the characters of the
// text documents of all the program's text controls, taken on the window's thread between two
// of its events. Its own thread waits on the pipe and does nothing else.
namespace {

long long DocumentCharacters() {
    long long characters = 0;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
            characters += plain->document()->characterCount();
        } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
            characters += rich->document()->characterCount();
        }
    }
    return characters;
}

void Sample(const std::string& out) {
    const long long heap = static_cast<long long>(mallinfo2().uordblks);
    const long long characters = DocumentCharacters();
    if (FILE* file = std::fopen(out.c_str(), "a")) {
        std::fprintf(file, "%lld %lld\n", heap, characters);
        std::fclose(file);
    }
}

void Serve(std::string fifo, std::string out) {
    std::ifstream requests(fifo);
    std::string line;
    while (std::getline(requests, line)) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app != nullptr) {
            QMetaObject::invokeMethod(
                app, [out] { Sample(out); }, Qt::QueuedConnection);
        }
    }
}

[[gnu::constructor]] void StartSampler() {
    const char* fifo = std::getenv("BENCH_SAMPLER_FIFO");
    const char* out = std::getenv("BENCH_SAMPLER_OUT");
    if (fifo != nullptr && out != nullptr) {
        std::thread(Serve, std::string(fifo), std::string(out)).detach();
    }
}

} // namespace
