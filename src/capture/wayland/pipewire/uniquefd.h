#pragma once

#include <unistd.h>

#include <utility>

namespace tinctor {

// Owns one file descriptor and closes it exactly once, when it goes. A move hands the descriptor
// on and leaves nothing behind; there are no copies.
class UniqueFd final {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd)
        : m_fd(fd < 0 ? -1 : fd)
    {}
    UniqueFd(UniqueFd&& other) noexcept
        : m_fd(other.release())
    {}
    UniqueFd& operator=(UniqueFd&& other) noexcept
    {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    bool isValid() const { return m_fd >= 0; }
    int get() const { return m_fd; }

    // Hands the descriptor to whoever closes it from now on.
    [[nodiscard]] int release() { return std::exchange(m_fd, -1); }

    void reset(int fd = -1)
    {
        const int old = std::exchange(m_fd, fd < 0 ? -1 : fd);
        if (old >= 0)
            ::close(old);
    }

private:
    int m_fd = -1;
};

} // namespace tinctor
