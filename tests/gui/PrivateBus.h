#pragma once

#include <QString>

#include <csignal>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A session bus daemon of the test's own. Spawned, not forked: ThreadSanitizer stops a process
// that forks once it has threads.
class PrivateBus {
public:
    PrivateBus() {
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char program[] = "dbus-daemon";
        char session[] = "--session";
        char noFork[] = "--nofork";
        char print[] = "--print-address=1";
        char* argv[] = {program, session, noFork, print, nullptr};
        if (posix_spawnp(&m_pid, program, &actions, nullptr, argv, environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string address;
        char c;
        while (m_pid && read(out[0], &c, 1) == 1 && c != '\n')
            address += c;
        close(out[0]);
        m_address = QString::fromStdString(address);
    }
    ~PrivateBus() {
        if (!m_pid)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon could not be started.
    const QString& Address() const { return m_address; }

private:
    pid_t m_pid = 0;
    QString m_address;
};
