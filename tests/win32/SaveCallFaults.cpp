/*
 * Takes over five kernel32 file calls so that a test can make a chosen one fail, or end the save
 * there. Each fake wraps the real call for Run, which asks Decide what the shared plan holds for
 * it and acts once the mutex is free again. Arm resets the plan, so StopAt and FailEvery must
 * follow it, and the counters must be read before Disarm clears them. The real functions come from
 * GetProcAddress, because the import slots now lead to the fakes.
 */
#include "tests/win32/SaveCallFaults.h"

#include "platform/files/FileSystem.h"

#include <mutex>

namespace {

using Function = SaveCallFaults::Call;

struct Plan {
    std::wstring target;
    // Call numbers start at 1, so 0 here or in stopStep matches no call.
    int step = 0;
    DWORD error = 0;
    int stopStep = 0;
    bool sticky = false;
    bool armed = false;
    int calls = 0;
    int lastContentCall = 0;
    // Set once a sticky failure has struck; later calls of the function in `failed` then fail too.
    bool failing = false;
    Function failed = Function::kCreate;
    bool failingEvery = false;
    Function every = Function::kCreate;
    DWORD everyError = 0;
    std::wstring everyOnto;
};

std::mutex g_mutex;
Plan g_plan;

template <typename Pointer> Pointer System(const char* name) {
    return reinterpret_cast<Pointer>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name)));
}

// What becomes of the file a failing ReplaceFileW was to replace, as the system leaves it.
enum class Replaced { Stays, Removed, SetAside };

// kReplacedRemoved removes the file even when a backup name is given, where
// ERROR_UNABLE_TO_MOVE_REPLACEMENT would leave it in place.
Replaced FateOf(DWORD error, const wchar_t* setAside) {
    if (error == SaveCallFaults::kReplacedRemoved ||
        (!setAside && error == ERROR_UNABLE_TO_MOVE_REPLACEMENT))
        return Replaced::Removed;
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        return setAside ? Replaced::SetAside : Replaced::Removed;
    return Replaced::Stays;
}

// The error a failure reports: the plan's own outcomes stand for system errors.
DWORD Reported(DWORD error) {
    return error == SaveCallFaults::kReplacedRemoved ? ERROR_UNABLE_TO_MOVE_REPLACEMENT : error;
}

// What the call is to do: 0 to pass through, otherwise the error to fail with.
DWORD Decide(Function function, const wchar_t* onto, std::wstring& vanishing, bool& stops,
             std::string& startUp) {
    std::lock_guard lock(g_mutex);
    if (!g_plan.armed)
        return 0;
    ++g_plan.calls;
    // Tested first, so a stop wins over a failure planned for the same call. With step 3 and
    // stopStep 4, call 3 fails and call 4 throws.
    if (g_plan.calls == g_plan.stopStep) {
        stops = true;
        return 0;
    }
    // Noted before the outcome is chosen, so a call made to fail counts here too, while a stopped
    // one does not.
    if (function == Function::kFlush || function == Function::kReplace ||
        function == Function::kMove)
        g_plan.lastContentCall = g_plan.calls;
    const bool now = g_plan.calls == g_plan.step;
    // This outcome and the next return 0, so the real call still runs after the side effect. They
    // leave before `failing` is set, so sticky does nothing for them.
    if (now && g_plan.error == SaveCallFaults::kTargetVanishes) {
        vanishing = g_plan.target;
        return 0;
    }
    if (now && g_plan.error == SaveCallFaults::kStartUpRuns) {
        startUp.assign(g_plan.target.begin(), g_plan.target.end());
        return 0;
    }
    // The planned step comes first, then FailEvery, then the sticky repeat: a call that matches
    // both of the last two gets everyError. A null `onto` never matches a non-empty everyOnto.
    if (now) {
        g_plan.failing = g_plan.sticky;
        g_plan.failed = function;
    } else if (g_plan.failingEvery && function == g_plan.every &&
               (g_plan.everyOnto.empty() || (onto && g_plan.everyOnto == onto))) {
        return g_plan.everyError;
    } else if (!(g_plan.failing && g_plan.failed == function)) {
        return 0;
    }
    return g_plan.error;
}

