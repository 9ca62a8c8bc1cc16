// No note lost to a crash mid-save, a folder that cannot be written, a second copy on the same folder
// or something other than a file under a data file's name.
#include "CategoryStoreTestSupport.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategorySaveFile.h"
#include "categories/InterruptedSaves.h"
#include "shared/LoadSaveColumn.h"
#include "shell/CategoryMoveRecord.h"
#include "shell/MessageRoutines.h"

#include <QFileInfo>
#include <map>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <utime.h>

using namespace storetest;
using platform::FileOp;
using platform::MessageAnswer;

namespace {

struct SaveSafetyTest : StoreTest {
    // A copy that saved "old" and then typed " new" behind it.
    std::unique_ptr<TCopy> copyWithSavedAndTypedText()
    {
        auto c = copy();
        c->store->LoadCategory();
        c->field(1, 1)->setFocus();
        typeText(c->field(1, 1), QStringLiteral("old"));
        c->store->SaveCategory();
        typeText(c->field(1, 1), QStringLiteral(" new"));
        return c;
    }
    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void makeOld(const QString& name)
    {
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct utimbuf times {
            1000000000, 1000000000
        };
        ASSERT_EQ(::utime(path.constData(), &times), 0);
    }
    // The next start: leftovers are put right, each question answered with choice, then a new copy loads
    // the category. The copy stopped before has ended by then (it ran before a restart, as this process
    // is seen from a later boot), so its locks are no live copy's.
    QString textAfterRestart(TInterruptedSaves* saves = nullptr, TLeftoverChoice choice = TLeftoverChoice::Keep)
    {
        qputenv("CV_BOOT_ID", "a-later-boot");
        const TInterruptedSaves found = recoverInterruptedSaves(dir.path(), answering(choice), 0);
        qunsetenv("CV_BOOT_ID");
        if (saves)
            *saves = found;
        auto next = copy();
        next->store->LoadCategory();
        return next->field(1, 1) ? next->field(1, 1)->toPlainText() : QString();
    }
    TLeftoverAsk answering(TLeftoverChoice choice)
    {
        return [this, choice](const TLeftoverQuestion& question) {
            questions.push_back(question);
            return choice;
        };
    }
    // A category of one page whose first field holds text.
    static QByteArray categoryHolding(const QString& text)
    {
        TCategoryContent content;
        TCategoryPage& page = content.pages.emplace_back();
        page.designCode = TWO_FIELDS_HORIZONTAL;
        TCategoryField& field = page.fields.emplace_back();
        field.isEmpty = text.isEmpty();
        field.rtfLines = {QStringLiteral("{\\rtf1\\ansi %1\\par").arg(text), QStringLiteral("}")};
        return writeCategoryFile(content);
    }
    // A column with the names of its first two buttons, and the same with those two exchanged.
    static std::pair<TColumn, TColumn> firstTwoNamesSwapped()
    {
        TColumn before;
        before.columnCategories[0] = {QStringLiteral("Work"), CATEGORYRED};
        before.columnCategories[1] = {QStringLiteral("Home"), CATEGORYNORMAL};
        TColumn after = before;
        std::swap(after.columnCategories[0], after.columnCategories[1]);
        return {before, after};
    }
    std::vector<TLeftoverQuestion> questions;
};

} // namespace

