#pragma once

#include "desktop.h"
#include "programwindow.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace tinctor::test {

// How long the program may take to answer what the test did. A wait ends on the answer; this
// bounds it only for a program that never answers.
inline constexpr int AnswerWaitMs = 15000;

// A readout as the program shows it: the packed colour's text.
QString readoutText(SampledColour colour);

// The restore token the program keeps for its next screen cast; empty when it keeps none.
QString savedToken();

// The program's main window on a desktop, the desktop's pointer moved by the test: the steps the
// tests of a live session share. The waits give, for a failed check, what the program showed
// instead, and an empty text when it showed what it should.
class SessionFixture final {
public:
    explicit SessionFixture(const Desktop& desktop);

    const Desktop& desktop() const { return m_desktop; }
    PointerMover& pointer() { return *m_pointer; }
    ProgramWindow& program() { return *m_program; }

    // The desktop's monitors the compositor does not show the program, by name and place in the
    // layout; empty when it shows them all. Where the layout is the program's screen (scale 1).
    QByteArray monitorsMissing() const;

    // The place percentAcross and percentDown of the way into the desktop's monitor-th monitor.
    Place on(std::size_t monitor, int percentAcross, int percentDown) const;

    // The program's main window, out of the pointer's way, with capture switched on; the window
    // before it is closed first, as a user ends the program before starting it again.
    void openProgram();
    void closeProgram() { m_program.reset(); }

    // The readout the program should show with the pointer on (x, y).
    QString readoutAt(int x, int y) const;
    // Whether the program finds the pointer on (x, y), with that place's readout.
    bool showing(int x, int y) const;

    // Points at (x, y) right after the stream (re)started, and waits until the program shows
    // that place (or until arrived() holds, where the program's screen is not the layout's
    // pixels). A stream that has only just started may learn where the pointer is only from its
    // next motion, so while the program lags, the pointer steps off and back, as a hand on the
    // mouse does.
    QByteArray pointAfterStart(int x, int y);
    QByteArray pointAfterStart(int x, int y, const std::function<bool()>& arrived);

    // Moves the pointer to (x, y) with the stream running and waits until the program shows that
    // place. Meanwhile the readout shows the last place's or this one's, never another.
    QByteArray follow(int x, int y);

    // What the readout showed after each of the next count capture ticks, where it was not
    // expected. Each tick is waited for up to waitMs.
    QByteArray readingsOtherThan(const QString& expected, int count, int waitMs) const;

private:
    QByteArray shownInstead(int x, int y) const;

    const Desktop& m_desktop;
    std::unique_ptr<PointerMover> m_pointer;
    std::unique_ptr<ProgramWindow> m_program;
    // The place the program was last asked to show.
    int m_lastX = 0;
    int m_lastY = 0;
};

} // namespace tinctor::test
