/*
 * Keeps one QApplication for every benchmark, made on the first call with a fixed program name and
 * the offscreen platform unless QT_QPA_PLATFORM is set. It also keeps a list of end routines that
 * runBenchEndRoutines calls in order and then clears.
 */
#include "BenchApp.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& endRoutines()
{
    static std::vector<std::function<void()>> routines;
    return routines;
}
} // namespace

QApplication& benchApp()
{
    // These are static because QApplication keeps references to argc and argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "cvbench";
    static char* argv[] = {name, nullptr};
    if (!qApp) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
    return *static_cast<QApplication*>(qApp);
}

void atBenchEnd(std::function<void()> routine)
{
    endRoutines().push_back(std::move(routine));
}

void runBenchEndRoutines()
{
    for (auto& routine : endRoutines())
        routine();
    endRoutines().clear();
}
