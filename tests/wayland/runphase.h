#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <memory>

namespace tinctor::test {

// One phase of an end-to-end session: its name on the command line, and its test.
struct Phase {
    const char* name;
    std::function<std::unique_ptr<QObject>()> test;
};

// Runs the test of the phase argv[1] names, given the QtTest options after it; the session
// script runs the phases one process each, in its own order. 2 for a phase not among phases.
// The application object is made before.
int runPhase(int argc, char* argv[], std::initializer_list<Phase> phases);

} // namespace tinctor::test
