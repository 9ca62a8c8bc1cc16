// Kills a saving process at random moments, N times, and checks every category file afterwards: each
// must read whole, hold one complete version, and never go back to an older one. Not run by CI; see
// bench/save-stress.sh.
//
//   cv_save_stress [runs]           the check (default 150 runs)
//   cv_save_stress --child FOLDER G  saves forever, generations from G on (started by the check)
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategorySaveFile.h"
#include "categories/InterruptedSaves.h"
#include "pages/DesignTables.h"
#include "shared/FileOperations.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <map>

namespace {

constexpr int kCategories = 3;
constexpr int kPages = 10;
constexpr int kFields = 4;

QString categoryPath(const QString& folder, int n)
{
    return QStringLiteral("%1/01-%2-Category.cvw").arg(folder).arg(n, 2, 10, QLatin1Char('0'));
}

// Every field of every page carries the generation, with some bulk so that a save takes a while.
QByteArray categoryOfGeneration(qint64 generation)
{
    TCategoryContent content;
    const QString bulk(2000, u'x');
    for (int p = 1; p <= kPages; ++p) {
        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = QStringLiteral("P%1").arg(p);
        page.designCode = FOUR_FIELDS_SQUARES;
        for (int k = 1; k <= kFields; ++k) {
            TCategoryField& field = page.fields.emplace_back();
            field.isEmpty = false;
            field.rtfLines = {QStringLiteral("{\\rtf1\\ansi generation %1\\par").arg(generation), bulk, QStringLiteral("}")};
        }
    }
    return writeCategoryFile(content);
}

// The one generation that the whole file holds; -1 when it is damaged, incomplete or mixed.
qint64 generationIn(const QString& path)
{
    const TXmlLoadResult loaded = loadXmlLines(path, QStringLiteral("CorvellumCategory"), 0);
    TCategoryContent content;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY || parseCategoryFile(loaded.xmlLines, content) != RESULT_LOADSAVEOKAY)
        return -1;
    if (content.pages.size() != std::size_t(kPages))
        return -1;
    static const QRegularExpression number(QStringLiteral("generation (\\d+)"));
    qint64 found = -1;
    for (const TCategoryPage& page : content.pages) {
        if (page.fields.size() != std::size_t(kFields))
            return -1;
        for (const TCategoryField& field : page.fields) {
            const auto match = number.match(field.rtfLines.value(0));
            if (!match.hasMatch() || (found >= 0 && match.captured(1).toLongLong() != found))
                return -1;
            found = match.captured(1).toLongLong();
        }
    }
    return found;
}

int child(const QString& folder, qint64 generation)
{
    for (;; ++generation) {
        const int n = 1 + int(generation % kCategories);
        if (!writeCategoryFileAtomically(categoryPath(folder, n), categoryOfGeneration(generation)))
            return 2;
    }
}

int check(int runs)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    std::map<int, qint64> seen;
    for (int n = 1; n <= kCategories; ++n) {
        writeCategoryFileAtomically(categoryPath(folder, n), categoryOfGeneration(0));
        seen[n] = 0;
    }
    int killsMidSave = 0, restored = 0, keptCopies = 0, filesLost = 0;
    for (int run = 1; run <= runs; ++run) {
        QProcess saver;
        saver.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--child"), folder, QString::number(qint64(run) * 1000000)});
        if (!saver.waitForStarted())
            return 3;
        QThread::msleep(QRandomGenerator::global()->bounded(20, 400));
        saver.kill();
        saver.waitForFinished();
        if (!QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files).isEmpty())
            ++killsMidSave;

        // The next start: put right what the kill left, then read every file.
        const TInterruptedSaves saves = recoverInterruptedSaves(folder, [](const TLeftoverQuestion&) { return TLeftoverChoice::PutInPlace; }, -1);
        restored += int(saves.restored.size());
        keptCopies += int(saves.kept.size());
        for (const QString& name : saves.kept) {
            // A kept copy must be a complete save too; then the user deletes it.
            if (generationIn(folder + u'/' + name) < 0)
                ++filesLost;
            QFile::remove(folder + u'/' + name);
        }
        for (int n = 1; n <= kCategories; ++n) {
            const qint64 generation = generationIn(categoryPath(folder, n));
            if (generation < seen[n]) {
                ++filesLost;
                std::fprintf(stderr, "run %d: 01-%02d-Category.cvw lost (generation %lld, before %lld)\n", run, n,
                    static_cast<long long>(generation), static_cast<long long>(seen[n]));
                writeCategoryFileAtomically(categoryPath(folder, n), categoryOfGeneration(seen[n]));
            } else {
                seen[n] = generation;
            }
        }
    }
    std::printf("runs %d, kills mid-save %d, copies kept and named %d, files restored %d, files lost %d\n", runs,
        killsMidSave, keptCopies, restored, filesLost);
    return filesLost == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1StringView("--child"))
        return child(args[2], args[3].toLongLong());
    return check(args.size() > 1 ? args[1].toInt() : 150);
}
