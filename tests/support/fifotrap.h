#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace tinctor::test {

// A FIFO where the code under test expects a regular file. Opening it to read waits for a writer,
// so code that does so would hang the test: while the code is still busy after a while, the trap
// keeps opening the writing end itself, which lets it go on, and the test fails instead of
// hanging.
class FifoTrap final {
public:
    explicit FifoTrap(const QString& path)
        : m_path(QFile::encodeName(path))
        , m_ready(::mkfifo(m_path.constData(), 0600) == 0)
    {}
    FifoTrap(const FifoTrap&) = delete;
    FifoTrap& operator=(const FifoTrap&) = delete;

    bool isReady() const { return m_ready; }

    // Runs code; false when the trap had to open the writing end before code returned.
    template <typename Code>
    bool returnsUnaided(Code&& code)
    {
        std::promise<void> finished;
        std::atomic<bool> released = false;
        std::thread watchdog([this, &released, done = finished.get_future()] {
            // Code that opens it again and again is let go again and again.
            for (auto wait = Patience; done.wait_for(wait) != std::future_status::ready;
                 wait = Again) {
                released = true;
                const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
        });
        code();
        finished.set_value();
        watchdog.join();
        return !released;
    }

private:
    static constexpr std::chrono::milliseconds Patience{5000};
    static constexpr std::chrono::milliseconds Again{10};

    QByteArray m_path;
    bool m_ready;
};

} // namespace tinctor::test
