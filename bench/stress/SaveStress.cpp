// Kills the real program at random moments of its saves and of its category changes, and at chosen file
// calls of those changes, and checks every start after it. The program runs on an X server of its own with
// four categories in column 1: three of about 1.3 MB ("Alfa", "Bravo", "Charlie") and a small one ("Spare"),
// each with a marker word of its own at the start of its notes. Each round starts the program, types a new
// word into the shown category, then does one of: switching the category, minimizing, leaving, moving the
// shown category with Ctrl+Alt+Up/Down or with its menu's Move Up/Down, renaming it, changing its colour,
// or deleting "Spare" (the question answered Yes); and kills the program with SIGKILL some milliseconds
// later, for a change of the column once its lock shows. Three of four changes of the column are killed
// instead at a chosen call (strace on the window's thread): the rename that puts a lock note in place, or
// the chmod that sets or gives back the lock of a column or category file, aimed by the calls the same
// change made when it last ran to its end. The words typed before a run's last completed save are the words
// a category file has been seen holding: after every start each must still be in the file of the category
// it was typed into, wherever that category has moved, and each name must stand beside its own notes.
// After each kill the next start types into every category the killed change worked on and changes the
// column (its own change, or a move first): none of them may meet the question of a lock left stuck.
// Not run by CI; see bench/save-stress.sh.
//
//   cv_save_stress [kills] [minutes]     (defaults 200 kills, at most 60 minutes;
//                                         CV_STRESS_VERBOSE=1: a line for each round and the calls learned)
#include "CategoryFolderGenerator.h"
#include "FileCallTrace.h"
#include "ProgramCopy.h"
#include "TypingSession.h"
#include "XDisplay.h"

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
#include <cstdio>
#include <map>
#include <numeric>
#include <optional>
#include <vector>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;
using stress::CallKind;

constexpr int kSlots = 4; // buttons 1..4 of column 1
constexpr int kBig = 3;   // identities 0..2 are big, 3 is the spare one
constexpr int kSpare = 3;
const std::array<QString, kSlots> kNames
    = {QStringLiteral("Alfa"), QStringLiteral("Bravo"), QStringLiteral("Charlie"), QStringLiteral("Spare")};
const std::array<QByteArray, kSlots> kMarkers = {"mkalfa", "mkbravo", "mkcharlie", "mkspare"};

QString categoryFile(int button)
{
    return QStringLiteral("01-%1-Category.cvw").arg(button, 2, 10, QLatin1Char('0'));
}