TEST_F(SaveSafetyTest, ASaveStoppedBetweenAnyTwoStepsLeavesTheOldOrTheNewVersion)
{
    struct Case {
        const char* point;
        bool newCopyLeft; // the complete new version stands beside the file and is offered to the user
    };
    const Case cases[] = {
        {"category-save:written", true},
        {"category-save:unlocked", true},
        {"category-save:renamed", false},
    };
    const struct {
        TLeftoverChoice choice;
        bool newVersion; // the text the next start shows when the copy was offered
    } answers[]
        = {{TLeftoverChoice::PutInPlace, true}, {TLeftoverChoice::Remove, false}, {TLeftoverChoice::Keep, false}};
    for (const Case& k : cases) {
        for (const auto& answer : answers) {
            for (const QString& name : filesIn(dir.path())) {
                QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
                QFile::remove(dir.filePath(name));
            }
            {
                auto dead = copyWithSavedAndTypedText();
                platform::armCrashPoint(QString::fromLatin1(k.point));
                EXPECT_THROW(dead->store->SaveCategory(), platform::SimulatedCrash) << k.point;
            }
            boxes.clear();
            questions.clear();
            TInterruptedSaves saves;
            const bool newVersion = !k.newCopyLeft || answer.newVersion;
            EXPECT_EQ(textAfterRestart(&saves, answer.choice),
                newVersion ? QStringLiteral("old new") : QStringLiteral("old"))
                << k.point;
            EXPECT_TRUE(boxes.texts().isEmpty()) << k.point << boxes.texts().join(u'|').toStdString();
            EXPECT_TRUE(saves.restored.isEmpty() && saves.kept.isEmpty()) << k.point;
            ASSERT_EQ(questions.size(), k.newCopyLeft ? 1u : 0u) << k.point;
            const bool keptForLater = k.newCopyLeft && answer.choice == TLeftoverChoice::Keep;
            EXPECT_EQ(filesIn(dir.path()).size(), keptForLater ? 2 : 1) << k.point;
            if (k.newCopyLeft) {
                EXPECT_TRUE(questions[0].copy.startsWith(u"01-01-Category.cvw_{")) << k.point;
                EXPECT_EQ(questions[0].sample, QStringLiteral("old new")) << k.point;
                EXPECT_FALSE(questions[0].fileHoldsMore) << k.point;
                const QString text = leftoverQuestionText(questions[0]);
                EXPECT_TRUE(text.contains(questions[0].copy) && text.contains(u"old new")) << k.point;
            }
        }
    }
}

TEST_F(SaveSafetyTest, AMissingEmptiedOrCutShortFileIsRestoredFromTheNewestCompleteCopy)
{
    const QString older = QStringLiteral("01-01-Category.cvw_qw_{11111111-2222-3333-4444-555555555555}.tmp");
    const QString newer = QStringLiteral("01-01-Category.cvw_{66666666-2222-3333-4444-555555555555}.tmp");
    struct Case {
        const char* what;
        std::function<void()> target; // what stands under the category's name
        bool setAside;
    };
    const Case cases[] = {
        {"missing", [] {}, false},
        {"zero bytes", [&] { writeFile(QStringLiteral("01-01-Category.cvw"), QByteArray()); }, false},
        {"cut short", [&] { writeFile(QStringLiteral("01-01-Category.cvw"), categoryHolding("cut").left(300)); }, true},
    };
    for (const Case& k : cases) {
        for (const QString& name : filesIn(dir.path()))
            QFile::remove(dir.filePath(name));
        k.target();
        writeFile(older, categoryHolding("newer older"));
        makeOld(older);
        writeFile(newer, categoryHolding("newer"));
        // Incomplete leftovers of an old save, or of a save whose writer has gone, go; one that a running
        // save still writes stays, and the files that the repair question set aside are the user's.
        writeFile(QStringLiteral("CorvellumTempFile_{77777777-2222-3333-4444-555555555555}.tmp"), "<?xml");
        makeOld(QStringLiteral("CorvellumTempFile_{77777777-2222-3333-4444-555555555555}.tmp"));
        writeFile(QStringLiteral("Column1.xml_{88888888-2222-3333-4444-555555555555}.tmp"), QByteArray());
        QFile written(dir.filePath(QStringLiteral("Column1.xml_{88888888-2222-3333-4444-555555555555}.tmp")));
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Append));
        ASSERT_EQ(::flock(written.handle(), LOCK_EX), 0);
        writeFile(QStringLiteral("01-02-Category.cvw_{AAAAAAAA-2222-3333-4444-555555555555}.tmp"), "<?xml");
        writeFile(QStringLiteral("Category_{99999999-2222-3333-4444-555555555555}.tmp"), "<?xml damaged");
        makeOld(QStringLiteral("Category_{99999999-2222-3333-4444-555555555555}.tmp"));
        const QStringList before = filesIn(dir.path());

        questions.clear();
        const TInterruptedSaves saves = recoverInterruptedSaves(dir.path(), answering(TLeftoverChoice::Keep));
        EXPECT_EQ(saves.restored, QStringList{QStringLiteral("01-01-Category.cvw (from %1)").arg(newer)}) << k.what;
        // The older copy holds a line that the restored file lacks: it is offered, not removed.
        ASSERT_EQ(questions.size(), 1u) << k.what;
        EXPECT_EQ(questions[0].copy, older) << k.what;
        EXPECT_EQ(saves.postponed, QStringList{older}) << k.what;
        EXPECT_EQ(saves.removed, 2) << k.what;
        EXPECT_TRUE(
            filesIn(dir.path()).contains(QStringLiteral("Column1.xml_{88888888-2222-3333-4444-555555555555}.tmp")));
        EXPECT_FALSE(filesIn(dir.path())
                         .contains(QStringLiteral("01-02-Category.cvw_{AAAAAAAA-2222-3333-4444-555555555555}.tmp")));
        ASSERT_EQ(saves.setAside.size(), k.setAside ? 1 : 0) << k.what;
        QStringList added;
        for (const QString& name : filesIn(dir.path()))
            if (!before.contains(name) && name != QLatin1StringView("01-01-Category.cvw"))
                added << name;
        if (k.setAside) {
            ASSERT_EQ(added.size(), 1) << k.what;
            EXPECT_TRUE(added[0].startsWith(u"Category_{")) << k.what;
            EXPECT_EQ(bytesOf(dir.filePath(added[0])), categoryHolding("cut").left(300)) << k.what;
            EXPECT_TRUE(saves.setAside[0].contains(added[0])) << k.what;
        }
        const QString message = interruptedSavesMessage(saves, dir.path());
        EXPECT_TRUE(message.contains(newer)) << k.what;
        auto next = copy();
        next->store->LoadCategory();
        EXPECT_EQ(next->field(1, 1)->toPlainText(), QStringLiteral("newer")) << k.what;
    }
}

