// Kills the real program at random moments of its saves and of its category changes, and at chosen file
// calls of those changes, under file faults and beside a second copy, and checks every start after it. The
// program runs on an X server of its own with the six categories of StressCategories.h: four in column 1
// (three of about 1.3 MB and a small "Spare"), and a pair across the edge of column 1 ("Nord" at its button
// 20, "Sued" at button 1 of column 2), each with a marker word of its own at the start of its notes.
//
// Each round starts the program with a random mix of file faults (FaultMix.h), types a new word into the
// shown category, then does one of: switching the category, minimizing, leaving, moving the shown category
// with Ctrl+Alt+Up/Down or with its menu's Move Up/Down (within column 1, or across its edge), renaming it,
// changing its colour, or deleting "Spare" (the question answered Yes); and kills the program with SIGKILL
// some milliseconds later, for a change of the column once its lock shows. Three of four changes of the
// column are killed instead at a chosen call (strace on the window's thread): the rename that puts a lock
// note in place, or the chmod that sets or gives back the lock of a column or category file, aimed by the
// calls the same change made when it last ran to its end. In one round of four a second copy runs on the
// folder from another login: before the change or after the kill it types into a category of its own or
// opens its rename line (which holds the column's lock); the killed copy is started again beside it, then
// both leave, and the checks hold after that too.
//
// The words typed before a run's last completed save are the words a category file has been seen holding:
// after every start each must still be in the file of the category it was typed into, wherever that
// category has moved, and each name must stand beside its own notes. After each kill the next start types
// into every category the killed change worked on and changes the column (its own change, or a move
// first): none of them may meet the question of a lock left stuck. A start that says an interrupted move
// could not be settled yet is allowed that (its names and locks stay as they stand), but a later start must
// settle it. Every round prints a line with its change, its faults and how it was killed.
// Not run by CI; see bench/save-stress.sh.
//
//   cv_save_stress [kills] [minutes]     (defaults 300 kills, at most 300 minutes;
//                                         CV_STRESS_VERBOSE=1: the calls learned; each round's boxes and
//                                         the folder after its kill and at its end go to stderr)
#include "BoxKinds.h"
#include "CategoryFolderGenerator.h"
#include "FaultMix.h"
#include "FileCallTrace.h"
#include "LockNotes.h"
#include "ProgramCopy.h"
#include "SecondCopy.h"
#include "StressCategories.h"
#include "StressFigures.h"
#include "TypingSession.h"
#include "XDisplay.h"

#include "shell/CategoryPlaces.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <array>
#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;
using namespace stress;

// The category file without its line breaks, which the RTF of a field may put anywhere in a word.
QByteArray textOf(const QString& path)
{
    QByteArray bytes = bytesOf(path);
    bytes.replace("\r\n", "");
    return bytes;
}

// Where a word counted lost may still stand in pieces (typed into at a caret inside it) or not at all: the
// text around the longest start of it in bytes.
QString piecesOf(const QByteArray& bytes, const QString& word)
{
    for (qsizetype length = word.size() - 1; length >= 3; --length) {
        const qsizetype at = bytes.indexOf(word.left(length).toLatin1());
        if (at >= 0) {
            const QByteArray around = bytes.mid(std::max<qsizetype>(0, at - 30), length + 60);
            return QStringLiteral("; \"%1\" stands in: %2").arg(word.left(length), QString::fromLatin1(around));
        }
    }
    return QStringLiteral("; no start of it stands in the file");
}

// The data files of a folder (not the program, not the skins), into to, which is made anew.
void copyDataFiles(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QDir().mkpath(to);
    const QStringList patterns{QStringLiteral("*.cvw"), QStringLiteral("*.xml"), QStringLiteral("*.tmp")};
    for (const QString& name : QDir(from).entryList(patterns, QDir::Files))
        QFile::copy(from + u'/' + name, to + u'/' + name);
}

QStringList keysOf(const QString& word)
{
    QStringList keys;
    for (const QChar c : word)
        keys << QString(c);
    return keys;
}

int randomBelow(int n)
{
    return int(QRandomGenerator::global()->bounded(n));
}

// Whether the process has ended; QProcess learns it only while it waits.
bool ended(QProcess* process)
{
    return process->state() == QProcess::NotRunning || process->waitForFinished(1);
}

QStringList boxLines(const QString& record)
{
    return QString::fromUtf8(bytesOf(record)).split(u'\n', Qt::SkipEmptyParts);
}

bool anyWaits(const QStringList& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return saysAMoveWaits(l); });
}

struct Word {
    QString text;
    bool saved = false; // seen in its category's file
    bool lost = false;  // counted lost already
};

// What a start after a kill tries, so that a lock the killed copy left stuck shows. What one start could not
// try (another group's categories, or a start whose move had to wait) is tried by the next.
struct Probe {
    std::vector<int> ids; // the categories the killed change worked on: each is typed into
    int columns = 0;      // bit (1 << group): the column of that group is changed too
    QString kill;         // how the kill came, for the report of a lock left stuck

    bool empty() const { return ids.empty() && columns == 0; }
    void add(const Probe& other)
    {
        for (const int id : other.ids)
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        columns |= other.columns;
        if (!other.kill.isEmpty())
            kill += (kill.isEmpty() ? QString() : QStringLiteral("; ")) + other.kill;
    }
};

// What the second copy does in a round.
enum class SecondAct { TYPE, HOLD_COLUMN };

// How the boxes of one record are read.
struct BoxContext {
    int besideFrom = INT_MAX;    // the first line shown while the second copy ran
    bool ofSecond = false;       // the second copy's own record
    int afterKillFrom = INT_MAX; // of the second copy's: the first line shown after the first copy's kill
};

class Stress {
public:
    Stress(e2e::XDisplay& display, e2e::ProgramCopy& copy)
        : display_(display)
        , copy_(copy)
        , second_(display, copy)
    {
        folder_ = copy.folder() + u'/';
        notes_ = copy.stateDir() + QStringLiteral("/corvellum/locks");
        placedKills_ = e2e::toolInstalled(QStringLiteral("strace"));
        if (!placedKills_)
            std::fprintf(stderr, "strace is not installed: every kill comes at a random moment\n");
    }

