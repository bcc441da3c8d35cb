/*
 * Picks the phase whose name equals argv[1], builds its test object and hands QtTest the remaining
 * arguments. When no name matches, it prints the phase names as usage and returns 2.
 */
#include "runphase.h"

#include <QFileInfo>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace tinctor::test {

int runPhase(int argc, char* argv[], std::initializer_list<Phase> phases)
{
    const char* named = argc < 2 ? "" : argv[1];
    for (const Phase& phase : phases) {
        if (std::strcmp(phase.name, named) != 0)
            continue;
        const std::unique_ptr<QObject> test = phase.test();
        // QtTest reads its options after the program's name: the phase's place takes it.
        argv[1] = argv[0];
        return QTest::qExec(test.get(), argc - 1, argv + 1);
    }
    QByteArray names;
    // The names are joined with '|' only when no phase matches, so phases a and b print "a|b".
    for (const Phase& phase : phases)
        names += (names.isEmpty() ? "" : "|") + QByteArray(phase.name);
    std::fprintf(stderr, "usage: %s %s [QtTest options]\n",
                 qPrintable(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName()),
                 names.constData());
    return 2;
}

} // namespace tinctor::test