TEST_F(SaveSafetyTest, CopiesThatAddNothingGoAndOnlyTheNewestOtherIsOffered)
{
    const QString file = QStringLiteral("01-01-Category.cvw");
    const auto copyName = [](int n) {
        return QStringLiteral("01-01-Category.cvw_{%1-2222-3333-4444-555555555555}.tmp").arg(n * 11111111);
    };
    struct Case {
        TLeftoverChoice choice;
        const char* fileAfter;
        QStringList copiesAfter;
    };
    const Case cases[] = {
        {TLeftoverChoice::PutInPlace, "alpha beta gamma", {}},
        {TLeftoverChoice::Remove, "alpha beta", {}},
        {TLeftoverChoice::Keep, "alpha beta", {copyName(4)}},
    };
    for (const Case& k : cases) {
        for (const QString& name : filesIn(dir.path()))
            QFile::remove(dir.filePath(name));
        writeFile(copyName(1), categoryHolding("alpha beta")); // equal to the file
        writeFile(copyName(2), categoryHolding("alpha"));      // older than the file, nothing of its own
        writeFile(copyName(3), categoryHolding("alpha beta gam"));
        for (int n = 1; n <= 3; ++n)
            makeOld(copyName(n));
        writeFile(copyName(4), categoryHolding("alpha beta gamma")); // the newest: holds "gamma"
        writeFile(file, categoryHolding("alpha beta"));

        questions.clear();
        const TInterruptedSaves saves = recoverInterruptedSaves(dir.path(), answering(k.choice));
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].copy, copyName(4));
        EXPECT_EQ(questions[0].sample, QStringLiteral("alpha beta gamma"));
        EXPECT_TRUE(bytesOf(dir.filePath(file)).contains(k.fileAfter)) << k.fileAfter;
        EXPECT_EQ(filesIn(dir.path()), QStringList{file} + k.copiesAfter) << k.fileAfter;
        EXPECT_TRUE(interruptedSavesMessage(saves, dir.path()).isEmpty()) << k.fileAfter;
    }
}

// A column file's names belong to their buttons: a newer copy that holds them in another order (a move
// whose column save was stopped) is offered like a category's copy, never removed unasked.
TEST_F(SaveSafetyTest, ANewerColumnCopyWithTheNamesInAnotherOrderIsOffered)
{
    const QString file = QStringLiteral("Column1.xml");
    const QString copyName = QStringLiteral("Column1.xml_{12345678-1234-1234-1234-123456789ABC}.tmp");
    const auto [before, after] = firstTwoNamesSwapped();
    for (const TLeftoverChoice choice : {TLeftoverChoice::PutInPlace, TLeftoverChoice::Remove}) {
        ASSERT_EQ(saveColumn(before, dir.filePath(file), true), 0);
        makeOld(file);
        ASSERT_EQ(saveColumn(after, dir.filePath(copyName), true), 0);
        questions.clear();
        recoverInterruptedSaves(dir.path(), answering(choice));
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0].copy, copyName);
        EXPECT_EQ(questions[0].sample, QStringLiteral("button 1: Home NORMAL"));
        EXPECT_EQ(loadColumn(dir.filePath(file)), choice == TLeftoverChoice::PutInPlace ? after : before);
        EXPECT_EQ(filesIn(dir.path()), QStringList{file});
    }
}

