#pragma once

#include <utility>

namespace files {

// One open descriptor, closed when its owner goes.
class Handle
{
public:
    Handle() = default;
    explicit Handle(int fd) : m_fd(fd) {}
    ~Handle() { reset(); }
    Handle(Handle&& other) noexcept : m_fd(other.release()) {}
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other)
            reset(other.release());
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Gives the descriptor up to the caller, who then closes it.
    int release() { return std::exchange(m_fd, -1); }
    // Closes the descriptor held (if any) and holds `fd`.
    void reset(int fd = -1);
    // Closes the descriptor and answers the errno of a failed close (0 when it
    // closed, or none was open): a disk that takes written bytes late may
    // refuse them only here.
    int close();

private:
    int m_fd = -1;
};

} // namespace files
