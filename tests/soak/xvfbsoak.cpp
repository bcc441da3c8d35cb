// A long live capture in the real program, on Xvfb with openbox: capture on, at the program's
// own five ticks a second, over a root window whose colour changes every few seconds. The swatch
// must follow every change; after a warm-up the program must not grow; the CPU time it takes is
// reported as a share of one core.
//
//     tinctor_xvfbsoak [seconds]    default $TINCTOR_SOAK_SECONDS, else 600

#include "processusage.h"
#include "tinctordriver.h"
#include "xsession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

using namespace tinctor::e2e;

namespace {

constexpr long DefaultSeconds = 600;
constexpr qint64 WarmUpMs = 30'000;
constexpr qint64 PaintEveryMs = 3'000;
constexpr qint64 MaxGrowthKiB = 64;
constexpr double CpuAimPercent = 0.05;
// Away from the centred main window, over the root.
constexpr QPoint OverTheRoot{20, 20};

long seconds(int argc, char** argv)
{
    const char* text = argc > 1 ? argv[1] : std::getenv("TINCTOR_SOAK_SECONDS");
    const long value = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return value > 0 ? value : DefaultSeconds;
}

// A different colour at every change, spread over the whole range.
QColor colourNumber(int change)
{
    const auto mixed = static_cast<quint32>(change + 1) * 2654435761u;
    return QColor::fromRgb(mixed & 0xffffff);
}

// A point of the run, as seen from outside the program.
struct Reading {
    qint64 atMs = 0;
    ProcessUsage usage;
};

class XvfbSoak final {
public:
    explicit XvfbSoak(qint64 durationMs)
        : m_durationMs(durationMs)
    {}
    XvfbSoak(const XvfbSoak&) = delete;
    XvfbSoak& operator=(const XvfbSoak&) = delete;

    // Runs the soak; false, with the reason printed, at the first thing gone wrong.
    bool run();

private:
    bool start();
    bool paintNext();
    std::optional<Reading> read() const;
    bool judge() const;
    bool quit();

    qint64 m_durationMs;
    XSession m_session;
    std::unique_ptr<TinctorDriver> m_tinctor;
    QElapsedTimer m_clock;
    int m_changes = 0;
    Reading m_start;
    Reading m_warm;
    Reading m_end;
};

bool XvfbSoak::run()
{
    if (!start())
        return false;
    bool warm = false;
    while (m_clock.elapsed() < m_durationMs) {
        if (!warm && m_clock.elapsed() >= WarmUpMs) {
            const auto reading = read();
            if (!reading)
                return false;
            m_warm = *reading;
            warm = true;
            std::printf("warm-up over after %.0f s: VmRSS %lld KiB\n", double(m_warm.atMs) / 1000,
                        m_warm.usage.residentKiB);
        }
        if (!paintNext())
            return false;
        const qint64 next = std::min<qint64>(qint64(m_changes) * PaintEveryMs, m_durationMs);
        QTest::qWait(int(std::max<qint64>(next - m_clock.elapsed(), 0)));
    }
    const auto reading = read();
    if (!reading)
        return false;
    m_end = *reading;
    const bool held = judge();
    return quit() && held;
}

bool XvfbSoak::start()
{
    if (!m_session.isReady()) {
        std::printf("no X session: %s\n", qPrintable(m_session.errorString()));
        return false;
    }
    if (!m_session.paintRoot(colourNumber(0).name()) || !m_session.movePointer(OverTheRoot)) {
        std::printf("cannot paint the root or move the pointer\n");
        return false;
    }
    m_tinctor = std::make_unique<TinctorDriver>(m_session);
    if (!m_tinctor->isReady() || !m_tinctor->startCapture() ||
        !m_tinctor->waitForCaptureSwatch(colourNumber(0))) {
        std::printf("the program did not start capturing: %s\n",
                    qPrintable(m_tinctor->errorString()));
        return false;
    }
    m_clock.start();
    const auto reading = read();
    if (!reading)
        return false;
    m_start = *reading;
    m_changes = 1;
    return true;
}

bool XvfbSoak::paintNext()
{
    const QColor colour = colourNumber(m_changes);
    if (!m_session.paintRoot(colour.name()))
        return false;
    // Nothing of the program's own is timed here: a generous limit on what is seen.
    if (!m_tinctor->waitForCaptureSwatch(colour, 5000)) {
        std::printf("after %.1f s the swatch shows %s, not %s\n", double(m_clock.elapsed()) / 1000,
                    qPrintable(m_tinctor->captureSwatch().name()), qPrintable(colour.name()));
        return false;
    }
    ++m_changes;
    return true;
}

std::optional<Reading> XvfbSoak::read() const
{
    const qint64 pid = m_tinctor->process().processId();
    const auto usage = pid > 0 ? ProcessUsage::of(pid) : std::nullopt;
    if (!usage) {
        std::printf("the program is gone after %.1f s\n", double(m_clock.elapsed()) / 1000);
        return std::nullopt;
    }
    return Reading{m_clock.elapsed(), *usage};
}

bool XvfbSoak::judge() const
{
    const double runSeconds = double(m_end.atMs - m_start.atMs) / 1000;
    const double steadySeconds = double(m_end.atMs - m_warm.atMs) / 1000;
    const double steadyCpu = m_end.usage.cpuSeconds - m_warm.usage.cpuSeconds;
    const double steadyPercent = 100 * steadyCpu / steadySeconds;
    const double runCpu = m_end.usage.cpuSeconds - m_start.usage.cpuSeconds;
    const qint64 growth = m_end.usage.residentKiB - m_warm.usage.residentKiB;
    std::printf("%.0f s of capture, about %.0f ticks, %d root colours, every one followed\n",
                runSeconds, runSeconds * 5, m_changes);
    std::printf("VmRSS %lld KiB after the warm-up, %lld KiB at the end: growth %lld KiB "
                "(bound %lld)\n",
                m_warm.usage.residentKiB, m_end.usage.residentKiB, growth, MaxGrowthKiB);
    std::printf("CPU time %.2f s over the whole run (%.3f %% of one core); %.2f s after the "
                "warm-up: %.3f %% of one core (aim %.2f %%%s)\n",
                runCpu, 100 * runCpu / runSeconds, steadyCpu, steadyPercent, CpuAimPercent,
                steadyPercent <= CpuAimPercent ? "" : ", above it");
    if (!ResidentGrowthMeasurable) {
        std::printf("AddressSanitizer build: growth not judged\n");
        return true;
    }
    return growth < MaxGrowthKiB;
}

bool XvfbSoak::quit()
{
    QProcess& program = m_tinctor->process();
    const bool ended = m_tinctor->keys(QStringLiteral("alt+e")) &&
                       (program.state() == QProcess::NotRunning || program.waitForFinished(20000));
    if (ended && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return true;
    std::printf("ESCI did not end the program with status 0\n");
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Each line as it comes, under ctest too.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const long duration = seconds(argc, argv);
    if (duration * 1000 <= WarmUpMs) {
        std::printf("the run must be longer than the %lld s warm-up\n", WarmUpMs / 1000);
        return EXIT_FAILURE;
    }
    std::printf("%ld s of live capture under Xvfb and openbox\n", duration);
    bool passed = false;
    {
        XvfbSoak soak(qint64(duration) * 1000);
        passed = soak.run();
    }
    std::printf("%s\n", passed ? "PASS" : "FAIL");
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
