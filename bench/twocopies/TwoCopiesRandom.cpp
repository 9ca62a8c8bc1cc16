// Two copies of the real program on one data folder, driven by random steps in both windows (typing after
// Ctrl+End, switching between the two categories, minimizing, moving a category up or down), with every
// typed word followed in the category files. Prints per run and in all: steps, words typed, words that
// reached the disk, words lost from it, and words that do not stand at the end of what was typed before.
#include "TwoCopies.h"

#include <QApplication>
#include <QRandomGenerator>
#include <cstdio>

namespace {

struct Figures {
    int steps = 0;
    int typed = 0;
    int accepted = 0;
    int lost = 0;
    int misplaced = 0;
};

// One run of steps from a fresh folder; the seed makes it repeatable.
bool run(quint32 seed, int steps, Figures& f)
{
    QString whyNot;
    const std::unique_ptr<e2e::XDisplay> display = e2e::XDisplay::privateWithWindowManager(&whyNot);
    if (!display) {
        std::fprintf(stderr, "no X server: %s\n", qPrintable(whyNot));
        return false;
    }
    e2e::TwoCopies copies(*display);
    if (!copies.start(&whyNot)) {
        std::fprintf(stderr, "%s\n", qPrintable(whyNot));
        return false;
    }
    QRandomGenerator random(seed);
    QStringList lostOnTheWay;
    for (int step = 0; step < steps; ++step) {
        e2e::TwoCopies::Copy& copy = random.bounded(2) == 0 ? copies.a : copies.b;
        const int roll = int(random.bounded(100));
        bool done = false;
        if (roll < 55) {
            done = copies.type(copy, copies.wordFor(copy, step));
            ++f.typed;
        } else if (roll < 70) {
            done = copies.show(copy, copy.button == 1 ? 2 : 1);
        } else if (roll < 80) {
            done = copies.minimizeAndRestore(copy);
        } else {
            // The two categories change places, so both stay on buttons 1 and 2.
            done = copies.move(copy, copy.button == 1);
        }
        if (!done) {
            std::fprintf(stderr, "step %d could not be sent\n", step);
            return false;
        }
        copies.noteWordsOnDisk();
        for (const QString& word : copies.lostWords())
            if (!lostOnTheWay.contains(word)) {
                lostOnTheWay << word;
                std::printf("  step %d: %s gone from the disk\n%s", step, qPrintable(word),
                    qPrintable(copies.whatTheFilesShow()));
            }
        ++f.steps;
    }
    if (!copies.closeBoth())
        std::fprintf(stderr, "a copy did not end normally\n");
    copies.noteWordsOnDisk();
    f.accepted += copies.wordsSeen();
    f.lost += int(copies.lostWords().size());
    f.misplaced += int(copies.wordsOutOfOrder().size());
    if (!copies.wordsOutOfOrder().isEmpty())
        std::printf("  not at the end of the text: %s\n", qPrintable(copies.wordsOutOfOrder().join(u' ')));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // for this program only: the copies it drives get the X server
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? args[1].toInt() : 5;
    const int steps = args.size() > 2 ? args[2].toInt() : 150;
    const quint32 firstSeed = args.size() > 3 ? args[3].toUInt() : 1;
    Figures all;
    for (int r = 0; r < runs; ++r) {
        Figures f;
        if (!run(firstSeed + quint32(r), steps, f))
            return 3;
        std::printf("run %d (seed %u): steps %d, words typed %d, reached the disk %d, lost %d, not at the end %d\n",
            r + 1, firstSeed + quint32(r), f.steps, f.typed, f.accepted, f.lost, f.misplaced);
        std::fflush(stdout);
        all.steps += f.steps;
        all.typed += f.typed;
        all.accepted += f.accepted;
        all.lost += f.lost;
        all.misplaced += f.misplaced;
    }
    std::printf("runs %d, steps %d, words typed %d, reached the disk %d, lost %d, not at the end %d\n", runs, all.steps,
        all.typed, all.accepted, all.lost, all.misplaced);
    return all.lost == 0 && all.misplaced == 0 ? 0 : 1;
}
