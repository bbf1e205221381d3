#pragma once
// A process of the test's own, stopped at a step of what it runs until the
// test lets it go on: whatever the machine's load, a second actor started
// meanwhile always meets it there.
//
//   testsupport::StoppedProcess other(60, [&](const auto& child) {
//       hookAtTheStep([&] { child.stop(); }); // waits there until let go
//       return doTheWork();                   // the child's exit code
//   });
//   ASSERT_TRUE(other.stopped());             // it holds what it holds at the step
//   actHere();
//   EXPECT_EQ(other.finish(), expected);      // let go; its exit code
//
// A child that stops more than once, or answers questions, trades single
// characters with the test instead: child.tell(c) and child.hear() there,
// other.tell(c) and other.hear() here. A test that kills the child, or whose
// child kills itself at a step, reads how it ended from wait(), as waitpid
// tells it (WIFSIGNALED, WTERMSIG, WEXITSTATUS).
//
// The child tells on one pipe and hears on the other; it is let go by the
// close of the other pipe, so it goes on however the test process ends, and
// its end of the first pipe closes when it ends, so hearing it never outlasts
// it. A child holds none of the test's ends of another such process's pipes,
// so letting one go never waits on a second one. An alarm ends a child the
// test never lets go. Nothing leaves the child but its exit code (255 for an
// exception, whose text it tells on the standard error): a test runner going
// on in it would remove the folders both work in.

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace testsupport {

class StoppedProcess
{
public:
    // What the child has of the test: its step, and a word either way.
    class Inside
    {
    public:
        // Tells the test it is at its step ('S'), waits there until let go
        // on, and tells it went on ('G').
        void stop() const
        {
            tell('S');
            (void)hear();
            tell('G');
        }
        void tell(char c) const { [[maybe_unused]] auto n = ::write(m_told, &c, 1); }
        // Waits for the test's next character: 0 once it lets the child go
        // on for good (or ends).
        char hear() const { return readOne(m_go); }

    private:
        friend class StoppedProcess;
        Inside(int told, int go) : m_told(told), m_go(go) {}
        int m_told;
        int m_go;
    };

    StoppedProcess(unsigned seconds, const std::function<int(const Inside& child)>& body)
    {
        if (::pipe(m_told) != 0 || ::pipe(m_go) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::alarm(seconds);
            for (int fd : heldHere())
                ::close(fd);
            ::close(m_told[0]);
            ::close(m_go[1]);
            int code = 255;
            try {
                code = body(Inside(m_told[1], m_go[0]));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "stopped process: %s\n", e.what());
            } catch (...) {
                std::fprintf(stderr, "stopped process: an exception of no known kind\n");
            }
            _exit(code);
        }
        ::close(std::exchange(m_told[1], -1));
        // The child's end of the way there stays open here until it has
        // ended: telling a child that has gone is no broken pipe.
        for (int fd : {m_told[0], m_go[0], m_go[1]})
            heldHere().push_back(fd);
    }

    ~StoppedProcess()
    {
        finish();
        for (int* fd : {&m_told[0], &m_told[1], &m_go[0], &m_go[1]})
            closeHere(*fd);
    }

    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;

    // Waits until the child stops; false when it ended (or never started)
    // without reaching its step.
    bool stopped() { return hear() == 'S'; }

    // Whether the child is still at its step: it has neither gone on nor ended.
    bool stillStopped() const
    {
        pollfd told{m_told[0], POLLIN, 0};
        return m_pid > 0 && ::poll(&told, 1, 0) == 0;
    }

    // One character to the child.
    void tell(char c) const { [[maybe_unused]] auto n = ::write(m_go[1], &c, 1); }
    // Waits for the child's next character: 0 once it has ended (or never
    // started). A child that stops tells 'S' there and 'G' when it goes on.
    char hear() const { return m_pid > 0 ? readOne(m_told[0]) : 0; }

    // Sends the child a signal (SIGKILL: as a crash or a power cut would stop it).
    void kill(int signal = SIGKILL) const
    {
        if (m_pid > 0)
            ::kill(m_pid, signal);
    }

    // Lets the child go on, waits for its end and answers its wait status, as
    // waitpid tells it; -1 when there is no child (any more) to wait for.
    int wait()
    {
        closeHere(m_go[1]);
        int status = 0;
        if (m_pid <= 0 || ::waitpid(std::exchange(m_pid, -1), &status, 0) <= 0)
            return -1;
        return status;
    }

    // Lets the child go on and answers its exit code: -1 when it did not end
    // by itself.
    int finish()
    {
        const int status = wait();
        return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    // The ends of the pipes of every such process this one holds: a child
    // forked later closes them, lest a test's letting go wait on it.
    static std::vector<int>& heldHere()
    {
        static std::vector<int> fds;
        return fds;
    }

    static void closeHere(int& fd)
    {
        if (fd < 0)
            return;
        auto& held = heldHere();
        held.erase(std::remove(held.begin(), held.end(), fd), held.end());
        ::close(std::exchange(fd, -1));
    }

    static char readOne(int fd)
    {
        char c = 0;
        ssize_t got;
        while ((got = ::read(fd, &c, 1)) < 0 && errno == EINTR) {
        }
        return got == 1 ? c : 0;
    }

    pid_t m_pid = -1;
    int m_told[2] = {-1, -1};
    int m_go[2] = {-1, -1};
};

} // namespace testsupport