    bool prepare()
    {
        // A first start writes the data files; then the six categories take their places and every other
        // button of columns 1 and 2 is empty.
        QProcess* cv = copy_.start();
        const QString window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
        if (window.isEmpty() || !copy_.waitForStarted() || copy_.close(cv, window) != 0)
            return false;
        for (int id = 0; id < kCategories; ++id) {
            const QString marker = QString::fromLatin1(kMarkers[size_t(id)]);
            const TGeneratedCategory generated = id == kSpare ? TGeneratedCategory{2, 300, id + 1, marker, 1}
                : id == 5                                     ? TGeneratedCategory{12, 4000, id + 1, marker, 1}
                                                              : TGeneratedCategory{50, 13000, id + 1, marker, 1};
            generated_[id] = generateCategoryFile(generated);
            if (!writeCategory(kSlots[size_t(id)], id))
                return false;
        }
        for (int c = 1; c <= 2; ++c) {
            TColumn column = loadColumn(columnPath(c));
            for (int b = 1; b <= CATEGORIES_PER_COLUMN; ++b) {
                const int slot = (c - 1) * CATEGORIES_PER_COLUMN + b;
                const int index = slotIndex(slot);
                column.columnCategories[size_t(b - 1)] = TCategory{index >= 0 ? kNames[size_t(index)] : QString()};
                if (index < 0)
                    QFile::remove(pathOf(slot));
            }
            if (saveColumn(column, columnPath(c), true) != 0)
                return false;
        }
        // The buttons of no name are hidden, so that Ctrl+Up and Ctrl+Down step from one of the six to the next.
        TUser user = loadUser(folder_ + "User.xml", folder_);
        user.userCategoriesAutoHide = true;
        return saveUser(user, folder_ + "User.xml", true) == RESULT_LOADSAVEOKAY && showSlot(1);
    }

    Figures run(int kills, qint64 deadlineMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (figures_.kills < kills && clock.elapsed() < deadlineMs)
            round();
        // The starts after the last kill, without faults: each is checked, and every move still waiting must
        // be settled by them.
        for (int last = 0; last < 3; ++last) {
            const QString boxes = copy_.runtimeDir() + QStringLiteral("/boxes-last-%1.txt").arg(last);
            const Probe before = probe_;
            probedKill_ = probe_.kill;
            showFirstProbed();
            QProcess* cv = nullptr;
            const QString window = startCopy(boxes, {}, cv);
            bool waiting = false;
            if (!window.isEmpty()) {
                waiting = checkAfterStart(boxes);
                typeInto(window, cv, shownSlot(), boxes);
                probeAfterKill(window, cv, shownSlot(), boxes, 0);
                copy_.close(cv, window);
                noteSavedWords();
                checkFiles(waiting, 0);
            }
            countBoxes(boxes, {});
            probe_ = waiting ? before : Probe{};
            if (!waiting)
                break;
        }
        figures_.elapsedMs = clock.elapsed();
        figures_.waitsLeftAtEnd = int(moveRecords().size());
        if (figures_.waitsLeftAtEnd)
            std::printf("at the end the moves %s still wait\n", qPrintable(moveRecords().join(u' ')));
        return figures_;
    }

private:
    // ---- a round