// The question stays open while other copies run: a Yes puts the copy in place only over the file the question
// was shown against. A file that another copy changed meanwhile (a move settled, a save) stays, and so does
// the copy, for the next start.
TEST_F(SaveSafetyTest, AYesPutsTheCopyInPlaceOnlyOverTheFileItWasAskedAbout)
{
    const QString file = QStringLiteral("Column1.xml");
    const QString copyName = QStringLiteral("Column1.xml_{12345678-1234-1234-1234-123456789ABC}.tmp");
    const auto [before, after] = firstTwoNamesSwapped();
    ASSERT_EQ(saveColumn(before, dir.filePath(file), true), 0);
    makeOld(file);
    ASSERT_EQ(saveColumn(after, dir.filePath(copyName), true), 0);
    TColumn meanwhile = before;
    meanwhile.columnCategories[2] = {QStringLiteral("Garden"), CATEGORYNORMAL};
    const TInterruptedSaves saves = recoverInterruptedSaves(dir.path(), [&](const TLeftoverQuestion&) {
        EXPECT_EQ(saveColumn(meanwhile, dir.filePath(file), true), 0);
        return TLeftoverChoice::PutInPlace;
    });
    EXPECT_EQ(loadColumn(dir.filePath(file)), meanwhile);
    EXPECT_TRUE(saves.putInPlace.isEmpty());
    EXPECT_EQ(saves.postponed, QStringList{copyName});
    EXPECT_TRUE(QFile::exists(dir.filePath(copyName)));
}

// Until a move's record is settled it decides which names stand beside which notes: a copy of a file that a
// record names (the columns of its two categories, a column whose lock it holds, the two category files; a
// record that cannot be read names every file) is not offered, and neither is a copy of a file that a copy
// which may still run holds locked. It stays for a later start.
TEST_F(SaveSafetyTest, ACopyIsNotOfferedWhileAMoveRecordOrALiveCopysLockDecidesItsFile)
{
    const TLockOwners owners;
    const QString guid = QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp");
    const QString record = QStringLiteral("CategoryMove_{12345678-1234-1234-1234-123456789ABD}.tmp");
    const auto [before, after] = firstTwoNamesSwapped();
    const auto moveRecord = [&](std::array<int, 2> numbers, QList<int> lockedColumns) {
        return [&, numbers, lockedColumns] {
            TCategoryMove move;
            move.numbers = numbers;
            move.entries = {before.columnCategories[0], before.columnCategories[1]};
            move.digests = {QStringLiteral("00"), QStringLiteral("11")};
            move.lockedColumns = lockedColumns;
            move.owner = owners.live.process;
            move.boot = owners.live.boot;
            const QString written = writeMoveRecord(dir.path() + u'/', move);
            ASSERT_FALSE(written.isEmpty());
            ASSERT_TRUE(QFile::rename(written, dir.filePath(record)));
        };
    };
    const auto lockedBy = [&](const TLockOwner& owner, const QString& file) {
        return [&, owner, file] {
            ASSERT_TRUE(platform::setReadOnly(dir.filePath(file), true));
            ASSERT_TRUE(noteLockTaken(lockNotesFolder(), dir.filePath(file), owner));
        };
    };
    const QString column = QStringLiteral("Column1.xml"), category = QStringLiteral("01-03-Category.cvw");
    struct Case {
        const char* what;
        QString file;
        std::function<void()> meanwhile;
        bool offered;
    };
    const Case cases[] = {
        {"a move within the column", column, moveRecord({3, 4}, {1}), false},
        {"a move into the column from the next one", column, moveRecord({21, 20}, {1, 2}), false},
        {"a move that holds the column's lock only", column, moveRecord({43, 44}, {1, 3}), false},
        {"a move in another column", column, moveRecord({23, 24}, {2}), true},
        {"a record that cannot be read", column, [&] { writeFile(record, "{\"move\": 1, \"numb"); }, false},
        {"the category moved", category, moveRecord({3, 4}, {1}), false},
        {"another category moved", category, moveRecord({5, 6}, {1}), true},
        {"the column locked by a copy that still runs", column, lockedBy(owners.live, column), false},
        {"the category locked by a copy that still runs", category, lockedBy(owners.live, category), false},
        {"the column locked by a copy that has ended", column, lockedBy(owners.ended, column), true},
        {"nothing", column, [] {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString& name : filesIn(dir.path())) {
            platform::setReadOnly(dir.filePath(name), false);
            QFile::remove(dir.filePath(name));
        }
        const bool isColumn = k.file == column;
        const QByteArray old = isColumn ? columnFileBytes(before) : categoryHolding(QStringLiteral("old"));
        const QByteArray copied = isColumn ? columnFileBytes(after) : categoryHolding(QStringLiteral("old and new"));
        writeFile(k.file, old);
        makeOld(k.file);
        writeFile(k.file + guid, copied);
        k.meanwhile();
        questions.clear();
        const TInterruptedSaves saves = recoverInterruptedSaves(dir.path(), answering(TLeftoverChoice::PutInPlace));
        EXPECT_EQ(questions.size(), k.offered ? 1u : 0u);
        EXPECT_EQ(bytesOf(dir.filePath(k.file)), k.offered ? copied : old);
        EXPECT_EQ(QFile::exists(dir.filePath(k.file + guid)), !k.offered);
        EXPECT_EQ(saves.heldBack, k.offered ? QStringList() : QStringList{k.file + guid});
        EXPECT_TRUE(interruptedSavesMessage(saves, dir.path()).isEmpty());
    }
}

TEST_F(SaveSafetyTest, ACategoryEmptiedOnPurposeIsNeverReplacedWithoutAsking)
{
    // The user emptied the category after the crash that left the copy; the file is newer than the copy.
    const QString copyName = QStringLiteral("01-01-Category.cvw_{12345678-2222-3333-4444-555555555555}.tmp");
    writeFile(copyName, categoryHolding("81 old notes"));
    makeOld(copyName);
    writeFile(QStringLiteral("01-01-Category.cvw"), newEmptyCategoryFile());

    EXPECT_EQ(textAfterRestart(nullptr, TLeftoverChoice::Remove), QString());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_GT(questions[0].fileSaved, questions[0].copySaved);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"01-01-Category.cvw"});
}

