// The main of the benchmarks of widgets and pages: one application on the offscreen platform
// (unless QT_QPA_PLATFORM names another), the tree's language texts, then the benchmarks that the
// command line selects.
#pragma once

#include <functional>

namespace benchbase {

struct QtBenchSetup
{
    // Loads the tree's language texts before the benchmarks.
    bool languages = true;
    // Runs once the application exists: a style sheet, the program's own state.
    std::function<void()> prepare;
    // A mode of the program's own: a status (0 or more) ends the program with it, -1 runs the
    // benchmarks.
    std::function<int(int argc, char** argv)> mode;
    // Runs after the benchmarks: what the program releases.
    std::function<void()> cleanUp;
};

int RunQtBenchmarks(int argc, char** argv, const QtBenchSetup& setup = QtBenchSetup());

// Runs the GUI thread's events until done() answers true; false after limitMs.
bool WaitGui(const std::function<bool()>& done, int limitMs);

} // namespace benchbase
