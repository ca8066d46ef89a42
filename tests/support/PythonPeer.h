// A Debian python3 program as a test's peer on 127.0.0.1 (http.server, python3-websockets):
// started with its arguments, its output read line by line within bounded waits, ended
// with the test. Started() is false, and no line ever comes, where python3 or the module
// the program imports is missing: the test then skips.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

class PythonPeer {
public:
    // python3 -u with the arguments; its error output goes nowhere.
    explicit PythonPeer(const std::vector<std::string>& arguments)
    {
        if (access(kPython, X_OK) != 0) return;
        int out[2];
        if (pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv = {const_cast<char*>(kPython), const_cast<char*>("-u")};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, kPython, &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
    }
    ~PythonPeer()
    {
        if (m_out >= 0) close(m_out);
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    PythonPeer(const PythonPeer&) = delete;
    PythonPeer& operator=(const PythonPeer&) = delete;

    bool Started() const { return m_pid > 0; }

    // Its next line, waiting up to 10 seconds while `pump` runs between looks; nothing when
    // the program ended first or stayed silent.
    std::optional<std::string> ReadLine(const std::function<void()>& pump = nullptr)
    {
        if (m_out < 0) return std::nullopt;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        std::string line;
        while (std::chrono::steady_clock::now() < deadline) {
            if (pump) pump();
            pollfd readable{m_out, POLLIN, 0};
            if (poll(&readable, 1, pump ? 1 : 100) <= 0) continue;
            char c = 0;
            if (read(m_out, &c, 1) != 1) return std::nullopt;
            if (c == '\n') return line;
            line += c;
        }
        return std::nullopt;
    }

    // The number after "port " in a line such as "Serving HTTP on 127.0.0.1 port 41234"
    // (0 when there is none): the port the program's server took.
    static int PortIn(const std::optional<std::string>& line)
    {
        const size_t at = line ? line->find("port ") : std::string::npos;
        return at == std::string::npos ? 0 : std::atoi(line->c_str() + at + 5);
    }

private:
    static constexpr const char* kPython = "/usr/bin/python3";
    pid_t m_pid = -1;
    int m_out = -1;
};