// A copy held back at one start can outlive a later save of its file. Once the file holds text of its own that
// is newer than the copy, a Yes would throw that later text away: such a copy is kept and named instead of
// offered, and the file stays. A copy newer than the file is still offered.
TEST_F(SaveSafetyTest, ACopyOlderThanALaterSaveOfItsFileIsKeptNotOffered)
{
    const QString guid = QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp");
    const auto [before, after] = firstTwoNamesSwapped();
    struct Case {
        QString file;
        QByteArray copied, saved;
    };
    const Case cases[] = {
        {QStringLiteral("02-01-Category.cvw"), categoryHolding(QStringLiteral("typed before the crash")),
            categoryHolding(QStringLiteral("typed after the next start"))},
        {QStringLiteral("Column2.xml"), columnFileBytes(after), columnFileBytes(before)},
    };
    for (const Case& k : cases) {
        for (const bool copyIsOlder : {true, false}) {
            SCOPED_TRACE((k.file + (copyIsOlder ? " copy older" : " copy newer")).toStdString());
            for (const QString& name : filesIn(dir.path()))
                QFile::remove(dir.filePath(name));
            writeFile(k.file + guid, k.copied);
            writeFile(k.file, k.saved);
            makeOld(copyIsOlder ? k.file + guid : k.file);
            questions.clear();
            const TInterruptedSaves saves = recoverInterruptedSaves(dir.path(), answering(TLeftoverChoice::PutInPlace));
            EXPECT_EQ(questions.size(), copyIsOlder ? 0u : 1u);
            EXPECT_EQ(bytesOf(dir.filePath(k.file)), copyIsOlder ? k.saved : k.copied);
            EXPECT_EQ(QFile::exists(dir.filePath(k.file + guid)), copyIsOlder);
            EXPECT_EQ(interruptedSavesMessage(saves, dir.path()).contains(k.file + guid), copyIsOlder);
        }
    }
}

