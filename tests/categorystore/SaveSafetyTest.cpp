// No note lost to a crash mid-save, a folder that cannot be written, a second copy on the same folder
// or something other than a file under a data file's name.
#include "CategoryStoreTestSupport.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategorySaveFile.h"
#include "shell/MessageRoutines.h"

#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

using namespace storetest;
using platform::FileOp;
using platform::MessageAnswer;

namespace {

// Adds helpers over StoreTest's folder: a copy with unsaved typing over a saved version, direct
// file writes, ageing a file, and a simulated restart.
struct SaveSafetyTest : StoreTest {
    // A copy that saved "old" and then typed " new" behind it.
    std::unique_ptr<TCopy> copyWithSavedAndTypedText()
    {
        auto c = copy();
        c->store->LoadCategory();
        c->field(1, 1)->setFocus();
        typeText(c->field(1, 1), QStringLiteral("old"));
        c->store->SaveCategory();
        // After this, the file holds "old" and the editor shows "old new", not yet saved.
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
        // Access and modification times are set to 1000000000 seconds after the epoch, long before
        // any test runs, so recovery treats the file as an old leftover rather than one that a
        // running save may still own.
        struct utimbuf times {1000000000, 1000000000};
        ASSERT_EQ(::utime(path.constData(), &times), 0);
    }
    // The next start: leftovers are put right, then a new copy loads the category.
    QString textAfterRestart(TInterruptedSaves* saves = nullptr)
    {
        // Recovery runs before the new copy loads, as on a real start; the result is handed back
        // only when a pointer is given.
        const TInterruptedSaves found = recoverInterruptedSaves(dir.path(), 0);
        if (saves)
            *saves = found;
        auto next = copy();
        next->store->LoadCategory();
        // Returns an empty string when the loaded category has no field 1,1.
        return next->field(1, 1) ? next->field(1, 1)->toPlainText() : QString();
    }
};

} // namespace

TEST_F(SaveSafetyTest, ASaveStoppedBetweenAnyTwoStepsLeavesTheOldOrTheNewVersion)
{
    struct Case {
        const char* point;
        QString expected;
        bool newCopyKept; // the complete new version is kept beside the file and named to the user
    };
    // Until the rename, the file on disk still holds the last saved "old" and the finished new
    // version stays beside it as a kept copy. Once renamed, the file itself holds "old new" and
    // nothing is left to keep.
    const Case cases[] = {
        {"category-save:written", QStringLiteral("old"), true},
        {"category-save:unlocked", QStringLiteral("old"), true},
        {"category-save:renamed", QStringLiteral("old new"), false},
    };
    for (const Case& k : cases) {
        for (const QString& name : filesIn(dir.path())) {
            // Each case starts from an empty folder; permissions are reset first, since a crashed
            // copy can leave its file read-only.
            QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner);
            QFile::remove(dir.filePath(name));
        }
        {
            // The block ends the crashed copy, so it is gone before the next copy starts.
            auto dead = copyWithSavedAndTypedText();
            platform::armCrashPoint(QString::fromLatin1(k.point));
            EXPECT_THROW(dead->store->SaveCategory(), platform::SimulatedCrash) << k.point;
        }
        // Cleared so that only messages from recovery and the next load are counted; none are
        // expected.
        boxes.clear();
        TInterruptedSaves saves;
        EXPECT_EQ(textAfterRestart(&saves), k.expected) << k.point;
        EXPECT_TRUE(boxes.texts().isEmpty()) << k.point << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(saves.restored.isEmpty()) << k.point;
        // Asserted, so kept[0] below is only read when the count is right.
        ASSERT_EQ(saves.kept.size(), k.newCopyKept ? 1 : 0) << k.point;
        if (k.newCopyKept) {
            EXPECT_TRUE(saves.kept[0].startsWith(u"01-01-Category.cvw_{")) << k.point;
            EXPECT_TRUE(bytesOf(dir.filePath(saves.kept[0])).contains("old new")) << k.point;
            EXPECT_TRUE(interruptedSavesMessage(saves, dir.path()).contains(saves.kept[0]));
        }
    }
}

