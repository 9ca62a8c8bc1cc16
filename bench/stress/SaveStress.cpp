// Kills the real program at random moments of its saves and of its category changes, and checks every
// start after it. The program runs on an X server of its own with four categories in column 1: three of
// about 1.3 MB ("Alfa", "Bravo", "Charlie") and a small one ("Spare"), each with a marker word of its own
// at the start of its notes. Each round starts the program, types a new word into the shown category,
// then does one of: switching the category, minimizing, leaving, moving the shown category with
// Ctrl+Alt+Up/Down or with its menu's Move Up/Down, renaming it, changing its colour, or deleting "Spare"
// (the question answered Yes); and kills the program with SIGKILL some milliseconds later, for a move
// once the column file's lock shows. The words typed before a run's last completed save are the words a
// category file has been seen holding: after every start each must still be in the file of the category
// it was typed into, wherever that category has moved, and each name must stand beside its own notes.
// Not run by CI; see bench/save-stress.sh.
//
//   cv_save_stress [kills] [minutes]     (defaults 200 kills, at most 60 minutes)
#include "CategoryFolderGenerator.h"
#include "ProgramCopy.h"
#include "TypingSession.h"
#include "XDisplay.h"

#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"
#include "platform/FileSystem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <array>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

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

struct Word {
    QString text;
    bool saved = false; // seen in its category's file
    bool lost = false;  // counted lost already
};

enum Action { SWITCH, MINIMIZE, LEAVE, KEY_MOVE, MENU_MOVE, RENAME, COLOUR, DELETE, ACTIONS };
const char* const kActionNames[ACTIONS]
    = {"switch", "minimize", "leave", "key move", "menu move", "rename", "colour", "delete"};

struct Figures {
    int rounds = 0, kills = 0, killsWhileSaving = 0, killsInMoves = 0, notesLost = 0, categoriesHidden = 0,
        namesBesideWrongNotes = 0, halfDeletes = 0, renameLeftovers = 0, otherLeftovers = 0, readOnlyLeft = 0,
        starts = 0, boxes = 0, questions = 0, lockNotes = 0, lockRefusals = 0, columnRefusals = 0, deleteQuestions = 0,
        otherBoxes = 0;
    std::array<int, ACTIONS> killsByAction{};
};

class Stress {
public:
    Stress(e2e::XDisplay& display, e2e::ProgramCopy& copy)
        : display_(display)
        , copy_(copy)
    {
        folder_ = copy.folder() + u'/';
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
            notes_[id] = generateCategoryFile(generated);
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
        int word = 0;
        while (figures_.kills < kills && clock.elapsed() < deadlineMs) {
            ++figures_.rounds;
            // A kill leaves User.xml as the last leaving wrote it: each round shows one of the four at random.
            showSlot(1 + randomBelow(kSlots));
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
                    continue;
                }
            }
            ++figures_.starts;
            checkAfterStart();
            const std::optional<e2e::WindowLayout> placed = e2e::windowLayoutOf(display_, window, folder_);

            // A word into the shown category, then a save or a change of it that the kill may interrupt.
            const int shown = shownSlot();
            const int id = identityAt_[size_t(shown - 1)];
            const QString typed = QStringLiteral("zq%1zq").arg(++word);
            display_.focusAndType(window, keysOf(typed) << QStringLiteral("space"));
            e2e::waitUntil([&] { return cv->state() != QProcess::Running || isLocked(shown); }, 3000, 20);
            if (id >= 0)
                words_[id].push_back({typed});