// Runs `call` unless the plan fails it; then `failure` with the plan's error set. `name` is
// the file the call replaces, moves onto or removes; `setAside` the name ReplaceFileW is given
// for the replaced file.
template <typename Result, typename Call>
Result Run(Function function, Result failure, const wchar_t* name, Call call,
           const wchar_t* setAside = nullptr) {
    std::wstring vanishing;
    bool stops = false;
    std::string startUp;
    const DWORD error = Decide(function, name, vanishing, stops, startUp);
    // Fetched from the system, so the removal or move that imitates a failure is neither counted
    // nor failed by the plan.
    static const auto deleteFile = System<decltype(&DeleteFileW)>("DeleteFileW");
    static const auto moveFile = System<decltype(&MoveFileExW)>("MoveFileExW");
    if (stops)
        throw SaveCallFaults::Stopped{};
    if (!vanishing.empty())
        deleteFile(vanishing.c_str());
    // The mutex is not recursive: a taken-over call made in here enters Decide again, which works
    // only because the lock is already released.
    if (!startUp.empty())
        RemoveStaleTemporaries(startUp.c_str());
    if (error == 0)
        return call();
    if (function == Function::kReplace) {
        const Replaced fate = FateOf(error, setAside);
        if (fate == Replaced::Removed)
            deleteFile(name);
        else if (fate == Replaced::SetAside)
            moveFile(name, setAside, MOVEFILE_REPLACE_EXISTING);
    }
    // Set last, since deleteFile and moveFile can change the thread's last error.
    SetLastError(Reported(error));
    return failure;
}

HANDLE WINAPI FakeCreateFileW(LPCWSTR name, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                              HANDLE templateFile) {
    static const auto system = System<decltype(&CreateFileW)>("CreateFileW");
    // With no name passed, a FailEvery limited to one file leaves creates alone.
    return Run(Function::kCreate, INVALID_HANDLE_VALUE, nullptr, [&] {
        return system(name, access, share, security, disposition, flags, templateFile);
    });
}

BOOL WINAPI FakeFlushFileBuffers(HANDLE file) {
    static const auto system = System<decltype(&FlushFileBuffers)>("FlushFileBuffers");
    return Run(Function::kFlush, FALSE, nullptr, [&] { return system(file); });
}

BOOL WINAPI FakeReplaceFileW(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                             LPVOID exclude, LPVOID reserved) {
    static const auto system = System<decltype(&ReplaceFileW)>("ReplaceFileW");
    // The backup name goes along because FateOf needs it to tell a file set aside from one
    // removed.
    return Run(
        Function::kReplace, FALSE, replaced,
        [&] { return system(replaced, replacement, backup, flags, exclude, reserved); }, backup);
}

BOOL WINAPI FakeMoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    static const auto system = System<decltype(&MoveFileExW)>("MoveFileExW");
    return Run(Function::kMove, FALSE, to, [&] { return system(from, to, flags); });
}

BOOL WINAPI FakeDeleteFileW(LPCWSTR name) {
    static const auto system = System<decltype(&DeleteFileW)>("DeleteFileW");
    return Run(Function::kDelete, FALSE, name, [&] { return system(name); });
}

} // namespace

// The import slots the compiler reads for these calls: defined here, they take the place of
// the import library's.
extern "C" {
// Function addresses are constant initialisers, so the slots are filled before any dynamic
// initialisation runs.
decltype(&CreateFileW) __imp_CreateFileW = FakeCreateFileW;
decltype(&FlushFileBuffers) __imp_FlushFileBuffers = FakeFlushFileBuffers;
decltype(&ReplaceFileW) __imp_ReplaceFileW = FakeReplaceFileW;
decltype(&MoveFileExW) __imp_MoveFileExW = FakeMoveFileExW;
decltype(&DeleteFileW) __imp_DeleteFileW = FakeDeleteFileW;
}

void SaveCallFaults::Arm(const std::string& target, int step, DWORD error, bool sticky) {
    std::lock_guard lock(g_mutex);
    g_plan = Plan{};
    // Widened char by char, which carries an ASCII path over unchanged.
    g_plan.target.assign(target.begin(), target.end());
    g_plan.step = step;
    g_plan.error = error;
    g_plan.sticky = sticky;
    g_plan.armed = true;
}

void SaveCallFaults::StopAt(int step) {
    std::lock_guard lock(g_mutex);
    g_plan.stopStep = step;
}

void SaveCallFaults::FailEvery(Call call, DWORD error, const std::string& onto) {
    std::lock_guard lock(g_mutex);
    g_plan.failingEvery = true;
    g_plan.every = call;
    g_plan.everyError = error;
    g_plan.everyOnto.assign(onto.begin(), onto.end());
}

void SaveCallFaults::Disarm() {
    std::lock_guard lock(g_mutex);
    g_plan = Plan{};
}

int SaveCallFaults::Calls() {
    std::lock_guard lock(g_mutex);
    return g_plan.calls;
}

int SaveCallFaults::LastContentCall() {
    std::lock_guard lock(g_mutex);
    return g_plan.lastContentCall;
}