TEST_F(SaveSafetyTest, AMissingOrEmptiedFileIsRestoredFromTheNewestCompleteCopy)
{
    TCategoryContent content;
    TCategoryPage& page = content.pages.emplace_back();
    page.designCode = TWO_FIELDS_HORIZONTAL;
    page.fields.emplace_back().isEmpty = false;
    // Builds a complete one-page file whose first field holds the given word, so each version can
    // be told apart by its loaded text.
    const auto version = [&](const char* text) {
        page.fields[0].rtfLines = {QStringLiteral("{\\rtf1\\ansi %1\\par").arg(QLatin1String(text)), QStringLiteral("}")};
        return writeCategoryFile(content);
    };
    const QString older = QStringLiteral("01-01-Category.cvw_qw_{11111111-2222-3333-4444-555555555555}.tmp");
    const QString newer = QStringLiteral("01-01-Category.cvw_{66666666-2222-3333-4444-555555555555}.tmp");
    struct Case {
        const char* what;
        std::function<void()> target; // what stands under the category's name
    };
    // Three states under the category's name: no file, a zero-byte file, and a valid but empty
    // category. Each counts as lost content that a complete copy may restore.
    const Case cases[] = {
        {"missing", [] {}},
        {"zero bytes", [&] { writeFile(QStringLiteral("01-01-Category.cvw"), QByteArray()); }},
        {"an empty category written over the loss", [&] { writeFile(QStringLiteral("01-01-Category.cvw"), newEmptyCategoryFile()); }},
    };
    for (const Case& k : cases) {
        for (const QString& name : filesIn(dir.path()))
            QFile::remove(dir.filePath(name));
        k.target();
        // Only the older copy is aged; the newer one stays young and is still used for the
        // restore, being the newest complete copy.
        writeFile(older, version("older"));
        makeOld(older);
        writeFile(newer, version("newer"));
        // Incomplete leftovers of an old save go; a young one may belong to a save still running, and the
        // files that the repair question set aside are the user's.
        writeFile(QStringLiteral("CorvellumTempFile_{77777777-2222-3333-4444-555555555555}.tmp"), "<?xml");
        makeOld(QStringLiteral("CorvellumTempFile_{77777777-2222-3333-4444-555555555555}.tmp"));
        writeFile(QStringLiteral("Column_{88888888-2222-3333-4444-555555555555}.tmp"), QByteArray());
        writeFile(QStringLiteral("Category_{99999999-2222-3333-4444-555555555555}.tmp"), "<?xml damaged");
        makeOld(QStringLiteral("Category_{99999999-2222-3333-4444-555555555555}.tmp"));

        // Expected: newer becomes the category file and leaves its own name, and older is kept and
        // named in the message. The aged CorvellumTempFile leftover is the one removed, while the
        // young Column file and the set-aside Category file stay.
        const TInterruptedSaves saves = recoverInterruptedSaves(dir.path());
        EXPECT_EQ(saves.restored, QStringList{QStringLiteral("01-01-Category.cvw (from %1)").arg(newer)}) << k.what;
        EXPECT_EQ(saves.kept, QStringList{older}) << k.what;
        EXPECT_EQ(saves.removed, 1) << k.what;
        EXPECT_EQ(filesIn(dir.path()),
            (QStringList{"01-01-Category.cvw", older, QStringLiteral("Category_{99999999-2222-3333-4444-555555555555}.tmp"),
                QStringLiteral("Column_{88888888-2222-3333-4444-555555555555}.tmp")}))
            << k.what;
        const QString message = interruptedSavesMessage(saves, dir.path());
        EXPECT_TRUE(message.contains(newer) && message.contains(older)) << k.what;
        auto next = copy();
        next->store->LoadCategory();
        EXPECT_EQ(next->field(1, 1)->toPlainText(), QStringLiteral("newer")) << k.what;
    }

    // A file that holds notes is never replaced by a leftover.
    for (const QString& name : filesIn(dir.path()))
        QFile::remove(dir.filePath(name));
    // The file holds notes, so it stays as it is, and the differing newer copy is only kept for
    // the user.
    writeFile(QStringLiteral("01-01-Category.cvw"), version("current"));
    writeFile(newer, version("newer"));
    writeFile(older, version("current"));
    const TInterruptedSaves saves = recoverInterruptedSaves(dir.path());
    EXPECT_TRUE(saves.restored.isEmpty());
    EXPECT_EQ(saves.kept, QStringList{newer});
    EXPECT_EQ(saves.removed, 1); // the copy equal to the file
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("01-01-Category.cvw"))), version("current"));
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
        // Each case blocks one file operation for names matching the pattern, and the queued No
        // declines the retry question once.
        platform::injectFileFault(k.op, k.pattern);
        boxes.answerNext(MessageAnswer::NO);
        c.store->SaveCategory();

        const QStringList texts = boxes.texts();
        // The read-only case shows the rights message first, then the retry question; the other
        // two cases show only the question.
        ASSERT_EQ(texts.size(), k.rightsMessage ? 2 : 1) << k.what << texts.join(u'|').toStdString();
        if (k.rightsMessage) {
            EXPECT_EQ(texts[0], fileRightsErrorText(1, c.store->dataPath)) << k.what;
        }
        EXPECT_EQ(texts.last(), categorySaveRetryQuestion(c.path())) << k.what;
        EXPECT_EQ(c.exits, 0) << k.what;
        EXPECT_FALSE(c.store->emergencyExit()) << k.what;
        EXPECT_TRUE(c.store->categoryChanged) << k.what;
        EXPECT_EQ(c.field(1, 1)->toPlainText(), QStringLiteral("typed")) << k.what;
        // A failed save leaves the file's bytes, its read-only lock and the folder's listing as
        // before, so no partial copy remains.
        EXPECT_EQ(bytesOf(c.path()), before) << k.what;
        EXPECT_TRUE(platform::isReadOnly(c.path())) << k.what; // still this copy's
        EXPECT_EQ(filesIn(folder.path()), QStringList{"01-01-Category.cvw"}) << k.what;

        // Once the folder can be written again, the next save keeps the text.
        platform::clearFileFaults();
        // With faults cleared, the same copy saves without a new prompt and clears
        // categoryChanged; afterwards the file is no longer read-only.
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
    // The second copy's save changed the file after the first copy loaded it, so the first copy's
    // save asks. No leaves the other version on disk, categoryChanged set and "mine" in the
    // editor.
    first->store->SaveCategory();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(u"Another copy of Corvellum has saved the category"));
    EXPECT_TRUE(bytesOf(first->path()).contains("theirs"));
    EXPECT_TRUE(first->store->categoryChanged);
    EXPECT_EQ(first->field(1, 1)->toPlainText(), QStringLiteral("mine"));

    // Yes replaces it, knowingly.
    boxes.answerNext(MessageAnswer::YES);
    // Yes writes over the other copy's version and clears categoryChanged.
    first->store->SaveCategory();
    EXPECT_TRUE(bytesOf(first->path()).contains("mine"));
    EXPECT_FALSE(first->store->categoryChanged);
    // Its own save is no other copy's: the next one asks nothing.
    boxes.clear();
    typeText(first->field(1, 1), QStringLiteral("more"));
    first->store->SaveCategory();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    // The new text is appended after "mine", giving "minemore" in the saved file.
    EXPECT_TRUE(bytesOf(first->path()).contains("minemore"));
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
    // QByteArray::replace changes every occurrence, so all six fields carry a value the reader
    // rejects with RESULT_ERRORINDEX.
    bytes.replace("<FieldIsEmpty> = \"FALSE\"", "<FieldIsEmpty> = \"FALSX\"");
    writeFile(QStringLiteral("01-01-Category.cvw"), bytes);

    int asked = 0;
    c->repair = [&](const QString&, const QString&, const QString&, TInternalLoadSaveState state,
                                             const QString&) {
        EXPECT_EQ(state, RESULT_ERRORINDEX);
        ++asked;
        return false; // declined: the program leaves
    };
    c->store->LoadCategory();
    EXPECT_EQ(asked, 1);
    // After a declined repair the save must not write: the damaged bytes stay exactly as they
    // were.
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
        // Clears what the previous case left: a folder needs recursive removal, while a FIFO or a
        // link needs plain removal, which for a link removes the link itself.
        QDir(path).removeRecursively();
        QFile::remove(path);
        k.make();
        ASSERT_TRUE(platform::isSpecialPath(path)) << k.what;
        waits.clear();
        boxes.clear();
        auto c = copy();
        c->store->LoadCategory();
        // No waits were recorded: the path is refused at once, with no retries.
        EXPECT_TRUE(waits.empty()) << k.what;
        ASSERT_EQ(boxes.texts().size(), 1) << k.what;
        EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Load Error! ") + path + QStringLiteral(" is not a file")))
            << k.what;
        // The load error ends the copy once, and the path stays the same kind of entry it was.
        EXPECT_EQ(c->exits, 1) << k.what;
        EXPECT_TRUE(platform::isSpecialPath(path)) << k.what;
        // The dangling link's target is not created: loading never wrote through the link.
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("nowhere.cvw")))) << k.what;
    }
}
