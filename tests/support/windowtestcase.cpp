/*
 * Builds a fresh main window for each test on scripted dialogs and a fake screen, and reaches its
 * controls by object name. Cleanup tears them down in the reverse of the order makeWindow builds
 * them.
 */
#include "windowtestcase.h"

#include "capture/captureloop.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace tinctor::test {

void WindowTestCase::makeWindow()
{
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_window = std::make_unique<ui::MainWindow>(*m_dialogs);
    auto screen = std::make_unique<FakeScreenSampler>();
    m_screen = screen.get();
    // The sampler goes to the window's capture loop; m_screen keeps only a pointer for steering
    // it.
    m_window->captureLoop().setSampler(std::move(screen));
}

void WindowTestCase::cleanup()
{
    // The window goes before the dialogs it was built on.
    m_window.reset();
    m_screen = nullptr;
    m_dialogs.reset();
}

QString WindowTestCase::text(const QString& label) const
{
    return find<QLabel>(label)->text();
}

QStringList WindowTestCase::texts(const QString& array) const
{
    return {text(array + QStringLiteral("(0)")), text(array + QStringLiteral("(1)")),
            text(array + QStringLiteral("(2)"))};
}

QPushButton* WindowTestCase::button(const QString& name) const
{
    return find<QPushButton>(name);
}

QScrollBar* WindowTestCase::bar(int index) const
{
    return find<QScrollBar>(QStringLiteral("Scrol(%1)").arg(index));
}

void WindowTestCase::sample(SampledColour colour)
{
    m_screen->setColour(colour);
    m_window->captureLoop().tick();
}

void WindowTestCase::compose(int red, int green, int blue)
{
    bar(0)->setValue(red);
    bar(1)->setValue(green);
    bar(2)->setValue(blue);
}

} // namespace tinctor::test
