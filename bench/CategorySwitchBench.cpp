// Loading, switching and saving categories of 50 pages through the real main window, on a data folder
// made by the generator: two fields of about 2 KB of RTF a page (~360 KB a file), and ten times that.
// A switch is timed until the window has handled every event it posted (layouts, repaints).
#include "BenchApp.h"
#include "mainwindow/CVMainSRC.h"
#include "CategoryFolderGenerator.h"
#include "categories/CategoryStore.h"
#include "pages/PagesAndTabs.h"
#include "platform/Hourglass.h"
#include "platform/MessageBoxes.h"
#include "shell/CategoryBar.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// A started program on a data folder whose categories 1 and 2 of column 1 are generated.
struct ProgramOnGeneratedFolder {
    QTemporaryDir dir;
    platform::ScriptedMessageBoxes boxes;
    std::unique_ptr<TForm1> form;
    qint64 fileBytes = 0;

    explicit ProgramOnGeneratedFolder(int fieldRtfBytes)
    {
        platform::setWaitHook([](int) {});
        leave(start()); // the first start writes the data files
        for (int n = 1; n <= 2; ++n) {
            const QByteArray bytes = generateCategoryFile({50, fieldRtfBytes, n, {}, 1});
            QFile file(dir.filePath(QStringLiteral("01-0%1-Category.cvw").arg(n)));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            fileBytes = bytes.size();
        }
        form = start();
        form->categoryBar()->CategorySelected(1);
        settle();
    }
    ~ProgramOnGeneratedFolder()
    {
        leave(std::move(form));
        platform::setWaitHook({});
    }

    std::unique_ptr<TForm1> start()
    {
        TStartOptions options;
        options.dataPath = dir.path();
        options.terminate = [] {};
        auto started = std::make_unique<TForm1>(options);
        // The library's dialogs would wait for a user.
        started->libraryCalls.showWelcome = [] {};
        started->libraryCalls.showAbout = [](bool, uint64_t) {};
        if (started->tmrAnwendungsStart()->isActive()) {
            started->tmrAnwendungsStartOnTimer();
            if (started->tmrAnwendungStartOneSecond()->isActive())
                started->tmrAnwendungStartOneSecondTimer();
        }
        settle();
        return started;
    }
    static void leave(std::unique_ptr<TForm1> form)
    {
        form->ExitCorvellum(true);
        form.reset();
        settle();
    }
};

// One program at a time, made again when the field size changes.
ProgramOnGeneratedFolder& program(int fieldRtfBytes)
{
    benchApp();
    static std::unique_ptr<ProgramOnGeneratedFolder> current;
    static int currentBytes = 0;
    if (!current)
        atBenchEnd([] { current.reset(); });
    if (!current || currentBytes != fieldRtfBytes) {
        current.reset();
        current = std::make_unique<ProgramOnGeneratedFolder>(fieldRtfBytes);
        currentBytes = fieldRtfBytes;
    }
    return *current;
}

void fileCounters(benchmark::State& state, const ProgramOnGeneratedFolder& p)
{
    state.counters["file_kb"] = static_cast<double>(p.fileBytes) / 1024.0;
}

void BM_CategorySwitch(benchmark::State& state)
{
    ProgramOnGeneratedFolder& p = program(static_cast<int>(state.range(0)));
    int next = 2;
    for (auto _ : state) {
        p.form->categoryBar()->CategorySelected(next);
        settle();
        next = 3 - next;
    }
    benchmark::DoNotOptimize(p.form->pages()->numberOfPages());
    fileCounters(state, p);
}
BENCHMARK(BM_CategorySwitch)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CategoryLoad(benchmark::State& state)
{
    ProgramOnGeneratedFolder& p = program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        p.form->store()->LoadCategory();
        settle();
    }
    fileCounters(state, p);
}
BENCHMARK(BM_CategoryLoad)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A save of the shown category, as after an edit.
void BM_CategorySave(benchmark::State& state)
{
    ProgramOnGeneratedFolder& p = program(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        p.form->store()->categoryChanged = true;
        p.form->store()->SaveCategory();
    }
    fileCounters(state, p);
}
BENCHMARK(BM_CategorySave)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
