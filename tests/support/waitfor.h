#pragma once

#include <QDeadlineTimer>
#include <QTest>

namespace tinctor::test {

// How a wait for an event ended.
enum class Waited {
    Done,     // what was waited for came
    Broken,   // something that had to hold meanwhile did not
    TimedOut, // nothing came within the bound
};

// Processes events until done() holds, looking first each time at held(), which must hold all
// along: the wait ends at once, Broken, when it does not. The bound is only for a program that
// never answers: a wait ends on the event it waits for. A plain wait with nothing to hold
// meanwhile is QTest::qWaitFor.
template <typename Done, typename Held>
Waited waitFor(Done done, Held held, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (!held())
            return Waited::Broken;
        if (done())
            return Waited::Done;
        if (deadline.hasExpired())
            return Waited::TimedOut;
        QTest::qWait(5);
    }
}

} // namespace tinctor::test