// The category file without its line breaks, which the RTF of a field may put anywhere in a word.
QByteArray textOf(const QString& path)
{
    QByteArray bytes = bytesOf(path);
    bytes.replace("\r\n", "");
    return bytes;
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

struct Word {
    QString text;
    bool saved = false; // seen in its category's file
    bool lost = false;  // counted lost already
};

enum Action { SWITCH, MINIMIZE, LEAVE, KEY_MOVE, MENU_MOVE, RENAME, COLOUR, DELETE, ACTIONS };
const char* const kActionNames[ACTIONS]
    = {"switch", "minimize", "leave", "key move", "menu move", "rename", "colour", "delete"};

// The boxes that say a lock was left that this copy cannot take over.
enum Stuck { CATEGORY_STUCK, COLUMN_STUCK, NEIGHBOUR_STUCK, COLUMN_IN_USE, STUCK_KINDS };
const char* const kStuckTexts[STUCK_KINDS] = {"This Category is write protected", "This Column is write protected",
    "Cannot access ", "The category cannot be moved: the file"};

std::optional<Stuck> stuckKind(const QString& text)
{
    for (int k = 0; k < STUCK_KINDS; ++k)
        if (text.startsWith(QLatin1String(kStuckTexts[k])) && text.contains(u"write protected"))
            return Stuck(k);
    return std::nullopt;
}

struct Figures {
    int rounds = 0, kills = 0, killsWhileSaving = 0, killsInMoves = 0, notesLost = 0, categoriesHidden = 0,
        namesBesideWrongNotes = 0, halfDeletes = 0, renameLeftovers = 0, otherLeftovers = 0, noteLeftovers = 0,
        readOnlyLeft = 0, starts = 0, boxes = 0, questions = 0, lockNotes = 0, deleteQuestions = 0, moveNotes = 0,
        otherBoxes = 0, categoriesTried = 0, columnsTried = 0;
    std::array<int, STUCK_KINDS> stuck{};
    std::array<int, ACTIONS> killsByAction{}, onNoteWrites{}, onLockChmods{}, onOtherCalls{}, afterTheChange{};
    int locksStuck() const
    {
        return stuck[CATEGORY_STUCK] + stuck[COLUMN_STUCK] + stuck[NEIGHBOUR_STUCK] + stuck[COLUMN_IN_USE];
    }
};

// What the start after a kill tries, so that a lock the killed copy left stuck shows.
struct Probe {
    std::vector<int> ids; // the categories the killed change worked on: each is typed into
    bool column = false;  // it locked the column: the column is changed too
    QString kill;         // how the kill came, for the report of a lock left stuck
};

class Stress {
public:
    Stress(e2e::XDisplay& display, e2e::ProgramCopy& copy)
        : display_(display)
        , copy_(copy)
    {
        folder_ = copy.folder() + u'/';
        notes_ = copy.stateDir() + QStringLiteral("/corvellum/locks");
        placedKills_ = e2e::toolInstalled(QStringLiteral("strace"));
        if (!placedKills_)
            std::fprintf(stderr, "strace is not installed: every kill comes at a random moment\n");
    }

    bool prepare()
    {
        // A first start writes the data files; then the four categories take the place of 1 to 4.
        QProcess* cv = copy_.start();
        const QString window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
        if (window.isEmpty() || !copy_.waitForStarted() || copy_.close(cv, window) != 0)
            return false;
        for (int id = 0; id < kSlots; ++id) {
            const TGeneratedCategory generated = id == kSpare
                ? TGeneratedCategory{2, 300, id + 1, QString::fromLatin1(kMarkers[size_t(id)]), 1}
                : TGeneratedCategory{50, 13000, id + 1, QString::fromLatin1(kMarkers[size_t(id)]), 1};
            generated_[id] = generateCategoryFile(generated);
            if (!writeCategory(id + 1, id))
                return false;
        }
        TColumn column = loadColumn(folder_ + QStringLiteral("Column1.xml"));
        for (int b = 1; b <= CATEGORIES_PER_COLUMN; ++b)
            column.columnCategories[size_t(b - 1)] = TCategory{b <= kSlots ? kNames[size_t(b - 1)] : QString()};
        if (saveColumn(column, folder_ + QStringLiteral("Column1.xml"), true) != 0)
            return false;
        for (int b = kSlots + 1; b <= CATEGORIES_PER_COLUMN; ++b)
            QFile::remove(folder_ + categoryFile(b));
        return showSlot(1);
    }

    Figures run(int kills, qint64 deadlineMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (figures_.kills < kills && clock.elapsed() < deadlineMs)
            round();
        // The last start after the last kill is checked as well.
        {
            ++figures_.rounds;
            showFirstProbed();
            const QString boxes = copy_.runtimeDir() + QStringLiteral("/boxes-last.txt");
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes"));
            QProcess* cv = copy_.start();
            const QString window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
            if (!window.isEmpty() && copy_.waitForStarted()) {
                ++figures_.starts;
                checkAfterStart();
                int shown = shownSlot();
                typeInto(window, cv, shown, boxes);
                shown = tryProbedCategories(window, cv, shown, boxes);
                if (probe_.column)
                    tryColumn(window, cv, shown, boxes);
                copy_.close(cv, window);
                noteSavedWords();
            }
            countBoxes(boxes);
        }
        return figures_;
    }

private:
    void round()
    {
        ++figures_.rounds;
        // A kill leaves User.xml as the last leaving wrote it: each round shows one of the four at random,
        // or after a kill the first category the killed change worked on.
        showFirstProbed();
        const QString boxes = copy_.runtimeDir() + QStringLiteral("/boxes-%1.txt").arg(figures_.rounds);
        QProcess* cv = nullptr;
        QString window;
        {
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes,Yes,Yes,Yes,Yes"));
            cv = copy_.start();
            window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
            if (window.isEmpty() || !copy_.waitForStarted()) {
                std::fprintf(stderr, "round %d: the program did not start (%s): %s\n", figures_.rounds,
                    qPrintable(copy_.whatRuns(cv)), bytesOf(boxes).constData());
                cv->kill();
                cv->waitForFinished();
                return;
            }
        }
        ++figures_.starts;
        checkAfterStart();
        const std::optional<e2e::WindowLayout> placed = e2e::windowLayoutOf(display_, window, folder_);

        // A word into the shown category and, after a kill, into every other category the killed change
        // worked on; then a save or a change of it that the kill may interrupt.
        int shown = shownSlot();
        const QString typed = typeInto(window, cv, shown, boxes);
        shown = tryProbedCategories(window, cv, shown, boxes);

        // Moves are drawn more often than the rest: they are the longest changes of the folder.
        const Action drawn[] = {SWITCH, MINIMIZE, LEAVE, KEY_MOVE, KEY_MOVE, KEY_MOVE, MENU_MOVE, MENU_MOVE, MENU_MOVE,
            RENAME, COLOUR, DELETE};
        Action action = drawn[randomBelow(int(std::size(drawn)))];
        if (probe_.column && action < KEY_MOVE)
            shown = tryColumn(window, cv, shown, boxes); // this round's own change does not change the column
        figures_.columnsTried += probe_.column ? 1 : 0;
        findIdentities();
        const int id = identityAt_[size_t(shown - 1)];
        const int spareAt = slotOf(kSpare);
        if ((action == MENU_MOVE || action == COLOUR || action == RENAME || action == DELETE) && !placed)
            action = KEY_MOVE;
        if (action == DELETE && spareAt < 1)
            action = MENU_MOVE;
        const bool down = shown == 1 || (shown < kSlots && randomBelow(2) == 0);
        Probe next;
        const int other = action == KEY_MOVE || action == MENU_MOVE ? identityAt_[size_t(shown + (down ? 1 : -1) - 1)]
            : action == SWITCH ? identityAt_[size_t(shown == kSlots ? shown - 2 : shown)]
            : action == DELETE ? kSpare
                               : -1;
        for (const int worked : {id, other})
            if (worked >= 0 && (next.ids.empty() || next.ids.front() != worked))
                next.ids.push_back(worked);
        next.column = action >= KEY_MOVE;

        // Three of four changes of the column are killed at a chosen call: a note's write or a lock's chmod.
        std::optional<stress::FileCallTrace> trace;
        std::optional<stress::CallAim> aim;
        if (placedKills_ && action >= KEY_MOVE && randomBelow(4) != 0) {
            trace.emplace(copy_.runtimeDir() + QStringLiteral("/calls.txt"));
            aim = aimFor(action);
            if (!trace->attach(cv->processId(), aim))
                trace.reset();
        }
        const int boxesBefore = boxLines(boxes).size();
        const QString chord = down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up");
        const auto popupOn = [&](int slot) {
            const QPoint at = e2e::categoryButtonCentre(*placed, slot, slot == shown);
            return e2e::runTool(QStringLiteral("xdotool"),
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
            display_.sendKeys(window, {shown == kSlots ? QStringLiteral("ctrl+Up") : QStringLiteral("ctrl+Down")});
            break;
        case MINIMIZE: display_.sendKeys(window, {QStringLiteral("F12")}); break;
        case LEAVE: display_.sendKeys(window, {QStringLiteral("alt+F4")}); break;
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
        QString how = QStringLiteral("at a random moment");
        if (trace) {
            // The chosen call kills the program. A change that ends before it (none was chosen, or it made
            // fewer such calls this time) teaches its calls for the next aim, and is killed after it.
            const qint64 pid = cv->processId();
            bool locked = false;
            e2e::waitUntil(
                [&] {
                    if (ended(cv))
                        return true;
                    locked = locked || columnLockedBy(pid);
                    const QStringList added = boxLines(boxes).mid(boxesBefore);
                    const bool refused
                        = std::any_of(added.begin(), added.end(), [](const QString& l) { return stuckKind(l); });
                    return refused || (locked && !columnLocked() && moveRecords().isEmpty());
                },
                30000, 5);
            const bool aimed = ended(cv);
            trace->detach();
            const QStringList calls = trace->calls();
            if (aimed && !calls.isEmpty() && calls.last().endsWith(u'?')) {
                how = QStringLiteral("at ") + calls.last();
                switch (stress::kindOfCall(calls.last())) {
                case CallKind::NOTE_WRITE: ++figures_.onNoteWrites[size_t(action)]; break;
                case CallKind::LOCK_CHMOD: ++figures_.onLockChmods[size_t(action)]; break;
                case CallKind::OTHER: ++figures_.onOtherCalls[size_t(action)]; break;
                }
            } else if (!aimed) {
                ++figures_.afterTheChange[size_t(action)];
                how = QStringLiteral("after the change");
                // Learned from a trace of every call of a change that took its lock (not one refused).
                const bool tookLock = std::any_of(calls.begin(), calls.end(),
                    [](const QString& call) { return stress::kindOfCall(call) == CallKind::NOTE_WRITE; });
                if ((!aim || aim->paths.isEmpty()) && tookLock) {
                    learned_[action] = calls;
                    how += QStringLiteral(", its %1 calls learned").arg(calls.size());
                    if (qEnvironmentVariableIsSet("CV_STRESS_VERBOSE"))
                        std::fprintf(stderr, "round %d: the calls of a %s:\n  %s\n", figures_.rounds,
                            kActionNames[action], qPrintable(calls.join(QStringLiteral("\n  "))));
                }
            }
        } else if (action >= KEY_MOVE) {
            // Into the change of the column: once its lock shows, within the next few tens of milliseconds
            // (a move), or up to a tenth of a second (a rename, a colour, a delete with its question).
            const qint64 pid = cv->processId();
            e2e::waitUntil([&] { return ended(cv) || columnLockedBy(pid) || boxLines(boxes).size() > boxesBefore; },
                3000, 1);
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
            ++figures_.kills;
            ++figures_.killsByAction[size_t(action)];
            figures_.killsWhileSaving += temporaryFiles().isEmpty() ? 0 : 1;
            figures_.killsInMoves += (action == KEY_MOVE || action == MENU_MOVE) && columnLocked() ? 1 : 0;
        }
        noteSavedWords();
        countBoxes(boxes);
        next.kill = QStringLiteral("round %1, %2 %3").arg(figures_.rounds).arg(kActionNames[action], how);
        probe_ = killed ? next : Probe{};
        if (qEnvironmentVariableIsSet("CV_STRESS_VERBOSE")) {
            const TColumn names = loadColumn(folder_ + QStringLiteral("Column1.xml"));
            QStringList buttons;
            for (int slot = 1; slot <= kSlots; ++slot) {
                const int at = identityAt_[size_t(slot - 1)];
                buttons << names.columnCategories[size_t(slot - 1)].categoryName + u'/'
                        + (at < 0 ? QStringLiteral("-") : kNames[size_t(at)]);
            }
            std::fprintf(stderr, "round %d: %s typed into slot %d, %s killed %s; after the kill: %s %s%s\n",
                figures_.rounds, qPrintable(typed), shown, kActionNames[action],
                qPrintable(killed ? how : QStringLiteral("not: it ended by itself")), qPrintable(buttons.join(u' ')),
                columnLocked() ? "(column locked) " : "", qPrintable(temporaryFiles().join(u' ')));
        }
        keepTheSpare();
    }

    // The aim of a change's kill: one of the note writes or lock chmods it made when it last ran to its end.
    std::optional<stress::CallAim> aimFor(Action action) const
    {
        const auto known = learned_.find(action);
        if (known == learned_.end())
            return std::nullopt;
        const CallKind wanted = randomBelow(2) == 0 ? CallKind::NOTE_WRITE : CallKind::LOCK_CHMOD;
        std::vector<int> at;
        for (int i = 0; i < known->second.size(); ++i)
            if (stress::kindOfCall(known->second[i]) == wanted)
                at.push_back(i);
        if (at.empty())
            return std::nullopt;
        QStringList lockFiles = {folder_ + QStringLiteral("Column1.xml")};
        for (int slot = 1; slot <= kSlots; ++slot)
            lockFiles << folder_ + categoryFile(slot);
        return stress::aimAt(known->second, at[size_t(randomBelow(int(at.size())))], lockFiles);
    }

    void showFirstProbed()
    {
        findIdentities();
        const int probed = probe_.ids.empty() ? 0 : slotOf(probe_.ids.front());
        showSlot(probed ? probed : 1 + randomBelow(kSlots));
    }

    // Types a new word into the shown slot and waits until its lock is this copy's or a box came.
    QString typeInto(const QString& window, QProcess* cv, int slot, const QString& boxes)
    {
        findIdentities();
        const int id = identityAt_[size_t(slot - 1)];
        const QString typed = QStringLiteral("zq%1zq").arg(++word_);
        const int boxesBefore = boxLines(boxes).size();
        display_.focusAndType(window, keysOf(typed) << QStringLiteral("space"));
        const qint64 pid = cv->processId();
        const QString path = folder_ + categoryFile(slot);
        e2e::waitUntil(
            [&] {
                return ended(cv) || (platform::isReadOnly(path) && lockNoteNames(path, pid))
                    || boxLines(boxes).size() > boxesBefore;
            },
            10000, 20);
        if (id >= 0)
            words_[id].push_back({typed});
        figures_.categoriesTried += probe_.ids.empty() ? 0 : 1;
        return typed;
    }

    // After a kill: a word into each other category the killed change worked on (switching there with
    // Ctrl+Up/Down). Returns the slot shown at the end.
    int tryProbedCategories(const QString& window, QProcess* cv, int shown, const QString& boxes)
    {
        if (probe_.ids.empty())
            return shown;
        for (size_t i = 1; i < probe_.ids.size(); ++i) {
            findIdentities();
            const int slot = slotOf(probe_.ids[i]);
            if (!slot || slot == shown || ended(cv))
                continue;
            while (shown != slot) {
                display_.sendKeys(window, {shown < slot ? QStringLiteral("ctrl+Down") : QStringLiteral("ctrl+Up")});
                shown += shown < slot ? 1 : -1;
            }
            typeInto(window, cv, shown, boxes);
        }
        return shown;
    }

    // After a kill in a change of the column, when this round's own change is not one: a key move of the
    // shown category, waited for to its end. Returns the slot shown at the end.
    int tryColumn(const QString& window, QProcess* cv, int shown, const QString& boxes)
    {
        const bool down = shown < kSlots;
        const QString path = folder_ + QStringLiteral("Column1.xml");
        const QString name = loadColumn(path).columnCategories[size_t(shown - 1)].categoryName;
        const int boxesBefore = boxLines(boxes).size();
        display_.focusAndType(window, {down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up")});
        const bool moved = e2e::waitUntil(
            [&] {
                if (ended(cv) || boxLines(boxes).size() > boxesBefore)
                    return true;
                return !columnLocked() && moveRecords().isEmpty()
                    && loadColumn(path).columnCategories[size_t(shown - 1)].categoryName != name;
            },
            30000, 10);
        noteSavedWords();
        return moved && loadColumn(path).columnCategories[size_t(shown - 1)].categoryName != name
            ? shown + (down ? 1 : -1)
            : shown;
    }

    bool writeCategory(int slot, int id)
    {
        QFile file(folder_ + categoryFile(slot));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(generated_[id]) == generated_[id].size();
    }

    bool columnLocked() const { return platform::isReadOnly(folder_ + QStringLiteral("Column1.xml")); }
    bool columnLockedBy(qint64 pid) const
    {
        const QString path = folder_ + QStringLiteral("Column1.xml");
        return platform::isReadOnly(path) && lockNoteNames(path, pid);
    }
    // Whether a lock note on path's file (being taken or taken) names process pid: the notes are looked up
    // by the file's inode, whatever spelling of the path the program used.
    bool lockNoteNames(const QString& path, qint64 pid) const
    {
        const std::optional<platform::FileStatus> status = platform::fileStatus(path);
        if (!status)
            return false;
        const QByteArray inode = QByteArray::number(quint64(status->inode));
        for (const QFileInfo& note : QDir(notes_).entryInfoList(QDir::Files)) {
            if (note.fileName().endsWith(u".tmp"))
                continue;
            for (const QByteArray& line : bytesOf(note.filePath()).split('\n')) {
                const QList<QByteArray> fields = line.split(' ');
                if (fields.size() == 7 && fields[0] == inode && fields[3] == QByteArray::number(pid))
                    return true;
            }
        }
        return false;
    }
    QStringList temporaryFiles() const { return QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files); }
    QStringList moveRecords() const { return QDir(folder_).entryList({QStringLiteral("CategoryMove_*")}, QDir::Files); }
    static QStringList boxLines(const QString& record)
    {
        return QString::fromUtf8(bytesOf(record)).split(u'\n', Qt::SkipEmptyParts);
    }

    int shownSlot() const
    {
        const TUser user = loadUser(folder_ + "User.xml", folder_);
        const int shown = user.userColumn1.columnLastSelectedCategory;
        return user.userSelectedColumn == 1 && shown >= 1 && shown <= kSlots ? shown : 1;
    }
    bool showSlot(int slot)
    {
        TUser user = loadUser(folder_ + "User.xml", folder_);
        user.userSelectedColumn = 1;
        user.userColumn1.columnLastSelectedCategory = uint8_t(slot);
        return saveUser(user, folder_ + "User.xml", true) == RESULT_LOADSAVEOKAY;
    }
    // Which identity's notes each slot holds now (-1: none of them), by the marker words.
    void findIdentities()
    {
        for (int slot = 1; slot <= kSlots; ++slot) {
            const QByteArray bytes = textOf(folder_ + categoryFile(slot));
            identityAt_[size_t(slot - 1)] = -1;
            for (int id = 0; id < kSlots; ++id)
                if (bytes.contains(kMarkers[size_t(id)]))
                    identityAt_[size_t(slot - 1)] = id;
        }
    }
    int slotOf(int id) const
    {
        for (int slot = 1; slot <= kSlots; ++slot)
            if (identityAt_[size_t(slot - 1)] == id)
                return slot;
        return 0;
    }

    void noteSavedWords()
    {
        findIdentities();
        for (int id = 0; id < kSlots; ++id) {
            const int slot = slotOf(id);
            const QByteArray bytes = slot ? textOf(folder_ + categoryFile(slot)) : QByteArray();
            for (Word& w : words_[id])
                w.saved = w.saved || bytes.contains(w.text.toLatin1());
        }
    }

    void checkAfterStart()
    {
        noteSavedWords(); // a copy put in place at the start counts as saved from now on
        for (const QFileInfo& leftover : QDir(folder_).entryInfoList({QStringLiteral("*.tmp")}, QDir::Files)) {
            if (seenLeftovers_.contains(leftover.fileName()))
                continue;
            seenLeftovers_.insert(leftover.fileName());
            const bool rename = leftover.fileName().startsWith(u"Rename_");
            (rename ? figures_.renameLeftovers : figures_.otherLeftovers) += 1;
            std::fprintf(stderr, "round %d: after the start %s (%lld bytes) is left\n", figures_.rounds,
                qPrintable(leftover.fileName()), static_cast<long long>(leftover.size()));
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
            if (platform::isReadOnly(file.filePath()) && !seenReadOnly_.contains(key)) {
                seenReadOnly_.insert(key);
                ++figures_.readOnlyLeft;
                std::fprintf(stderr, "round %d: after the start %s is read-only\n", figures_.rounds,
                    qPrintable(file.fileName()));
            }
        }
        const TColumn column = loadColumn(folder_ + QStringLiteral("Column1.xml"));
        bool repair = false;
        for (int id = 0; id < kSlots; ++id) {
            const int slot = slotOf(id);
            if (!slot) {
                if (id != kSpare && !hidden_[size_t(id)]) {
                    hidden_[size_t(id)] = true;
                    ++figures_.categoriesHidden;
                    std::fprintf(stderr, "round %d: the notes of %s are in no category\n", figures_.rounds,
                        qPrintable(kNames[size_t(id)]));
                }
                continue;
            }
            const QString name = column.columnCategories[size_t(slot - 1)].categoryName;
            if (id == kSpare && name.isEmpty()) {
                // A delete whose column the start has put in place, its emptied notes not saved yet.
                ++figures_.halfDeletes;
                repair = true;
                std::fprintf(stderr, "round %d: after the start a delete of Spare in button %d is half done\n",
                    figures_.rounds, slot);
            } else if (!name.startsWith(kNames[size_t(id)])) {
                ++figures_.namesBesideWrongNotes;
                repair = true;
                std::fprintf(stderr, "round %d: button %d is named \"%s\" beside the notes of %s\n", figures_.rounds,
                    slot, qPrintable(name), qPrintable(kNames[size_t(id)]));
            }
            const QByteArray bytes = textOf(folder_ + categoryFile(slot));
            for (Word& w : words_[id]) {
                if (w.saved && !w.lost && !bytes.contains(w.text.toLatin1())) {
                    w.lost = true;
                    ++figures_.notesLost;
                    std::fprintf(stderr, "round %d: %s lost %s\n", figures_.rounds, qPrintable(kNames[size_t(id)]),
                        qPrintable(w.text));
                }
            }
        }
        // Each mismatch counts once: the names are put beside their notes again for the later rounds.
        if (repair)
            writeNames();
    }

    // The names of column 1 as the notes stand, for the next start (the program is not running). As a user
    // who puts them right by hand, this gives up a lock the killed copy left on the file.
    // only: that button alone (0: all four).
    void writeNames(int only = 0)
    {
        const QString path = folder_ + QStringLiteral("Column1.xml");
        TColumn column = loadColumn(path);
        for (int slot = 1; slot <= kSlots; ++slot) {
            const int id = only && slot != only ? -1 : identityAt_[size_t(slot - 1)];
            TCategory& entry = column.columnCategories[size_t(slot - 1)];
            if (id >= 0 && !entry.categoryName.startsWith(kNames[size_t(id)]))
                entry.categoryName = kNames[size_t(id)];
        }
        saveColumn(column, path, true);
    }

    // A completed delete of "Spare" is what was asked for: it comes back for the later rounds. One that was
    // killed halfway (its notes gone and its name kept, or the reverse: the emptied notes are saved only
    // later) counts, and is put back whole.
    void keepTheSpare()
    {
        findIdentities();
        const TColumn column = loadColumn(folder_ + QStringLiteral("Column1.xml"));
        for (int slot = 1; slot <= kSlots; ++slot) {
            const QString name = column.columnCategories[size_t(slot - 1)].categoryName;
            const int id = identityAt_[size_t(slot - 1)];
            // Its notes gone and its name kept, or its name gone and its notes kept.
            if ((id < 0 && name.startsWith(kNames[kSpare])) || (id == kSpare && name.isEmpty())) {
                ++figures_.halfDeletes;
                std::fprintf(stderr, "round %d: a delete of Spare in button %d was left half done\n", figures_.rounds,
                    slot);
                if (id == kSpare)
                    writeNames(slot); // its name back beside its notes for the later rounds
            }
        }
        if (slotOf(kSpare))
            return;
        for (int slot = 1; slot <= kSlots; ++slot)
            if (identityAt_[size_t(slot - 1)] < 0) {
                platform::setReadOnly(folder_ + categoryFile(slot), false);
                writeCategory(slot, kSpare);
                identityAt_[size_t(slot - 1)] = kSpare;
                words_[kSpare].clear();
                writeNames(slot);
                return;
            }
    }

    void countBoxes(const QString& record)
    {
        bool stuck = false;
        for (const QString& line : boxLines(record)) {
            ++figures_.boxes;
            const QString text = line.section(u'\t', 1);
            if (const std::optional<Stuck> kind = stuckKind(text)) {
                ++figures_.stuck[size_t(*kind)];
                stuck = true;
                std::fprintf(stderr, "round %d: a lock left stuck (the kill of %s): %s\n", figures_.rounds,
                    qPrintable(probe_.kill), qPrintable(text.left(160)));
            } else if (text.startsWith(u"A save of"))
                ++figures_.questions;
            else if (text.startsWith(u"This category was still locked"))
                ++figures_.lockNotes;
            else if (text.startsWith(u"Do you really want to delete"))
                ++figures_.deleteQuestions;
            else if (text.startsWith(u"A move of a category was interrupted"))
                ++figures_.moveNotes;
            else {
                ++figures_.otherBoxes;
                std::fprintf(stderr, "box: %s\n", qPrintable(text.left(160)));
            }
        }
        // Each stuck lock counts once: as a user who answers 'Ignore', the locks of column 1 are given up.
        if (stuck) {
            platform::setReadOnly(folder_ + QStringLiteral("Column1.xml"), false);
            for (int slot = 1; slot <= kSlots; ++slot)
                platform::setReadOnly(folder_ + categoryFile(slot), false);
        }
    }

    e2e::XDisplay& display_;
    e2e::ProgramCopy& copy_;
    QString folder_, notes_;
    bool placedKills_ = false;
    int word_ = 0;
    std::map<int, QByteArray> generated_;
    std::map<int, std::vector<Word>> words_;
    std::map<Action, QStringList> learned_; // the calls of each change when it last ran to its end
    std::array<int, kSlots> identityAt_{0, 1, 2, 3};
    std::array<bool, kSlots> hidden_{};
    QSet<QString> seenLeftovers_, seenReadOnly_;
    Probe probe_;
    Figures figures_;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // for this program only: the program it drives gets the X server
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int kills = args.size() > 1 ? args[1].toInt() : 200;
    const int minutes = args.size() > 2 ? args[2].toInt() : 60;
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
    std::printf("rounds %d, kills %d, kills inside a move (the column file locked) %d, with a save's temporary file "
                "present %d, starts checked %d\n",
        f.rounds, f.kills, f.killsInMoves, f.killsWhileSaving, f.starts);
    std::printf("%-10s %6s %12s %12s %12s %14s\n", "kills", "all", "note write", "lock chmod", "other call",
        "after change");
    const auto sum = [](const std::array<int, ACTIONS>& a) { return std::accumulate(a.begin(), a.end(), 0); };
    for (int a = 0; a < ACTIONS; ++a)
        std::printf("%-10s %6d %12d %12d %12d %14d\n", kActionNames[a], f.killsByAction[size_t(a)],
            f.onNoteWrites[size_t(a)], f.onLockChmods[size_t(a)], f.onOtherCalls[size_t(a)],
            f.afterTheChange[size_t(a)]);
    std::printf("%-10s %6d %12d %12d %12d %14d\n", "total", sum(f.killsByAction), sum(f.onNoteWrites),
        sum(f.onLockChmods), sum(f.onOtherCalls), sum(f.afterTheChange));
    std::printf(
        "notes lost %d, categories hidden %d, names beside the wrong notes %d, deletes left half done %d\n"
        "locks left stuck %d (category %d, column %d, neighbour of a move %d, column of a move %d), tried in "
        "%d categories and %d columns after a kill\n"
        "leftovers after the next start: Rename_*.tmp %d, other temporary files %d, read-only files %d, "
        "lock notes' new files %d\n"
        "boxes shown %d: leftover questions %d, lock take-over notes %d, notes of a move finished or undone %d, "
        "delete questions %d, other %d\n",
        f.notesLost, f.categoriesHidden, f.namesBesideWrongNotes, f.halfDeletes, f.locksStuck(),
        f.stuck[CATEGORY_STUCK], f.stuck[COLUMN_STUCK], f.stuck[NEIGHBOUR_STUCK], f.stuck[COLUMN_IN_USE],
        f.categoriesTried, f.columnsTried, f.renameLeftovers, f.otherLeftovers, f.readOnlyLeft, f.noteLeftovers,
        f.boxes, f.questions, f.lockNotes, f.moveNotes, f.deleteQuestions, f.otherBoxes);
    return f.notesLost == 0 && f.categoriesHidden == 0 && f.namesBesideWrongNotes == 0 && f.locksStuck() == 0 ? 0 : 1;
}
