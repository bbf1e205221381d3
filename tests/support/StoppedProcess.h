#pragma once
// A process of the test's own, stopped at one step of what it runs until the
// test lets it go on: whatever the machine's load, a second actor started
// meanwhile always meets it there.
//
//   testsupport::StoppedProcess other(60, [&](const auto& stop) {
//       hookAtTheStep([&] { stop(); });   // waits there until let go
//       return doTheWork();               // the child's exit code
//   });
//   ASSERT_TRUE(other.stopped());         // it holds what it holds at the step
//   actHere();
//   EXPECT_EQ(other.finish(), expected);  // let go; its exit code
//
// The child tells on one pipe when it stops and when it goes on; it is let go
// by the close of the other pipe, so it goes on however the test process ends,
// and its end of the first pipe closes when it ends, so waiting to hear it
// never outlasts it. An alarm ends a child the test never lets go. Nothing
// leaves the child but its exit code (255 for an exception, whose text it
// tells on the standard error): a test runner going on in it would remove
// the folders both work in.

#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace testsupport {

class StoppedProcess
{
public:
    using Stop = std::function<void()>;

    StoppedProcess(unsigned seconds, const std::function<int(const Stop& stop)>& body)
    {
        if (::pipe(m_told) != 0 || ::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::alarm(seconds);
            ::close(m_told[0]);
            ::close(m_go[1]);
            const Stop stop = [this] {
                [[maybe_unused]] auto n = ::write(m_told[1], "S", 1);
                char none = 0;
                n = ::read(m_go[0], &none, 1); // returns at the close too
                n = ::write(m_told[1], "G", 1);
            };
            int code = 255;
            try {
                code = body(stop);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "stopped process: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "stopped process: an exception of no known kind\n");
            }
            _exit(code);
        }
        ::close(std::exchange(m_told[1], -1));
        ::close(std::exchange(m_go[0], -1));
    }

    ~StoppedProcess()
    {
        finish();
        for (int fd : {m_told[0], m_told[1], m_go[0]})
            if (fd >= 0)
                ::close(fd);
    }

    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

    // Waits until the child stops; false when it ended (or never started)
    // without reaching its step.
    bool stopped()
    {
        char c = 0;
        return m_pid > 0 && m_told[0] >= 0 && ::read(m_told[0], &c, 1) == 1 && c == 'S';
    }

    // Whether the child is still at its step: it has neither gone on nor ended.
    bool stillStopped() const
    {
        pollfd told{m_told[0], POLLIN, 0};
        return m_pid > 0 && ::poll(&told, 1, 0) == 0;
    }

    // Lets the child go on and answers its exit code: -1 when it did not end
    // by itself.
    int finish()
    {
        if (m_go[1] >= 0)
            ::close(std::exchange(m_go[1], -1));
        int status = 0;
        if (m_pid <= 0 || ::waitpid(std::exchange(m_pid, -1), &status, 0) <= 0 ||
            !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    pid_t m_pid = -1;
    int m_told[2] = {-1, -1};
    int m_go[2] = {-1, -1};
};

} // namespace testsupport