            const int spareAt = slotOf(kSpare);
            // Moves are drawn more often than the rest: they are the longest changes of the folder.
            const Action drawn[] = {SWITCH, MINIMIZE, LEAVE, KEY_MOVE, KEY_MOVE, KEY_MOVE, MENU_MOVE, MENU_MOVE,
                MENU_MOVE, RENAME, COLOUR, DELETE};
            Action action = drawn[randomBelow(int(std::size(drawn)))];
            if ((action == MENU_MOVE || action == COLOUR || action == RENAME || action == DELETE) && !placed)
                action = KEY_MOVE;
            if (action == DELETE && spareAt < 1)
                action = MENU_MOVE;
            const bool down = shown == 1 || (shown < kSlots && randomBelow(2) == 0);
            const QString chord = down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up");
            const auto popupOn = [&](int slot) {
                const QPoint at = e2e::categoryButtonCentre(*placed, slot, slot == shown);
                return e2e::runTool(QStringLiteral("xdotool"),
                           {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                               QStringLiteral("click"), QStringLiteral("3")},
                           display_.name())
                    && !display_.waitForPopup(cv->processId(), window, 5000).isEmpty();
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
            if (action >= KEY_MOVE) {
                // Into the change of the column: once its lock shows, within the next few tens of milliseconds
                // (a move), or up to a tenth of a second (a rename, a colour, a delete with its question).
                e2e::waitUntil([&] { return columnLocked() || cv->state() != QProcess::Running; }, 3000, 1);
                QThread::msleep(randomBelow(action == KEY_MOVE || action == MENU_MOVE ? 30 : 100));
            } else if (randomBelow(2) == 0) {
                QThread::msleep(randomBelow(600));
            } else {
                // Into the save itself: once its temporary file shows, within the next few milliseconds.
                e2e::waitUntil([&] { return !temporaryFiles().isEmpty(); }, 1000, 1);
                QThread::msleep(randomBelow(15));
            }
            if (cv->state() == QProcess::Running) {
                const bool saving = !temporaryFiles().isEmpty();
                const bool inMove = (action == KEY_MOVE || action == MENU_MOVE) && columnLocked();
                cv->kill();
                cv->waitForFinished();
                ++figures_.kills;
                ++figures_.killsByAction[size_t(action)];
                figures_.killsWhileSaving += saving ? 1 : 0;
                figures_.killsInMoves += inMove ? 1 : 0;
            }
            noteSavedWords();
            countBoxes(boxes);
            if (qEnvironmentVariableIsSet("CV_STRESS_VERBOSE")) {
                findIdentities();
                const TColumn names = loadColumn(folder_ + QStringLiteral("Column1.xml"));
                QStringList buttons;
                for (int slot = 1; slot <= kSlots; ++slot) {
                    const int at = identityAt_[size_t(slot - 1)];
                    buttons << names.columnCategories[size_t(slot - 1)].categoryName + u'/'
                            + (at < 0 ? QStringLiteral("-") : kNames[size_t(at)]);
                }
                std::fprintf(stderr, "round %d: %s typed into slot %d, %s; after the kill: %s %s%s\n", figures_.rounds,
                    qPrintable(typed), shown, kActionNames[action], qPrintable(buttons.join(u' ')),
                    columnLocked() ? "(column locked) " : "", qPrintable(temporaryFiles().join(u' ')));
            }
            keepTheSpare();
        }
        // The last start after the last kill is checked as well.
        {
            const QString boxes = copy_.runtimeDir() + QStringLiteral("/boxes-last.txt");
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes"));
            QProcess* cv = copy_.start();
            const QString window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
            if (!window.isEmpty() && copy_.waitForStarted()) {
                ++figures_.starts;
                checkAfterStart();
                copy_.close(cv, window);
            }
            countBoxes(boxes);
        }
        return figures_;
    }

private:
    bool writeCategory(int slot, int id)
    {
        QFile file(folder_ + categoryFile(slot));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(notes_[id]) == notes_[id].size();
    }

    bool isLocked(int slot) const { return platform::isReadOnly(folder_ + categoryFile(slot)); }
    bool columnLocked() const { return platform::isReadOnly(folder_ + QStringLiteral("Column1.xml")); }
    QStringList temporaryFiles() const { return QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files); }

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
            if (!name.startsWith(kNames[size_t(id)])) {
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
    // killed halfway (its notes gone and its name kept, or the reverse) counts.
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
        for (const QString& line : QString::fromUtf8(bytesOf(record)).split(u'\n', Qt::SkipEmptyParts)) {
            ++figures_.boxes;
            const QString text = line.section(u'\t', 1);
            if (text.startsWith(u"A save of"))
                ++figures_.questions;
            else if (text.startsWith(u"This category was still locked"))
                ++figures_.lockNotes;
            else if (text.startsWith(u"This Category is write protected"))
                ++figures_.lockRefusals;
            else if (text.startsWith(u"This Column is write protected"))
                ++figures_.columnRefusals;
            else if (text.startsWith(u"Do you really want to delete"))
                ++figures_.deleteQuestions;
            else {
                ++figures_.otherBoxes;
                std::fprintf(stderr, "box: %s\n", qPrintable(text.left(160)));
            }
        }
    }

    e2e::XDisplay& display_;
    e2e::ProgramCopy& copy_;
    QString folder_;
    std::map<int, QByteArray> notes_;
    std::map<int, std::vector<Word>> words_;
    std::array<int, kSlots> identityAt_{0, 1, 2, 3};
    std::array<bool, kSlots> hidden_{};
    QSet<QString> seenLeftovers_, seenReadOnly_;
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
    QStringList byAction;
    for (int a = 0; a < ACTIONS; ++a)
        byAction << QStringLiteral("%1 %2").arg(QLatin1String(kActionNames[a])).arg(f.killsByAction[size_t(a)]);
    std::printf("rounds %d, kills %d (%s)\n"
                "kills inside a move (the column file locked) %d, with a save's temporary file present %d, "
                "starts checked %d\n"
                "notes lost %d, categories hidden %d, names beside the wrong notes %d, deletes left half done %d\n"
                "leftovers after the next start: Rename_*.tmp %d, other temporary files %d, read-only files %d\n"
                "boxes shown %d: leftover questions %d, lock take-over notes %d, category write-protected %d, "
                "column write-protected %d, delete questions %d, other %d\n",
        f.rounds, f.kills, qPrintable(byAction.join(QStringLiteral(", "))), f.killsInMoves, f.killsWhileSaving,
        f.starts, f.notesLost, f.categoriesHidden, f.namesBesideWrongNotes, f.halfDeletes, f.renameLeftovers,
        f.otherLeftovers, f.readOnlyLeft, f.boxes, f.questions, f.lockNotes, f.lockRefusals, f.columnRefusals,
        f.deleteQuestions, f.otherBoxes);
    return f.notesLost == 0 && f.categoriesHidden == 0 && f.namesBesideWrongNotes == 0 ? 0 : 1;
}
