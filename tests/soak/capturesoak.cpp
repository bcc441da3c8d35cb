// A long run of the capture panel: the real main window, a fake screen whose colour changes at
// every tick, and a million ticks driven by hand. After every tick each readout must show that
// tick's colour, and after a warm-up the process must not keep growing.
//
//     tinctor_soak [ticks [events-every]]    defaults 1000000 and 64
//
// Offscreen unless QT_QPA_PLATFORM says otherwise. events-every 1 paints every tick, as the
// running program does, at about twelve times the run time.

#include "capture/captureloop.h"
#include "colour/readouts.h"
#include "ui/form/swatch.h"
#include "ui/mainwindow.h"

#include "fakescreensampler.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

using namespace tinctor;

namespace {

constexpr long DefaultTicks = 1'000'000;
constexpr long WarmUpTicks = 10'000;
constexpr long MaxGrowthKiB = 64;
// The running program goes back to the event loop after every tick; here the repaints and posted
// events that the label writes leave behind are handled every 64 ticks by default. Qt merges them
// while they wait, so what is pending stays bounded, and still thousands of states are painted.
constexpr long DefaultEventsEvery = 64;
constexpr long ReportEvery = 100'000;

// AddressSanitizer holds freed memory back in quarantine: resident memory says nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool MemoryMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool MemoryMeasurable = false;
#else
constexpr bool MemoryMeasurable = true;
#endif
#else
constexpr bool MemoryMeasurable = true;
#endif

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

// A different colour at every tick, all 32 bits of it, so that the packed number's length and
// sign, the failed-read hatch and every other label change too.
class ColourSequence final {
public:
    SampledColour next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<SampledColour>(m_state);
    }

private:
    std::uint32_t m_state = 15772434u;
};

// The labels the capture panel writes, and the texts it should have written for a colour.
class Readouts final {
public:
    explicit Readouts(const QWidget& window)
    {
        for (std::size_t i = 0; i < Names.size(); ++i)
            m_labels[i] = window.findChild<QLabel*>(QString::fromLatin1(Names[i]));
        m_swatch = window.findChild<ui::Swatch*>(QStringLiteral("Picture2"));
    }

    // The first readout not showing the colour's text, or nullptr when none is stale.
    const char* staleFor(SampledColour colour, std::string& shown, std::string& wanted) const
    {
        const CaptureTexts texts = captureReadouts(colour);
        const std::array<const ShortText*, 11> expected{
            &texts.decimal[0], &texts.decimal[1], &texts.decimal[2], &texts.hex[0],
            &texts.hex[1],     &texts.hex[2],     &texts.percent[0], &texts.percent[1],
            &texts.percent[2], &texts.html,       &texts.packed};
        for (std::size_t i = 0; i < Names.size(); ++i) {
            const ShortText& text = *expected[i];
            if (m_labels[i]->text() != QLatin1String(text.data(), qsizetype(text.size()))) {
                shown = m_labels[i]->text().toStdString();
                wanted = text.str();
                return Names[i];
            }
        }
        if (m_swatch->colour() != colour) {
            shown = std::to_string(m_swatch->colour().value_or(0));
            wanted = std::to_string(colour);
            return "Picture2";
        }
        return nullptr;
    }

private:
    static constexpr std::array<const char*, 11> Names{"RG(0)",   "RG(1)",  "RG(2)",   "ex(0)",
                                                       "ex(1)",   "ex(2)",  "perr(0)", "perr(1)",
                                                       "perr(2)", "label3", "Label4"};
    std::array<QLabel*, 11> m_labels{};
    ui::Swatch* m_swatch = nullptr;
};

class CaptureSoak final {
public:
    explicit CaptureSoak(long eventsEvery)
        : m_window(m_dialogs)
        , m_eventsEvery(eventsEvery)
    {
        auto screen = std::make_unique<test::FakeScreenSampler>();
        m_screen = screen.get();
        m_window.captureLoop().setSampler(std::move(screen));
        m_window.findChild<QPushButton*>(QStringLiteral("Command3"))->click(); // capture mode
        m_window.show();
        QApplication::processEvents();
    }
    CaptureSoak(const CaptureSoak&) = delete;
    CaptureSoak& operator=(const CaptureSoak&) = delete;

    // Runs the ticks; false at the first stale readout.
    bool run(long ticks)
    {
        QElapsedTimer clock;
        clock.start();
        const Readouts readouts(m_window);
        for (long tick = 1; tick <= ticks; ++tick) {
            if (!oneTick(tick, readouts))
                return false;
            if (tick == WarmUpTicks)
                m_warmKiB = residentKiB();
            if (tick % ReportEvery == 0)
                std::printf("tick %ld: VmRSS %ld KiB, %.1f s\n", tick, residentKiB(),
                            double(clock.elapsed()) / 1000);
        }
        QApplication::processEvents();
        m_endKiB = residentKiB();
        m_seconds = double(clock.elapsed()) / 1000;
        return true;
    }

    // Whether resident memory after the warm-up stayed within the allowance.
    bool memoryHeld(long ticks) const
    {
        if (ticks <= WarmUpTicks) {
            std::printf("too few ticks to measure memory after a %ld-tick warm-up\n", WarmUpTicks);
            return true;
        }
        const long growth = m_endKiB - m_warmKiB;
        std::printf("%ld ticks in %.1f s; VmRSS %ld KiB after warm-up, %ld KiB at the end, "
                    "growth %ld KiB\n",
                    ticks, m_seconds, m_warmKiB, m_endKiB, growth);
        if (!MemoryMeasurable) {
            std::printf("AddressSanitizer build: growth not judged\n");
            return true;
        }
        return growth < MaxGrowthKiB;
    }

private:
    bool oneTick(long tick, const Readouts& readouts)
    {
        const SampledColour colour = m_colours.next();
        m_screen->setColour(colour);
        m_window.captureLoop().tick();
        std::string shown, wanted;
        if (const char* stale = readouts.staleFor(colour, shown, wanted)) {
            std::printf("tick %ld, colour %d: %s shows \"%s\", not \"%s\"\n", tick, colour, stale,
                        shown.c_str(), wanted.c_str());
            return false;
        }
        if (tick % m_eventsEvery == 0)
            QApplication::processEvents();
        return true;
    }

    test::ScriptedDialogs m_dialogs;
    ui::MainWindow m_window;
    long m_eventsEvery;
    test::FakeScreenSampler* m_screen = nullptr;
    ColourSequence m_colours;
    long m_warmKiB = 0;
    long m_endKiB = 0;
    double m_seconds = 0;
};

// The positive number in argument index, or fallback.
long argumentOr(int argc, char** argv, int index, long fallback)
{
    if (argc <= index)
        return fallback;
    const long value = std::strtol(argv[index], nullptr, 10);
    return value > 0 ? value : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const long ticks = argumentOr(argc, argv, 1, DefaultTicks);
    bool passed = false;
    {
        CaptureSoak soak(argumentOr(argc, argv, 2, DefaultEventsEvery));
        passed = soak.run(ticks) && soak.memoryHeld(ticks);
    }
    std::printf("%s\n", passed ? "PASS" : "FAIL");
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}
