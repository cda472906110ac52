#include "tests/e2e/CheckAnswers.h"
#include "tests/e2e/CheckControl.h"
#include "tests/support/TestHttpServer.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

// e2e_check_server --control FILE --log FILE [--port N]
//
// The check server of the end-to-end tests: serves the check page on 127.0.0.1 with the
// address the control file holds at each request, or misbehaves as its mode says, and appends
// one line per request to the log: the request line, Host, User-Agent and the mode, tab
// separated. Prints "listening" or "refusing" whenever it starts or stops listening; ends on
// SIGTERM or SIGINT. `--modes` prints the mode names.
namespace {

struct Options {
    int port = 80;
    std::string control;
    std::string log;
};

[[noreturn]] void Usage() {
    std::fputs("usage: e2e_check_server --control FILE --log FILE [--port N] | --modes\n", stderr);
    std::exit(2);
}

[[noreturn]] void ListModes() {
    for (std::string_view name : e2e::ModeNames())
        std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
    std::exit(0);
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--modes")
            ListModes();
        if (i + 1 >= argc)
            Usage();
        const char* value = argv[++i];
        if (flag == "--port")
            options.port = std::atoi(value);
        else if (flag == "--control")
            options.control = value;
        else if (flag == "--log")
            options.log = value;
        else
            Usage();
    }
    if (options.control.empty() || options.log.empty())
        Usage();
    return options;
}

// One write per line on an append-only descriptor, so lines of parallel requests never mix.
void AppendLine(int logFd, const test_support::Request& request, const std::string& mode) {
    const std::string line = request.method + " " + request.target + " " + request.version + "\t" +
                             request.Header("Host") + "\t" + request.Header("User-Agent") + "\t" +
                             mode + "\n";
    if (write(logFd, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        std::perror("e2e_check_server: request log");
}

test_support::Response Answer(const Options& options, int logFd,
                              const test_support::Request& request) {
    const e2e::CheckControl control = e2e::ReadCheckControl(options.control);
    AppendLine(logFd, request, control.mode);
    if (auto answer = e2e::AnswerFor(control.mode, control.address, request))
        return *answer;
    std::fprintf(stderr, "e2e_check_server: unknown mode \"%s\"\n", control.mode.c_str());
    return test_support::Response::Page("unknown mode", 400);
}

void Announce(const char* state) {
    std::printf("%s\n", state);
    std::fflush(stdout);
}

// Follows the control file's mode: listening in every mode but "refuse". Returns at a signal.
void Run(const Options& options, int logFd, const sigset_t& stopSignals) {
    std::optional<test_support::TestHttpServer> server;
    bool announced = false;
    for (;;) {
        const bool refuse = e2e::ReadCheckControl(options.control).mode == e2e::kRefuseMode;
        if (refuse && (server || !announced)) {
            server.reset();
            Announce("refusing");
        } else if (!refuse && !server) {
            server.emplace(options.port);
            server->AnswerWith([&options, logFd](const test_support::Request& request) {
                return Answer(options, logFd, request);
            });
            Announce("listening");
        }
        announced = true;
        const timespec poll = {0, 100'000'000};
        if (sigtimedwait(&stopSignals, nullptr, &poll) > 0)
            return;
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // Blocked before any thread starts, so only the loop's wait ever takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int logFd = open(options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd < 0) {
        std::perror(options.log.c_str());
        return 1;
    }
    try {
        Run(options, logFd, stopSignals);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "e2e_check_server: %s\n", error.what());
        close(logFd);
        return 1;
    }
    close(logFd);
    return 0;
}