    void round()
    {
        ++figures_.rounds;
        probedKill_ = probe_.kill;
        // The folder as the last two starts found it, kept beside a word counted lost.
        QDir(copy_.runtimeDir()).rename(QStringLiteral("folder-before"), QStringLiteral("folder-before-last"));
        copyDataFiles(folder_, copy_.runtimeDir() + QStringLiteral("/folder-before"));
        // The round's change works on one of the six at random, or, in half of the rounds after a kill, on the
        // last category the killed change worked on. A kill leaves User.xml as the last leaving wrote it: the
        // start shows the first category the killed change worked on, or the one of the change.
        findIdentities();
        int changed = kSlots[size_t(randomBelow(kCategories))];
        if (!probe_.ids.empty() && slotOf(probe_.ids.back()) && randomBelow(2) == 0)
            changed = slotOf(probe_.ids.back());
        const int firstProbed = probe_.ids.empty() ? 0 : slotOf(probe_.ids.front());
        showSlot(firstProbed ? firstProbed : changed);
        int shown = shownSlot();
        const Place place = groupOf(changed) ? ACROSS_EDGE : IN_COLUMN;
        // Moves are drawn more often than the rest: they are the longest changes of the folder. The change is
        // drawn before the start so that its faults can aim at its files.
        const Action drawn[] = {SWITCH, MINIMIZE, LEAVE, KEY_MOVE, KEY_MOVE, KEY_MOVE, MENU_MOVE, MENU_MOVE, MENU_MOVE,
            RENAME, COLOUR, DELETE};
        Action action = drawn[randomBelow(int(std::size(drawn)))];
        const int aside = neighbourSlot(changed, true) ? neighbourSlot(changed, true) : neighbourSlot(changed, false);
        const FaultMix faults = drawFaults({categoryFileName(changed), categoryFileName(aside),
            columnFileName(place == ACROSS_EDGE && randomBelow(2) ? 2 : 1)});
        const bool twoCopies = randomBelow(4) == 0;

        const QString boxes = copy_.runtimeDir() + QStringLiteral("/boxes-%1.txt").arg(figures_.rounds);
        QProcess* cv = nullptr;
        const QString window = startCopy(boxes, faults.setting, cv);
        for (const QString& kind : faults.kinds())
            ++figures_.byFault[kind].rounds;
        if (window.isEmpty()) {
            ++figures_.startsFailed;
            std::printf("round %d: the program did not start (faults %s): %s\n", figures_.rounds,
                qPrintable(faults.setting), bytesOf(boxes).constData());
            countBoxes(boxes, {});
            return;
        }
        const bool waitAtStart = checkAfterStart(boxes);
        const std::optional<e2e::WindowLayout> placed = e2e::windowLayoutOf(display_, window, folder_);

        // A word into the shown category and, after a kill, into every other category the killed change
        // worked on, and its columns changed; then a word into the category of the change, and a save or a change
        // of it that the kill may interrupt.
        QString typed = typeInto(window, cv, shown, boxes);
        const int bit = 1 << groupOf(changed);
        shown = probeAfterKill(window, cv, shown, boxes, action >= KEY_MOVE ? bit : 0);
        if (shown != changed) {
            shown = walkTo(window, shown, changed);
            typed += u' ' + typeInto(window, cv, shown, boxes);
        }
        // A move that waits keeps its locks: the next start tries them all again.
        const Probe left = waitAtStart ? probe_ : Probe{};

        findIdentities();
        const int id = identityAt(shown);
        const int spareAt = slotOf(kSpare);
        if ((action == MENU_MOVE || action == COLOUR || action == RENAME || action == DELETE) && !placed)
            action = KEY_MOVE;
        if (action == DELETE && (spareAt < 1 || place == ACROSS_EDGE))
            action = MENU_MOVE;
        const bool down
            = place == ACROSS_EDGE ? shown == kSlots[4] : shown == 1 || (shown < kSlots[3] && randomBelow(2) == 0);
        const int target = neighbourSlot(shown, action == SWITCH ? neighbourSlot(shown, true) != 0 : down);
        Probe next;
        const int other = action == KEY_MOVE || action == MENU_MOVE || action == SWITCH ? identityAt(target)
            : action == DELETE                                                          ? kSpare
                                                                                        : -1;
        for (const int worked : {id, other})
            if (worked >= 0 && (next.ids.empty() || next.ids.front() != worked))
                next.ids.push_back(worked);
        next.columns = action >= KEY_MOVE ? bit : 0;

        // The second copy shows a category of column 1 that the change does not work on.
        std::optional<SecondAct> act;
        bool actAfterKill = false;
        int besideFrom = INT_MAX, secondId = 0, secondXSlot = 0;
        const QString secondBoxes = copy_.runtimeDir() + QStringLiteral("/boxes-%1-second.txt").arg(figures_.rounds);
        if (twoCopies) {
            ++figures_.twoCopyRounds;
            std::vector<int> free;
            for (int i = 0; i < kSpare + 1; ++i)
                if (i != id && i != other && slotOf(i))
                    free.push_back(i);
            secondId = free.empty() ? 0 : free[size_t(randomBelow(int(free.size())))];
            secondXSlot = free.empty() ? 0 : slotOf(secondId);
            showSlot(secondXSlot ? secondXSlot : shown);
            besideFrom = int(boxLines(boxes).size());
            if (secondXSlot && second_.start(secondBoxes)) {
                act = randomBelow(2) ? SecondAct::TYPE : SecondAct::HOLD_COLUMN;
                actAfterKill = randomBelow(3) != 0;
                if (!actAfterKill)
                    secondActs(*act, secondXSlot);
            } else {
                ++figures_.secondNotStarted;
                besideFrom = INT_MAX;
                std::printf("round %d: the second copy did not start\n", figures_.rounds);
            }
        }

        // Three of four changes of the column are killed at a chosen call: a note's write or a lock's chmod.
        std::optional<stress::FileCallTrace> trace;
        std::optional<stress::CallAim> aim;
        const int learnedAs = int(action) * PLACES + int(place);
        if (placedKills_ && action >= KEY_MOVE && randomBelow(4) != 0) {
            trace.emplace(copy_.runtimeDir() + QStringLiteral("/calls.txt"));
            aim = aimFor(learnedAs);
            if (!trace->attach(cv->processId(), aim))
                trace.reset();
        }
        const int boxesBefore = int(boxLines(boxes).size());
        const QString chord = down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up");
        const auto popupOn = [&](int slot) {
            const QPoint at = e2e::categoryButtonCentre(*placed, buttonOf(slot), slot == shown);
            // The second copy's window lies over this one where it was mapped later.
            return e2e::runTool(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), window}, display_.name())
                && e2e::runTool(QStringLiteral("xdotool"),
                    {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                        QStringLiteral("click"), QStringLiteral("3")},
                    display_.name())
                && !display_.waitForPopup(cv->processId(), window, 10000).isEmpty();
        };
        const auto menuKeys = [&](const QStringList& keys) {
            return e2e::runTool(QStringLiteral("xdotool"),
                QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} + keys,
                display_.name())
                .has_value();
        };
        const char* colours = "nrbyopa";
        switch (action) {
        case SWITCH:
            display_.focusAndType(window, {target > shown ? QStringLiteral("ctrl+Down") : QStringLiteral("ctrl+Up")});
            break;
        case MINIMIZE: display_.focusAndType(window, {QStringLiteral("F12")}); break;
        case LEAVE: display_.focusAndType(window, {QStringLiteral("alt+F4")}); break;
        case KEY_MOVE: display_.focusAndType(window, {chord}); break;
        case MENU_MOVE:
            if (popupOn(shown))
                menuKeys({down ? QStringLiteral("w") : QStringLiteral("u")});
            break;
        case RENAME:
            if (popupOn(shown) && menuKeys({QStringLiteral("r")}) && id >= 0)
                display_.focusAndType(window,
                    keysOf(kNames[size_t(id)] + QString::number(figures_.rounds)) << QStringLiteral("Return"));
            break;
        case COLOUR:
            if (popupOn(shown))
                menuKeys({QStringLiteral("c"), QString(QLatin1Char(colours[randomBelow(7)]))});
            break;
        case DELETE:
            // "&Delete" shares its letter with "&Design": the letter only chooses it.
            if (popupOn(spareAt))
                menuKeys({QStringLiteral("d"), QStringLiteral("Return")});
            break;
        case ACTIONS: break;
        }
        KillRow& row = figures_.killRows[size_t(action)][size_t(place)];
        QString how = QStringLiteral("at a random moment");
        const qint64 pid = cv->processId();
        if (trace) {
            // The chosen call kills the program. A change that ends before it (none was chosen, or it made
            // fewer such calls this time) teaches its calls for the next aim, and is killed after it.
            bool locked = false;
            e2e::waitUntil(
                [&] {
                    if (ended(cv))
                        return true;
                    locked = locked || columnsLockedBy(pid);
                    const QStringList added = boxLines(boxes).mid(boxesBefore);
                    const bool refused
                        = std::any_of(added.begin(), added.end(), [](const QString& l) { return stuckKind(l); });
                    return refused || (locked && !columnsLockedBy(pid) && moveRecords().isEmpty());
                },
                30000, 5);
            const bool aimed = ended(cv);
            trace->detach();
            const QStringList calls = trace->calls();
            if (aimed && !calls.isEmpty() && calls.last().endsWith(u'?')) {
                how = QStringLiteral("at ") + calls.last();
                switch (stress::kindOfCall(calls.last())) {
                case CallKind::NOTE_WRITE: ++row.noteWrite; break;
                case CallKind::LOCK_CHMOD: ++row.lockChmod; break;
                case CallKind::OTHER: ++row.otherCall; break;
                }
            } else if (!aimed) {
                ++row.afterChange;
                how = QStringLiteral("after the change");
                // Learned from a trace of every call of a change that took its lock (not one refused).
                const bool tookLock = std::any_of(calls.begin(), calls.end(),
                    [](const QString& call) { return stress::kindOfCall(call) == CallKind::NOTE_WRITE; });
                if ((!aim || aim->paths.isEmpty()) && tookLock) {
                    learned_[learnedAs] = calls;
                    how += QStringLiteral(", its %1 calls learned").arg(calls.size());
                    if (qEnvironmentVariableIsSet("CV_STRESS_VERBOSE"))
                        std::fprintf(stderr, "round %d: the calls of a %s:\n  %s\n", figures_.rounds,
                            kActionNames[action], qPrintable(calls.join(QStringLiteral("\n  "))));
                }
            }
        } else if (action >= KEY_MOVE) {
            // Into the change of the column: once its lock shows, within the next few tens of milliseconds
            // (a move), or up to a tenth of a second (a rename, a colour, a delete with its question).
            e2e::waitUntil(
                [&] { return ended(cv) || columnsLockedBy(pid) || int(boxLines(boxes).size()) > boxesBefore; }, 3000,
                1);
            QThread::msleep(randomBelow(action == KEY_MOVE || action == MENU_MOVE ? 30 : 100));
        } else if (randomBelow(2) == 0) {
            QThread::msleep(randomBelow(600));
        } else {
            // Into the save itself: once its temporary file shows, within the next few milliseconds.
            e2e::waitUntil([&] { return !temporaryFiles().isEmpty(); }, 1000, 1);
            QThread::msleep(randomBelow(15));
        }
        bool killed = ended(cv) && cv->exitStatus() == QProcess::CrashExit;
        if (!ended(cv)) {
            cv->kill();
            cv->waitForFinished();
            killed = true;
        }
        if (killed) {
            const bool inMove = (action == KEY_MOVE || action == MENU_MOVE) && columnsLockedBy(pid);
            ++figures_.kills;
            ++row.all;
            figures_.killsWhileSaving += temporaryFiles().isEmpty() ? 0 : 1;
            figures_.killsInMoves += inMove ? 1 : 0;
            for (const QString& kind : faults.kinds()) {
                ++figures_.byFault[kind].kills;
                figures_.byFault[kind].killsInMoves += inMove ? 1 : 0;
            }
        }
        noteSavedWords();
        const QString stateAfterKill = folderState();
        next.kill = QStringLiteral("round %1, %2 %3").arg(figures_.rounds).arg(kActionNames[action], how);
        const Probe probed = probe_;
        probe_ = killed ? next : Probe{};
        probe_.add(left);

        QString secondDid;
        if (act) {
            const int secondBoxesAtKill = int(boxLines(secondBoxes).size());
            if (actAfterKill) {
                secondActs(*act, secondXSlot);
                ++figures_.secondActsAfterKill;
            }
            secondDid = QStringLiteral("; second copy %1 %2 %3")
                            .arg(*act == SecondAct::TYPE ? QStringLiteral("typed into")
                                    : holdingColumn_     ? QStringLiteral("held the column of")
                                                         : QStringLiteral("was refused the column of"),
                                kNames[size_t(secondId)],
                                actAfterKill ? QStringLiteral("after the kill") : QStringLiteral("before the change"));
            besideTheSecondCopy(*act, secondXSlot);
            countBoxes(secondBoxes, {INT_MAX, true, secondBoxesAtKill});
        }
        const int failures = countBoxes(boxes, {besideFrom, false, INT_MAX});
        for (const QString& kind : faults.kinds()) {
            figures_.byFault[kind].failureBoxes += failures;
            figures_.byFault[kind].waits += waitAtStart ? 1 : 0;
        }

        const int subject = action == DELETE ? kSpare : id;
        std::printf("round %d: %s%s of %s at %s, typed %s%s; faults: %s; %s%s\n", figures_.rounds, kActionNames[action],
            place == ACROSS_EDGE ? " across the edge" : "",
            qPrintable(subject >= 0 ? kNames[size_t(subject)] : QStringLiteral("-")),
            qPrintable(categoryFileName(action == DELETE ? spareAt : shown)), qPrintable(typed),
            probed.empty() ? "" : qPrintable(QStringLiteral(" and probed ") + probed.kill),
            qPrintable(faults.setting.isEmpty() ? QStringLiteral("none") : faults.setting),
            qPrintable(killed ? QStringLiteral("killed ") + how : QStringLiteral("ended by itself")),
            qPrintable(secondDid));
        std::fflush(stdout);
        // The details on stderr, for the sequence of a fault found.
        std::fprintf(stderr, "round %d: after the kill: %s\n", figures_.rounds, qPrintable(stateAfterKill));
        for (const QString& record : {boxes, secondBoxes, besideBoxes()})
            for (const QString& line : boxLines(record))
                std::fprintf(stderr, "  %s: %s\n", qPrintable(QFileInfo(record).baseName()),
                    qPrintable(line.left(300)));
        std::fprintf(stderr, "  at the end: %s\n", qPrintable(folderState()));
        keepTheSpare();
    }

    // Starts the program with its boxes recorded and answered Yes; the window once the start has finished,
    // or empty (the process killed).
    QString startCopy(const QString& boxes, const QString& faults, QProcess*& cv)
    {
        ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
        ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes,Yes,Yes,Yes,Yes"));
        std::optional<ScopedEnvironment> fault;
        if (!faults.isEmpty())
            fault.emplace("CV_FILE_FAULTS", faults);
        cv = copy_.start();
        const QString window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
        if (window.isEmpty() || !copy_.waitForStarted()) {
            std::fprintf(stderr, "round %d: the program did not start (%s)\n", figures_.rounds,
                qPrintable(copy_.whatRuns(cv)));
            cv->kill();
            cv->waitForFinished();
            return {};
        }
        ++figures_.starts;
        return window;
    }

    // ---- the second copy

    void secondActs(SecondAct act, int slot)
    {
        const int boxesBefore = int(boxLines(second_.boxes()).size());
        const auto refusedOrLocked = [&](const QString& path) {
            e2e::waitUntil(
                [&] {
                    return !second_.running() || lockedBy(notes_, path, second_.pid())
                        || int(boxLines(second_.boxes()).size()) > boxesBefore;
                },
                10000, 20);
        };
        if (act == SecondAct::TYPE) {
            const QString typed = QStringLiteral("zq%1zq").arg(++word_);
            second_.type(keysOf(typed) << QStringLiteral("space"));
            refusedOrLocked(pathOf(slot));
            if (identityAt(slot) >= 0)
                words_[identityAt(slot)].push_back({typed});
            ++figures_.secondTyped;
        } else {
            second_.openRenameLine(buttonOf(slot));
            refusedOrLocked(columnPath(columnOf(slot)));
            holdingColumn_ = lockedBy(notes_, columnPath(columnOf(slot)), second_.pid());
            ++(holdingColumn_ ? figures_.secondHeldColumn : figures_.secondNotHeld);
        }
    }

    // The killed copy starts again while the second copy runs, and leaves; then the second copy ends its rename
    // line and leaves too. The files are checked after each.
    void besideTheSecondCopy(SecondAct act, int slot)
    {
        const QString boxes = besideBoxes();
        showFirstProbed();
        QProcess* cv = nullptr;
        const QString window = startCopy(boxes, {}, cv);
        if (!window.isEmpty()) {
            ++figures_.startsBesideSecond;
            const bool waiting = checkAfterStart(boxes, second_.pid());
            if (copy_.close(cv, window) != 0)
                std::printf("round %d: the copy started beside the second did not leave normally\n", figures_.rounds);
            noteSavedWords();
            checkFiles(waiting, second_.pid());
        }
        countBoxes(boxes, {0, false, INT_MAX});
        if (act == SecondAct::HOLD_COLUMN && holdingColumn_) {
            const int id = identityAt(slot);
            second_.type(keysOf(kNames[size_t(std::max(id, 0))] + QStringLiteral("b%1").arg(figures_.rounds))
                << QStringLiteral("Return"));
            e2e::waitUntil([&] { return !lockedBy(notes_, columnPath(columnOf(slot)), second_.pid()); }, 10000, 20);
        }
        holdingColumn_ = false;
        if (second_.leave() != 0)
            std::printf("round %d: the second copy did not leave normally\n", figures_.rounds);
        noteSavedWords();
        checkFiles(pendingWait_, 0);
    }

    QString besideBoxes() const
    {
        return copy_.runtimeDir() + QStringLiteral("/boxes-%1-beside.txt").arg(figures_.rounds);
    }

    // ---- what a start after a kill tries

    void showFirstProbed()
    {
        findIdentities();
        const int probed = probe_.ids.empty() ? 0 : slotOf(probe_.ids.front());
        showSlot(probed ? probed : kSlots[size_t(randomBelow(kCategories))]);
    }

    // After a kill: a word into each other category the killed change worked on, and a move in each group
    // whose column it changed, but for those in skip (bits 1 << group), which the round's own change changes.
    // Returns the slot shown at the end.
    int probeAfterKill(const QString& window, QProcess* cv, int shown, const QString& boxes, int skip)
    {
        for (size_t i = 1; i < probe_.ids.size(); ++i) {
            findIdentities();
            const int slot = slotOf(probe_.ids[i]);
            if (!slot || slot == shown || ended(cv))
                continue;
            shown = walkTo(window, shown, slot);
            typeInto(window, cv, shown, boxes);
        }
        for (int group = 0; group < PLACES; ++group) {
            if (!(probe_.columns & (1 << group)) || ended(cv))
                continue;
            if (skip & (1 << group)) {
                ++figures_.columnsTried;
                continue;
            }
            if (groupOf(shown) != group)
                shown = walkTo(window, shown, group ? kSlots[4] : kSlots[0]);
            shown = tryColumn(window, cv, shown, boxes);
        }
        return shown;
    }

    // Ctrl+Down or Ctrl+Up until slot is shown: the buttons of no name between the six are hidden.
    int walkTo(const QString& window, int shown, int slot)
    {
        while (shown != slot) {
            const bool down = slotIndex(shown) < slotIndex(slot);
            display_.focusAndType(window, {down ? QStringLiteral("ctrl+Down") : QStringLiteral("ctrl+Up")});
            shown = kSlots[size_t(slotIndex(shown) + (down ? 1 : -1))];
        }
        return shown;
    }

    // Types a new word into the shown slot and waits until its lock is this copy's or a box came.
    QString typeInto(const QString& window, QProcess* cv, int slot, const QString& boxes)
    {
        findIdentities();
        const int id = identityAt(slot);
        const QString typed = QStringLiteral("zq%1zq").arg(++word_);
        const int boxesBefore = int(boxLines(boxes).size());
        display_.focusAndType(window, keysOf(typed) << QStringLiteral("space"));
        const qint64 pid = cv->processId();
        e2e::waitUntil(
            [&] {
                return ended(cv) || lockedBy(notes_, pathOf(slot), pid) || int(boxLines(boxes).size()) > boxesBefore;
            },
            10000, 20);
        if (id >= 0)
            words_[id].push_back({typed});
        figures_.categoriesTried += probe_.ids.empty() ? 0 : 1;
        return typed;
    }

    // After a kill in a change of the column, when this round's own change is not one: a key move of the
    // shown category within its group, waited for to its end. Returns the slot shown at the end.
    int tryColumn(const QString& window, QProcess* cv, int shown, const QString& boxes)
    {
        const bool down = neighbourSlot(shown, true) != 0;
        const int target = neighbourSlot(shown, down);
        const QString name = nameAt(shown);
        const int boxesBefore = int(boxLines(boxes).size());
        const qint64 pid = cv->processId();
        ++figures_.columnsTried;
        display_.focusAndType(window, {down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up")});
        const bool moved = e2e::waitUntil(
            [&] {
                if (ended(cv) || int(boxLines(boxes).size()) > boxesBefore)
                    return true;
                return !columnsLockedBy(pid) && moveRecords().isEmpty() && nameAt(shown) != name;
            },
            30000, 10);
        noteSavedWords();
        return moved && nameAt(shown) != name ? target : shown;
    }

    // ---- the folder

    QString pathOf(int slot) const { return folder_ + categoryFileName(slot); }
    QString columnPath(int column) const { return folder_ + columnFileName(column); }
    QString nameAt(int slot) const
    {
        return loadColumn(columnPath(columnOf(slot))).columnCategories[size_t(buttonOf(slot) - 1)].categoryName;
    }

    bool writeCategory(int slot, int id)
    {
        QFile file(pathOf(slot));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(generated_[id]) == generated_[id].size();
    }

    // Each slot's name, the notes it holds and whether it is locked; the third names and records of moves with
    // the notes they hold; the other temporary files.
    QString folderState()
    {
        findIdentities();
        QStringList parts;
        const auto notesIn = [&](const QString& path) {
            const QByteArray bytes = textOf(path);
            for (int id = 0; id < kCategories; ++id)
                if (bytes.contains(kMarkers[size_t(id)]))
                    return kNames[size_t(id)];
            return QStringLiteral("-");
        };
        for (const int slot : kSlots)
            parts << QStringLiteral("%1 \"%2\"/%3%4")
                         .arg(categoryFileName(slot).left(5), nameAt(slot), notesIn(pathOf(slot)),
                             platform::isReadOnly(pathOf(slot)) ? QStringLiteral(" (locked)") : QString());
        for (int c = 1; c <= 2; ++c)
            if (platform::isReadOnly(columnPath(c)))
                parts << columnFileName(c) + QStringLiteral(" locked");
        for (const QString& name : temporaryFiles())
            parts << (name.startsWith(u"Rename_") ? name.left(12) + QStringLiteral("… holds ") + notesIn(folder_ + name)
                                                  : name.left(20) + QStringLiteral("…"));
        return parts.join(QStringLiteral(", "));
    }

    bool columnsLockedBy(qint64 pid) const
    {
        for (int c = 1; c <= COLUMN_COUNT; ++c)
            if (lockedBy(notes_, columnPath(c), pid))
                return true;
        return false;
    }
    QStringList temporaryFiles() const { return QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files); }
    QStringList moveRecords() const { return QDir(folder_).entryList({QStringLiteral("CategoryMove_*")}, QDir::Files); }

    int shownSlot() const
    {
        const TUser user = loadUser(folder_ + "User.xml", folder_);
        const int column = user.userSelectedColumn;
        const TColumnPosition& position = column == 2 ? user.userColumn2
            : column == 3                             ? user.userColumn3
                                                      : user.userColumn1;
        const int slot = (column - 1) * CATEGORIES_PER_COLUMN + position.columnLastSelectedCategory;
        return slotIndex(slot) >= 0 ? slot : 1;
    }
    bool showSlot(int slot)
    {
        TUser user = loadUser(folder_ + "User.xml", folder_);
        user.userSelectedColumn = uint8_t(columnOf(slot));
        TColumnPosition& position = columnOf(slot) == 2 ? user.userColumn2 : user.userColumn1;
        position.columnLastSelectedCategory = uint8_t(buttonOf(slot));
        return saveUser(user, folder_ + "User.xml", true) == RESULT_LOADSAVEOKAY;
    }
    // Which identity's notes each slot holds now (-1: none of them), by the marker words.
    void findIdentities()
    {
        for (const int slot : kSlots) {
            const QByteArray bytes = textOf(pathOf(slot));
            int& at = identityAt_[size_t(slotIndex(slot))];
            at = -1;
            for (int id = 0; id < kCategories; ++id)
                if (bytes.contains(kMarkers[size_t(id)]))
                    at = id;
        }
    }
    int identityAt(int slot) const { return slotIndex(slot) < 0 ? -1 : identityAt_[size_t(slotIndex(slot))]; }
    int slotOf(int id) const
    {
        for (const int slot : kSlots)
            if (identityAt(slot) == id)
                return slot;
        return 0;
    }

    void noteSavedWords()
    {
        findIdentities();
        for (int id = 0; id < kCategories; ++id) {
            const int slot = slotOf(id);
            const QByteArray bytes = slot ? textOf(pathOf(slot)) : QByteArray();
            for (Word& w : words_[id])
                w.saved = w.saved || bytes.contains(w.text.toLatin1());
        }
    }

    // ---- the checks

    // After a start: whether it said that a move could not be settled yet, with the files checked. otherPid:
    // the second copy, whose locks are its own.
    bool checkAfterStart(const QString& boxes, qint64 otherPid = 0)
    {
        const QStringList lines = boxLines(boxes);
        for (const QString& line : lines) {
            // A copy the start keeps and names to the user is theirs now, not a leftover.
            if (line.contains(u"and have been kept")) {
                const QString list = line.section(QStringLiteral("no longer need them:"), 1);
                for (const QString& name : list.split(QStringLiteral("\\n"), Qt::SkipEmptyParts))
                    keptAndNamed_.insert(name.trimmed());
            }
        }
        const bool waiting = anyWaits(lines);
        if (waiting) {
            ++figures_.waitsShown;
            pendingWait_ = true;
        } else if (pendingWait_ && moveRecords().isEmpty()) {
            ++figures_.waitsSettled;
            pendingWait_ = false;
        }
        checkFiles(waiting, otherPid);
        return waiting;
    }

    // Words, names and leftovers. While a move waits (waiting), its names and files may stand crossed and a
    // third name may hold a category's notes: only the words are checked then. While the second copy runs
    // (otherPid), the names wait until it has left: it may hold them locked, and they are not put right under it.
    void checkFiles(bool waiting, qint64 otherPid)
    {
        const bool names = !waiting && otherPid == 0;
        noteSavedWords(); // a copy put in place at the start counts as saved from now on
        for (const QFileInfo& leftover : QDir(folder_).entryInfoList({QStringLiteral("*.tmp")}, QDir::Files)) {
            if (waiting || seenLeftovers_.contains(leftover.fileName()))
                continue;
            seenLeftovers_.insert(leftover.fileName());
            const QString name = leftover.fileName();
            if (keptAndNamed_.contains(name)) {
                ++figures_.keptAndNamed;
                std::printf("round %d: %s (%lld bytes) is kept and named to the user\n", figures_.rounds,
                    qPrintable(name), static_cast<long long>(leftover.size()));
                continue;
            }
            (name.startsWith(u"Rename_")                ? figures_.renameLeftovers
                    : name.startsWith(u"CategoryMove_") ? figures_.recordLeftovers
                                                        : figures_.otherLeftovers)
                += 1;
            std::printf("round %d: %s (%lld bytes) is left\n", figures_.rounds, qPrintable(name),
                static_cast<long long>(leftover.size()));
        }
        // A note's new file that a kill kept from its rename.
        for (const QString& leftover : QDir(notes_).entryList({QStringLiteral("*.tmp")}, QDir::Files)) {
            if (!seenLeftovers_.contains(leftover)) {
                seenLeftovers_.insert(leftover);
                ++figures_.noteLeftovers;
            }
        }
        for (const QFileInfo& file : QDir(folder_).entryInfoList(QDir::Files)) {
            const QString key = file.fileName() + u' ' + QString::number(file.metadataChangeTime().toMSecsSinceEpoch());
            if (!waiting && platform::isReadOnly(file.filePath()) && !seenReadOnly_.contains(key)
                && !(otherPid && lockedBy(notes_, file.filePath(), otherPid))) {
                seenReadOnly_.insert(key);
                ++figures_.readOnlyLeft;
            }
        }
        bool repair = false;
        for (int id = 0; id < kCategories; ++id) {
            const int slot = slotOf(id);
            if (!slot) {
                if (names && id != kSpare && !hidden_[size_t(id)]) {
                    hidden_[size_t(id)] = true;
                    ++figures_.categoriesHidden;
                    std::printf("round %d: the notes of %s are in no category\n", figures_.rounds,
                        qPrintable(kNames[size_t(id)]));
                }
                continue;
            }
            const QString name = nameAt(slot);
            if (!names) {
            } else if (id == kSpare && name.isEmpty()) {
                // A delete whose column the start has put in place, its emptied notes not saved yet.
                ++figures_.halfDeletes;
                repair = true;
                std::printf("round %d: a delete of Spare at %s is half done\n", figures_.rounds,
                    qPrintable(categoryFileName(slot)));
            } else if (!name.startsWith(kNames[size_t(id)])) {
                ++figures_.namesBesideWrongNotes;
                repair = true;
                std::printf("round %d: %s is named \"%s\" beside the notes of %s\n", figures_.rounds,
                    qPrintable(categoryFileName(slot)), qPrintable(name), qPrintable(kNames[size_t(id)]));
            }
            const QByteArray bytes = textOf(pathOf(slot));
            const auto present = std::count_if(words_[id].begin(), words_[id].end(),
                [&](const Word& w) { return w.saved && bytes.contains(w.text.toLatin1()); });
            for (Word& w : words_[id]) {
                if (w.saved && !w.lost && !bytes.contains(w.text.toLatin1())) {
                    w.lost = true;
                    ++figures_.notesLost;
                    std::printf("round %d: %s lost %s (%lld of its saved words stand)%s\n", figures_.rounds,
                        qPrintable(kNames[size_t(id)]), qPrintable(w.text), static_cast<long long>(present),
                        qPrintable(piecesOf(bytes, w.text)));
                    keepFoldersOfLoss();
                }
            }
        }
        // Each mismatch counts once: the names are put beside their notes again for the later rounds.
        if (repair)
            writeNames();
    }

    // The folder before the last round's start, before this round's and now, outside the bench's own
    // folders, which go at its end: what the lost word's file held before and after.
    void keepFoldersOfLoss()
    {
        const QString kept = QDir::tempPath()
            + QStringLiteral("/cv_stress_lost_%1_round%2").arg(QCoreApplication::applicationPid()).arg(figures_.rounds);
        if (QDir(kept).exists())
            return;
        const QString runtime = copy_.runtimeDir();
        copyDataFiles(runtime + QStringLiteral("/folder-before-last"), kept + QStringLiteral("/before-last-round"));
        copyDataFiles(runtime + QStringLiteral("/folder-before"), kept + QStringLiteral("/before-this-round"));
        copyDataFiles(folder_, kept + QStringLiteral("/now"));
        std::printf("round %d: the folder before the last round, before this one and now is kept in %s\n",
            figures_.rounds, qPrintable(kept));
    }

    // The names as the notes stand, for the next start (no program runs). As a user who puts them right by
    // hand, this gives up a lock the killed copy left on a column file. only: that slot alone (0: all six).
    void writeNames(int only = 0)
    {
        for (int c = 1; c <= 2; ++c) {
            TColumn column = loadColumn(columnPath(c));
            for (const int slot : kSlots) {
                const int id = only && slot != only ? -1 : identityAt(slot);
                TCategory& entry = column.columnCategories[size_t(buttonOf(slot) - 1)];
                if (columnOf(slot) == c && id >= 0 && !entry.categoryName.startsWith(kNames[size_t(id)]))
                    entry.categoryName = kNames[size_t(id)];
            }
            saveColumn(column, columnPath(c), true);
        }
    }

    // A completed delete of "Spare" is what was asked for: it comes back for the later rounds. One that was
    // killed halfway (its notes gone and its name kept, or the reverse: the emptied notes are saved only
    // later) counts, and is put back whole.
    void keepTheSpare()
    {
        findIdentities();
        for (int i = 0; i <= kSpare; ++i) {
            const int slot = kSlots[size_t(i)];
            const QString name = nameAt(slot);
            const int id = identityAt(slot);
            // Its notes gone and its name kept, or its name gone and its notes kept.
            if ((id < 0 && name.startsWith(kNames[kSpare])) || (id == kSpare && name.isEmpty())) {
                ++figures_.halfDeletes;
                std::printf("round %d: a delete of Spare at %s was left half done\n", figures_.rounds,
                    qPrintable(categoryFileName(slot)));
                if (id == kSpare)
                    writeNames(slot); // its name back beside its notes for the later rounds
            }
        }
        if (slotOf(kSpare))
            return;
        for (int i = 0; i <= kSpare; ++i) {
            const int slot = kSlots[size_t(i)];
            if (identityAt(slot) < 0) {
                platform::setReadOnly(pathOf(slot), false);
                writeCategory(slot, kSpare);
                identityAt_[size_t(i)] = kSpare;
                words_[kSpare].clear();
                writeNames(slot);
                return;
            }
        }
    }

    // Counts the boxes of one record by kind; a lock refused that no live copy and no waiting move explains is
    // a lock left stuck. Returns the boxes that tell of a failure (a failed save, move or settling).
    int countBoxes(const QString& record, const BoxContext& context)
    {
        const QStringList lines = boxLines(record);
        const bool waiting = anyWaits(lines);
        bool stuck = false;
        int failures = 0;
        for (int i = 0; i < lines.size(); ++i) {
            ++figures_.boxCount;
            const QString text = lines[i].section(u'\t', 1);
            QString kind = boxKind(text);
            if (kind.isEmpty()) {
                kind = QStringLiteral("other");
                if (!seenOtherBoxes_.contains(text.left(60))) {
                    seenOtherBoxes_.insert(text.left(60));
                    std::printf("round %d: box: %s\n", figures_.rounds, qPrintable(text.left(200)));
                }
            }
            ++figures_.boxes[(context.ofSecond ? QStringLiteral("second copy: ") : QString()) + kind];
            if (const std::optional<Stuck> refused = stuckKind(text)) {
                if (context.ofSecond ? i < context.afterKillFrom : i >= context.besideFrom) {
                    ++figures_.refusedBesideSecond;
                } else if (waiting) {
                    ++figures_.refusedWhileWaiting;
                } else {
                    stuck = true;
                    ++(context.ofSecond ? figures_.secondCopyStuck : figures_.stuck[size_t(*refused)]);
                    std::printf("round %d: a lock left stuck%s (the kill of %s): %s\n", figures_.rounds,
                        context.ofSecond ? ", met by the second copy" : "", qPrintable(probedKill_),
                        qPrintable(text.left(160)));
                }
            } else if (!kind.startsWith(u"interrupted") && !kind.startsWith(u"lock of an ended")
                && !kind.startsWith(u"delete") && !kind.startsWith(u"another copy") && !saysAMoveWaits(text)) {
                ++failures;
            }
        }
        // Each stuck lock counts once: as a user who answers 'Ignore', the locks of the six are given up.
        if (stuck) {
            for (int c = 1; c <= 2; ++c)
                platform::setReadOnly(columnPath(c), false);
            for (const int slot : kSlots)
                platform::setReadOnly(pathOf(slot), false);
        }
        return failures;
    }

    // The aim of a change's kill: one of the note writes or lock chmods it made when it last ran to its end.
    std::optional<stress::CallAim> aimFor(int learnedAs) const
    {
        const auto known = learned_.find(learnedAs);
        if (known == learned_.end())
            return std::nullopt;
        const CallKind wanted = randomBelow(2) == 0 ? CallKind::NOTE_WRITE : CallKind::LOCK_CHMOD;
        std::vector<int> at;
        for (int i = 0; i < known->second.size(); ++i)
            if (stress::kindOfCall(known->second[i]) == wanted)
                at.push_back(i);
        if (at.empty())
            return std::nullopt;
        QStringList lockFiles;
        for (int c = 1; c <= COLUMN_COUNT; ++c)
            lockFiles << columnPath(c);
        for (const int slot : kSlots)
            lockFiles << pathOf(slot);
        return stress::aimAt(known->second, at[size_t(randomBelow(int(at.size())))], lockFiles);
    }

    e2e::XDisplay& display_;
    e2e::ProgramCopy& copy_;
    SecondCopy second_;
    QString folder_, notes_;
    bool placedKills_ = false;
    bool holdingColumn_ = false; // the second copy's rename line holds its column's lock
    bool pendingWait_ = false;   // a start said a move could not be settled yet; a later one must settle it
    int word_ = 0;
    std::map<int, QByteArray> generated_;
    std::map<int, std::vector<Word>> words_;
    std::map<int, QStringList> learned_; // the calls of each change (action and place) when it last ran to its end
    std::array<int, kCategories> identityAt_{0, 1, 2, 3, 4, 5};
    std::array<bool, kCategories> hidden_{};
    QSet<QString> seenLeftovers_, seenReadOnly_, seenOtherBoxes_;
    QSet<QString> keptAndNamed_; // copies a start said it kept, by name
    Probe probe_;
    QString probedKill_; // the kills the round's start probes, for the report of a lock left stuck
    Figures figures_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // for this program only: the program it drives gets the X server
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int kills = args.size() > 1 ? args[1].toInt() : 300;
    const int minutes = args.size() > 2 ? args[2].toInt() : 300;
    QString whyNot;
    auto display = e2e::XDisplay::privateServer(&whyNot);
    if (!display) {
        std::fprintf(stderr, "no X server: %s\n", qPrintable(whyNot));
        return 3;
    }
    e2e::ProgramCopy copy(*display);
    Stress stress(*display, copy);
    if (!copy.valid() || !stress.prepare()) {
        std::fprintf(stderr, "the program folder could not be prepared\n");
        return 3;
    }
    const Figures f = stress.run(kills, qint64(minutes) * 60 * 1000);
    printFigures(f);
    return f.noFault() ? 0 : 1;
}