TEST_F(SaveSafetyTest, CopiesOfSettingsFilesGoOnceTheFileReadsWhole)
{
    const QByteArray user = "<?xml version=\"1.0\"?>\r\n<CorvellumUser>\r\n    <Layout>\r\n</CorvellumUser>\r\n";
    writeFile(QStringLiteral("User.xml"), user);
    writeFile(QStringLiteral("User.xml_{12345678-2222-3333-4444-555555555555}.tmp"), user);
    QByteArray changed = user;
    writeFile(QStringLiteral("User.xml_{22345678-2222-3333-4444-555555555555}.tmp"),
        changed.replace("Layout", "Fonts"));
    // An earlier version's unnamed copy, told by its root.
    writeFile(QStringLiteral("CorvellumTempFile_{32345678-2222-3333-4444-555555555555}.tmp"), changed);
    // A settings file that is missing is put back from its copy.
    writeFile(QStringLiteral("Calendar.xml_{42345678-2222-3333-4444-555555555555}.tmp"),
        "<?xml version=\"1.0\"?>\r\n<CorvellumCalendar>\r\n</CorvellumCalendar>\r\n");

    const TInterruptedSaves saves = recoverInterruptedSaves(dir.path(), answering(TLeftoverChoice::Keep));
    EXPECT_TRUE(questions.empty());
    EXPECT_EQ(saves.removed, 3);
    EXPECT_EQ(saves.restored.size(), 1);
    EXPECT_TRUE(saves.kept.isEmpty());
    EXPECT_EQ(filesIn(dir.path()), (QStringList{"Calendar.xml", "User.xml"}));
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("User.xml"))), user);
}

