// Kills the real program at random moments of its saves and checks every start after it. The program
// runs on an X server of its own with three categories of about 1.3 MB in column 1; each round starts
// it, types a new word into the shown category, starts a save (switching the category, minimizing or
// leaving) and kills the program with SIGKILL some milliseconds later. Each run of the program types one
// word, so the words typed before a run's last completed save are the words that a category file has
// been seen holding: after every start, each of them must still be in its category's file. Not run by
// CI; see bench/save-stress.sh.
//
//   cv_save_stress [kills] [minutes]     (defaults 200 kills, at most 60 minutes)
#include "CategoryFolderGenerator.h"
#include "ProgramCopy.h"
#include "TypingSession.h" // the main window title only
#include "XDisplay.h"

#include "shared/LoadSaveUser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <map>
#include <vector>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int kCategories = 3;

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
    keys << QStringLiteral("space");
    return keys;
}

struct Word {
    QString text;
    bool saved = false; // seen in the category's file
    bool lost = false;  // counted lost already
};

struct Figures {
    int rounds = 0, kills = 0, killsWhileSaving = 0, notesLost = 0, categoriesHidden = 0, leftoversAfterStart = 0,
        starts = 0, boxes = 0, questions = 0, lockNotes = 0, lockRefusals = 0, otherBoxes = 0;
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
        // A first start writes the data files; then three big categories take the place of 1 to 3.
        QProcess* cv = copy_.start();
        const QString window = copy_.waitForMainWindow(cv, e2e::kMainWindowTitle);
        if (window.isEmpty() || !copy_.waitForStarted() || copy_.close(cv, window) != 0)
            return false;
        for (int button = 1; button <= kCategories; ++button) {
            QFile file(folder_ + categoryFile(button));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return false;
            bulk_[button] = generateCategoryFile({50, 13000, button, {}, 1});
            file.write(bulk_[button]);
        }
        TUser user = loadUser(folder_ + "User.xml", folder_);
        user.userSelectedColumn = 1;
        user.userColumn1.columnLastSelectedCategory = 1;
        return saveUser(user, folder_ + "User.xml", true) == RESULT_LOADSAVEOKAY;
    }

    Figures run(int kills, qint64 deadlineMs)
    {
        QElapsedTimer clock;
        clock.start();
        int word = 0;
        while (figures_.kills < kills && clock.elapsed() < deadlineMs) {
            ++figures_.rounds;
            const int shown = loadUser(folder_ + "User.xml", folder_).userColumn1.columnLastSelectedCategory;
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

            // A word into the shown category, then a save of it that the kill may interrupt.
            const int category = shown >= 1 && shown <= kCategories ? shown : 1;
            const QString typed = QStringLiteral("zq%1zq").arg(++word);
            display_.focusAndType(window, keysOf(typed));
            e2e::waitUntil([&] { return cv->state() != QProcess::Running || isLocked(category); }, 3000, 20);
            words_[category].push_back({typed});
            const int action = QRandomGenerator::global()->bounded(3);
            const QString keys[] = {category == kCategories ? QStringLiteral("ctrl+Up") : QStringLiteral("ctrl+Down"),
                QStringLiteral("F12"), QStringLiteral("alt+F4")};
            display_.sendKeys(window, {keys[action]});
            if (QRandomGenerator::global()->bounded(2) == 0) {
                QThread::msleep(QRandomGenerator::global()->bounded(0, 600));
            } else {
                // Into the save itself: once its temporary file shows, within the next few milliseconds.
                e2e::waitUntil(
                    [&] { return !QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty(); }, 1000,
                    1);
                QThread::msleep(QRandomGenerator::global()->bounded(0, 15));
            }
            if (cv->state() == QProcess::Running) {
                const bool saving = !QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty();
                cv->kill();
                cv->waitForFinished();
                ++figures_.kills;
                figures_.killsWhileSaving += saving ? 1 : 0;
            }
            noteSavedWords();
            countBoxes(boxes);
            if (qEnvironmentVariableIsSet("CV_STRESS_VERBOSE")) {
                const QByteArray bytes = textOf(folder_ + categoryFile(category));
                std::fprintf(stderr, "round %d: %s typed into %d, action %d; after the kill: %s | %s\n",
                    figures_.rounds, qPrintable(typed), category, action,
                    bytes.mid(bytes.indexOf("zq"), 40).constData(),
                    qPrintable(QDir(folder_).entryList({QStringLiteral("*.tmp")}, QDir::Files).join(u' ')));
            }
        }
        // The last start after the last kill is checked as well.
        QProcess* cv = nullptr;
        {
            const QString boxes = copy_.runtimeDir() + QStringLiteral("/boxes-last.txt");
            ScopedEnvironment record("CV_MESSAGE_RECORD", boxes);
            ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,Yes,Yes,Yes"));
            cv = copy_.start();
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
    bool isLocked(int category) const
    {
        return !(QFile::permissions(folder_ + categoryFile(category)) & QFile::WriteOwner);
    }

    void noteSavedWords()
    {
        for (int category = 1; category <= kCategories; ++category) {
            const QByteArray bytes = textOf(folder_ + categoryFile(category));
            for (Word& word : words_[category])
                word.saved = word.saved || bytes.contains(word.text.toLatin1());
        }
    }

    void checkAfterStart()
    {
        noteSavedWords(); // a copy put in place at the start counts as saved from now on
        const QFileInfoList leftovers = QDir(folder_).entryInfoList({QStringLiteral("*.tmp")}, QDir::Files);
        figures_.leftoversAfterStart += int(leftovers.size());
        for (const QFileInfo& leftover : leftovers)
            std::fprintf(stderr, "round %d: after the start %s (%lld bytes) is left\n", figures_.rounds,
                qPrintable(leftover.fileName()), static_cast<long long>(leftover.size()));
        for (int category = 1; category <= kCategories; ++category) {
            const QByteArray bytes = textOf(folder_ + categoryFile(category));
            // The generated notes end every category; a file without them no longer shows them.
            if (!bytes.contains(QByteArray(bulk_[category].mid(bulk_[category].size() / 2, 200)).replace("\r\n", ""))) {
                ++figures_.categoriesHidden;
                std::fprintf(stderr, "round %d: %s lost its notes\n", figures_.rounds,
                    qPrintable(categoryFile(category)));
            }
            for (Word& word : words_[category]) {
                if (word.saved && !word.lost && !bytes.contains(word.text.toLatin1())) {
                    word.lost = true;
                    ++figures_.notesLost;
                    const qsizetype at = bytes.indexOf("zq");
                    std::fprintf(stderr, "round %d: %s lost %s; its words begin: %s\n", figures_.rounds,
                        qPrintable(categoryFile(category)), qPrintable(word.text),
                        at < 0 ? "" : bytes.mid(at, 80).constData());
                }
            }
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
            else {
                ++figures_.otherBoxes;
                std::fprintf(stderr, "box: %s\n", qPrintable(text.left(160)));
            }
        }
    }

    e2e::XDisplay& display_;
    e2e::ProgramCopy& copy_;
    QString folder_;
    std::map<int, QByteArray> bulk_;
    std::map<int, std::vector<Word>> words_;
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
    std::printf("rounds %d, kills %d (with a save's temporary file present %d), starts checked %d\n"
                "notes lost %d, categories hidden %d, leftovers after the next start %d\n"
                "boxes shown %d: leftover questions %d, lock take-over notes %d, write-protected refusals %d, "
                "other %d\n",
        f.rounds, f.kills, f.killsWhileSaving, f.starts, f.notesLost, f.categoriesHidden, f.leftoversAfterStart,
        f.boxes, f.questions, f.lockNotes, f.lockRefusals, f.otherBoxes);
    return f.notesLost == 0 && f.categoriesHidden == 0 ? 0 : 1;
}