TEST_F(SaveSafetyTest, AFolderThatCannotBeWrittenOrAFullDiskKeepsTheTextAndTheProgram)
{
    struct Case {
        const char* what;
        FileOp op;
        QString pattern;
        bool rightsMessage;
    };
    const Case cases[] = {
        // No new file can be made in the folder, so the folder test fails too.
        {"read-only folder", FileOp::Create, QStringLiteral("*.tmp"), true},
        {"full disk", FileOp::Write, QStringLiteral("01-01-Category.cvw_*"), false},
        {"rename refused", FileOp::Rename, QStringLiteral("01-01-Category.cvw"), false},
    };
    for (const Case& k : cases) {
        QTemporaryDir folder;
        TCopy c(folder.path());
        c.store->LoadCategory();
        c.field(1, 1)->setFocus();
        typeText(c.field(1, 1), QStringLiteral("typed"));
        const QByteArray before = bytesOf(c.path());
        boxes.clear();
        platform::injectFileFault(k.op, k.pattern);
        boxes.answerNext(MessageAnswer::NO);
        c.store->SaveCategory();

        const QStringList texts = boxes.texts();
        ASSERT_EQ(texts.size(), k.rightsMessage ? 2 : 1) << k.what << texts.join(u'|').toStdString();
        if (k.rightsMessage) {
            EXPECT_EQ(texts[0], fileRightsErrorText(1, c.store->dataPath)) << k.what;
        }
        EXPECT_EQ(texts.last(), categorySaveRetryQuestion(c.path())) << k.what;
        EXPECT_EQ(c.exits, 0) << k.what;
        EXPECT_FALSE(c.store->emergencyExit()) << k.what;
        EXPECT_TRUE(c.store->categoryChanged) << k.what;
        EXPECT_EQ(c.field(1, 1)->toPlainText(), QStringLiteral("typed")) << k.what;
        EXPECT_EQ(bytesOf(c.path()), before) << k.what;
        EXPECT_TRUE(platform::isReadOnly(c.path())) << k.what; // still this copy's
        EXPECT_EQ(filesIn(folder.path()), QStringList{"01-01-Category.cvw"}) << k.what;

        // Once the folder can be written again, the next save keeps the text.
        platform::clearFileFaults();
        c.store->SaveCategory();
        EXPECT_FALSE(c.store->categoryChanged) << k.what;
        EXPECT_TRUE(bytesOf(c.path()).contains("typed")) << k.what;
        EXPECT_FALSE(platform::isReadOnly(c.path())) << k.what;
        QFile::setPermissions(c.path(), QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(SaveSafetyTest, TwoCopiesWithIgnoreLoseNoSavedEdit)
{
    auto first = copy();
    auto second = copy();
    first->store->LoadCategory();
    second->store->LoadCategory();
    first->field(1, 1)->setFocus();
    typeText(first->field(1, 1), QStringLiteral("mine"));

    // The second copy meets the lock, removes it with Ignore, edits and saves.
    boxes.answerNext(MessageAnswer::IGNORE);
    second->field(1, 1)->setFocus();
    typeText(second->field(1, 1), QStringLiteral("x"));
    ASSERT_EQ(boxes.texts().size(), 1);
    typeText(second->field(1, 1), QStringLiteral("theirs"));
    second->store->SaveCategory();
    ASSERT_TRUE(bytesOf(second->path()).contains("theirs"));

    // The first copy's save asks instead of overwriting; No keeps both versions.
    boxes.clear();
    boxes.answerNext(MessageAnswer::NO);
    first->store->SaveCategory();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(u"Another copy of Corvellum has saved the category"));
    EXPECT_TRUE(bytesOf(first->path()).contains("theirs"));
    EXPECT_TRUE(first->store->categoryChanged);
    EXPECT_EQ(first->field(1, 1)->toPlainText(), QStringLiteral("mine"));

    // Yes replaces it, knowingly.
    boxes.answerNext(MessageAnswer::YES);
    first->store->SaveCategory();
    EXPECT_TRUE(bytesOf(first->path()).contains("mine"));
    EXPECT_FALSE(first->store->categoryChanged);
    // Its own save is no other copy's: the next one asks nothing.
    boxes.clear();
    typeText(first->field(1, 1), QStringLiteral("more"));
    first->store->SaveCategory();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(bytesOf(first->path()).contains("minemore"));
}

// "Replace what another copy saved?" is asked for another copy's save only. Where the file under the shown
// category's name now holds another category (another copy moved the categories, or a record of a move not
// yet settled names it), nothing is written and nothing asks: the text stays on screen unsaved and the
// category changed, as after No.
TEST_F(SaveSafetyTest, NoQuestionWritesOneCategorysNotesIntoAnothersFile)
{
    const TLockOwners owners;
    const QString shown = dir.filePath(QStringLiteral("01-01-Category.cvw"));
    const QString neighbour = dir.filePath(QStringLiteral("01-02-Category.cvw"));
    const QString swap = dir.filePath(QStringLiteral("Rename_{12345678-1234-1234-1234-123456789ABC}.tmp"));
    const QString record = dir.filePath(QStringLiteral("CategoryMove_{12345678-1234-1234-1234-123456789ABD}.tmp"));
    // Another copy's move: the locks cleared, the two files exchanged in one step or three renames.
    const auto exchange = [&] {
        ASSERT_TRUE(platform::setReadOnly(shown, false));
        if (platform::exchangeFiles(shown, neighbour) == platform::ExchangeResult::Exchanged)
            return;
        ASSERT_TRUE(platform::renameNoReplace(neighbour, swap));
        ASSERT_TRUE(platform::renameNoReplace(shown, neighbour));
        ASSERT_TRUE(platform::renameNoReplace(swap, shown));
    };
    // The same move stopped after its second rename, the moved category's notes under the third name.
    const auto halfMoved = [&] {
        ASSERT_TRUE(platform::setReadOnly(shown, false));
        ASSERT_TRUE(platform::renameNoReplace(shown, swap));
        ASSERT_TRUE(platform::renameNoReplace(neighbour, shown));
    };
    const auto recordOf = [&](const TLockOwner& owner) {
        TCategoryMove move;
        move.numbers = {1, 2};
        move.entries
            = {TCategory{QStringLiteral("Shown"), CATEGORYNORMAL}, TCategory{QStringLiteral("Next"), CATEGORYRED}};
        move.digests = {QStringLiteral("00"), QStringLiteral("11")};
        move.swapName = QFileInfo(swap).fileName();
        move.lockedColumns = {1};
        move.owner = owner.process;
        move.boot = owner.boot;
        return writeMoveRecord(dir.path() + u'/', move);
    };
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool asked;
    };
    const Case cases[] = {
        {"exchanged with its neighbour by another copy", exchange, false},
        {"half moved by another copy that still runs",
            [&] {
                ASSERT_FALSE(recordOf(owners.live).isEmpty());
                halfMoved();
            },
            false},
        {"half moved under a record that cannot be read",
            [&] {
                writeFile(QFileInfo(record).fileName(), "{\"move\": 1, \"numb");
                halfMoved();
            },
            false},
        {"saved by another copy",
            [&] {
                ASSERT_TRUE(platform::setReadOnly(shown, false));
                ASSERT_TRUE(writeCategoryFileAtomically(shown, categoryHolding(QStringLiteral("theirs"))));
            },
            true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const QString& name : filesIn(dir.path()))
            QFile::remove(dir.filePath(name));
        writeFile(QFileInfo(shown).fileName(), categoryHolding(QStringLiteral("shown notes")));
        writeFile(QFileInfo(neighbour).fileName(), categoryHolding(QStringLiteral("neighbour notes")));
        auto c = copy();
        c->shownCategoryName = QStringLiteral("Shown");
        c->store->LoadCategory();
        c->field(1, 1)->setFocus();
        typeText(c->field(1, 1), QStringLiteral("typed "));
        ASSERT_TRUE(c->store->categoryChanged);
        k.meanwhile();
        std::map<QString, QByteArray> before;
        for (const QString& name : filesIn(dir.path()))
            before[name] = bytesOf(dir.filePath(name));

        boxes.clear();
        boxes.answerNext(MessageAnswer::NO);
        c->store->SaveCategory();
        ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(
            boxes.lastText().startsWith(k.asked ? u"Another copy of Corvellum has saved the category \"Shown\""
                                                : u"The file of the category \"Shown\" now holds another category"))
            << boxes.lastText().toStdString();
        std::map<QString, QByteArray> after;
        for (const QString& name : filesIn(dir.path()))
            after[name] = bytesOf(dir.filePath(name));
        EXPECT_EQ(after, before); // nothing written, no file left behind
        EXPECT_TRUE(c->store->categoryChanged);
        EXPECT_EQ(c->field(1, 1)->toPlainText(), QStringLiteral("typed shown notes"));
    }
}

TEST_F(SaveSafetyTest, ADamagedFileIsKeptByteIdentical)
{
    auto c = copy();
    TCategoryContent content;
    for (int p = 1; p <= 3; ++p) {
        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = QStringLiteral("P%1").arg(p);
        page.designCode = TWO_FIELDS_HORIZONTAL;
        for (int k = 1; k <= 2; ++k) {
            TCategoryField& field = page.fields.emplace_back();
            field.isEmpty = false;
            field.rtfLines = {QStringLiteral("{\\rtf1 note %1 %2}").arg(p).arg(k)};
        }
    }
    QByteArray bytes = writeCategoryFile(content);
    bytes.replace("<FieldIsEmpty> = \"FALSE\"", "<FieldIsEmpty> = \"FALSX\"");
    writeFile(QStringLiteral("01-01-Category.cvw"), bytes);

    int asked = 0;
    c->repair = [&](const QString&, const QString&, const QString&, TInternalLoadSaveState state, const QString&) {
        EXPECT_EQ(state, RESULT_ERRORINDEX);
        ++asked;
        return false; // declined: the program leaves
    };
    c->store->LoadCategory();
    EXPECT_EQ(asked, 1);
    c->store->SaveCategory();
    EXPECT_EQ(bytesOf(c->path()), bytes);
}

TEST_F(SaveSafetyTest, SomethingOtherThanAFileIsRefusedAtOnceAndLeftAsItIs)
{
    const QString path = dir.filePath(QStringLiteral("01-01-Category.cvw"));
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"folder", [&] { QDir().mkdir(path); }},
        {"FIFO", [&] { ::mkfifo(QFile::encodeName(path).constData(), 0666); }},
        {"dangling link", [&] { QFile::link(dir.filePath(QStringLiteral("nowhere.cvw")), path); }},
    };
    for (const Case& k : cases) {
        QDir(path).removeRecursively();
        QFile::remove(path);
        k.make();
        ASSERT_TRUE(platform::isSpecialPath(path)) << k.what;
        waits.clear();
        boxes.clear();
        auto c = copy();
        c->store->LoadCategory();
        EXPECT_TRUE(waits.empty()) << k.what;
        ASSERT_EQ(boxes.texts().size(), 1) << k.what;
        EXPECT_TRUE(
            boxes.lastText().startsWith(QStringLiteral("Load Error! ") + path + QStringLiteral(" is not a file")))
            << k.what;
        EXPECT_EQ(c->exits, 1) << k.what;
        EXPECT_TRUE(platform::isSpecialPath(path)) << k.what;
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere.cvw")))) << k.what;
    }
}
