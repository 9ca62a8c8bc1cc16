/*
 * Drives the category store through program copies made by StoreTest. Loading creates a missing
 * file, the first edit sets the file read-only as a lock, and SaveCategory writes it, lifts the
 * lock and leaves no .tmp file behind. Faults injected into create, write and read show how
 * failures surface. There is one retry question per series of failed saves, another when switching
 * away, and the repair callback or an emergency exit when a file cannot be loaded. The boxes
 * double records every text shown and gives queued answers, so tests check both the files on disk
 * and what the user was asked.
 */
#include "CategoryStoreTestSupport.h"
#include "categories/CategoryFileWriter.h"

#include <gtest/gtest.h>

using namespace storetest;
using platform::FileOp;
using platform::MessageAnswer;

namespace {

// Loading first creates the file. Focus is set so typed keys reach field 1 of page 1 and mark the
// category changed, which also takes the lock.
struct CategoryStoreTest : StoreTest {
    // A copy that loaded the (new, empty) first category and typed into it.
    std::unique_ptr<TCopy> editedCopy(const QString& text)
    {
        auto c = copy();
        c->store->LoadCategory();
        c->field(1, 1)->setFocus();
        typeText(c->field(1, 1), text);
        return c;
    }
    // Any .tmp file found here means a save did not clean up after itself.
    QStringList leftovers() const
    {
        QStringList found;
        for (const QString& name : filesIn(dir.path()))
            if (name.endsWith(u".tmp"))
                found << name;
        return found;
    }
};

TEST_F(CategoryStoreTest, MissingFileIsCreatedEmptyAndTheFirstChangeTakesTheLock)
{
    auto c = copy();
    c->store->LoadCategory();
    // The missing file is created with newEmptyCategoryFile content, and it is the only file made.
    EXPECT_EQ(filesIn(dir.path()), QStringList{"01-01-Category.cvw"});
    EXPECT_EQ(bytesOf(c->path()), newEmptyCategoryFile());
    EXPECT_FALSE(c->store->categoryChanged);
    EXPECT_EQ(c->store->categoryFileTime, platform::fileTime(c->path()));
    EXPECT_EQ(c->pages->numberOfPages(), 1);

    // The first change sets the changed flag, makes the file read-only and raises savesShown once.
    typeText(c->field(1, 1), QStringLiteral("x"));
    EXPECT_TRUE(c->store->categoryChanged);
    EXPECT_TRUE(platform::isReadOnly(c->path()));
    EXPECT_EQ(c->savesShown, 1);
    typeText(c->field(1, 1), QStringLiteral("y")); // the lock is held: asked for once only
    EXPECT_EQ(c->savesShown, 1);
    // No message box appears along the way.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
}

TEST_F(CategoryStoreTest, SavedCategoryReadsBackThroughTheWidgetsWithItsFormatting)
{
    auto a = editedCopy(QStringLiteral("plain "));
    TTextFieldControl* field = a->field(1, 1);
    // Ctrl+B turns bold on for what is typed next, so the field ends with a plain run followed by
    // a bold one.
    sendKey(field, Qt::Key_B, Qt::ControlModifier); // bold on for what follows
    typeText(field, QStringLiteral("bold"));
    a->title(1)->setText(QStringLiteral("Ideas"));
    a->pages->elements().findDescriptionLine(1, 2)->setText(QStringLiteral("second"));
    setElementBackgroundValue(a->field(1, 2), 0x00C0DCC0);
    a->pages->AdvTabSet->setTabCaption(0, QStringLiteral("Plans"));
    // Saving clears the changed flag, lifts the read-only lock, leaves no .tmp file and takes the
    // new file time.
    a->store->SaveCategory();

    EXPECT_FALSE(a->store->categoryChanged);
    EXPECT_FALSE(platform::isReadOnly(a->path()));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
    EXPECT_EQ(a->store->categoryFileTime, platform::fileTime(a->path()));
    EXPECT_TRUE(bytesOf(a->path()).contains("<PageName>"));

    // A second copy knows only the file, so every check below proves that the value went through
    // the disk.
    auto b = copy();
    b->store->LoadCategory();
    TTextFieldControl* read = b->field(1, 1);
    EXPECT_EQ(read->toPlainText(), QStringLiteral("plain bold"));
    // "plain " fills characters 0 to 5, so character 1 is plain and character 7 lies in "bold".
    read->setSelection(1, 1);
    EXPECT_FALSE(read->selAttributes().bold);
    read->setSelection(7, 1);
    EXPECT_TRUE(read->selAttributes().bold);
    EXPECT_EQ(b->title(1)->text(), QStringLiteral("Ideas"));
    EXPECT_EQ(b->pages->elements().findDescriptionLine(1, 2)->text(), QStringLiteral("second"));
    EXPECT_EQ(elementBackgroundValue(b->field(1, 2)), 0x00C0DCC0u);
    EXPECT_EQ(b->pages->AdvTabSet->tabCaption(0), QStringLiteral("Plans"));
    EXPECT_EQ(b->pages->pageTable[1].designCode, TWO_FIELDS_HORIZONTAL);
    EXPECT_FALSE(b->store->categoryChanged);
}

TEST_F(CategoryStoreTest, TextThatLooksLikeTheFilesOwnLinesReadsBackAsText)
{
    auto a = editedCopy(QStringLiteral("x"));
    // The text imitates a page line, a content end line and the root end line. Reading it as
    // structure would give a second page or an early end.
    const QString text
        = QStringLiteral("        <Page id = \"2\" >\n                </FieldContent>\n</CorvellumCategory>");
    a->field(1, 1)->setPlainText(text);
    a->field(1, 2)->setPlainText(QStringLiteral("after"));
    a->store->SaveCategory();

    auto b = copy();
    b->store->LoadCategory();
    // Still one page, and field 2 intact behind the imitation lines, so they were stored as plain
    // content.
    EXPECT_EQ(b->pages->numberOfPages(), 1);
    EXPECT_EQ(b->field(1, 1)->toPlainText(), text);
    EXPECT_EQ(b->field(1, 2)->toPlainText(), QStringLiteral("after"));
}

TEST_F(CategoryStoreTest, SaveWithoutChangesWritesNothing)
{
    auto c = copy();
    c->store->LoadCategory();
    const auto before = platform::fileTime(c->path());
    // Creating any .tmp file would fail, yet nothing is reported, which shows that a save without
    // changes does not try to write.
    platform::injectFileFault(FileOp::Create, QStringLiteral("*.tmp"));
    c->store->SaveCategory();
    EXPECT_EQ(platform::fileTime(c->path()), before);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(c->exits, 0);
}

TEST_F(CategoryStoreTest, EmptyCategoryIsSavedAsTheFiveLineFileAndANamedOneInFull)
{
    // A single blank marks a change but leaves the category empty, so the short emptyCategoryFile
    // is written rather than the newEmptyCategoryFile of a first load.
    auto c = editedCopy(QStringLiteral(" "));
    c->store->SaveCategory();
    EXPECT_EQ(bytesOf(c->path()), emptyCategoryFile());

    // A shown name alone makes the category non-empty, so the full file is written with the empty
    // flag FALSE; another blank is typed to mark a change.
    c->shownCategoryName = QStringLiteral("Work");
    typeText(c->field(1, 1), QStringLiteral(" "));
    c->store->SaveCategory();
    EXPECT_TRUE(bytesOf(c->path()).contains("\"FALSE\" </CorvellumCategoryIsEmpty>"));
}

TEST_F(CategoryStoreTest, WriteFailureKeepsThePreviousFileAndAsksOnce)
{
    auto c = editedCopy(QStringLiteral("first"));
    c->store->SaveCategory();
    const QByteArray saved = bytesOf(c->path());
    typeText(c->field(1, 1), QStringLiteral("second"));

    // Only writes to names starting with 01-01-Category.cvw_ fail, so the saved file keeps its
    // earlier bytes.
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    boxes.answerNext(MessageAnswer::YES); // try again: it fails again, without a second question
    c->store->SaveCategory();
    // The retry fails too, yet only one question is shown, worded by categorySaveRetryQuestion.
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.lastText(), categorySaveRetryQuestion(c->path()));
    EXPECT_EQ(bytesOf(c->path()), saved);
    EXPECT_TRUE(c->store->categoryChanged);
    EXPECT_TRUE(platform::isReadOnly(c->path())); // still locked
    // saveErrorReported stays on across the series, which is what keeps the following failure
    // silent.
    EXPECT_TRUE(c->saveErrorReported.on);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(c->exits, 0);

    // The next failure in the series is not asked about.
    c->store->SaveCategory();
    EXPECT_EQ(boxes.texts().size(), 1);

    // Switching away asks again while the save keeps failing; No keeps the edits shown.
    boxes.answerNext(MessageAnswer::NO);
    // A failed save before a switch asks again and returns false, so the switch stops; the answer
    // No leaves the edits in the field.
    EXPECT_FALSE(c->store->saveCategoryBeforeSwitch());
    EXPECT_EQ(boxes.texts().size(), 2);
    EXPECT_TRUE(c->field(1, 1)->toPlainText().endsWith(u"second"));

    // With the faults cleared the switch save succeeds and turns saveErrorReported off, so a later
    // failure is asked about again.
    platform::clearFileFaults();
    EXPECT_TRUE(c->store->saveCategoryBeforeSwitch());
    EXPECT_FALSE(c->saveErrorReported.on);
    EXPECT_FALSE(c->store->categoryChanged);
    EXPECT_TRUE(bytesOf(c->path()).contains("second"));
}

TEST_F(CategoryStoreTest, FirstFailureOfASwitchIsAskedOnceAndStopsTheSwitch)
{
    auto c = editedCopy(QStringLiteral("text"));
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-01-Category.cvw_*"));
    boxes.answerNext(MessageAnswer::NO);
    // With no earlier failure the switch asks exactly once, and No keeps the category marked
    // changed.
    EXPECT_FALSE(c->store->saveCategoryBeforeSwitch());
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(c->store->categoryChanged);
}

TEST_F(CategoryStoreTest, FileMissingAtSaveTimeIsWrittenNew)
{
    auto c = editedCopy(QStringLiteral("kept"));
    // The lock is lifted only so the test can delete the file; the save then writes a new one
    // without asking.
    platform::setReadOnly(c->path(), false);
    ASSERT_TRUE(platform::removeFile(c->path()));
    c->store->SaveCategory();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
    EXPECT_TRUE(bytesOf(c->path()).contains("kept"));
    EXPECT_FALSE(c->store->categoryChanged);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"01-01-Category.cvw"});
}

TEST_F(CategoryStoreTest, DamagedLockedAndTooLargeFiles)
{
    auto c = copy();
    QFile file(c->path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A page numbered 7 with no pages before it makes the reader report RESULT_ERRORINDEX.
    file.write("<CorvellumCategory>\r\n        <Page id = \"7\" >\r\n</CorvellumCategory>\r\n");
    file.close();
    const QByteArray damaged = bytesOf(c->path());

    // Declined repair: the program leaves and the file stays as it was.
    std::vector<TInternalLoadSaveState> asked;
    bool repair = false;
    // Records each state the callback is asked about. When repair is true it moves the file aside
    // to .damaged and answers yes.
    c->repair = [&](const QString& path, const QString& name, const QString& kind, TInternalLoadSaveState state,
                    const QString&) {
        EXPECT_EQ(path, c->path());
        EXPECT_EQ(name, QStringLiteral("01-01-Category.cvw"));
        EXPECT_EQ(kind, QStringLiteral("Category"));
        asked.push_back(state);
        if (repair)
            QFile::rename(path, path + QStringLiteral(".damaged"));
        return repair;
    };
    c->store->LoadCategory();
    // Asked exactly once, with the index error.
    EXPECT_EQ(asked, std::vector<TInternalLoadSaveState>{RESULT_ERRORINDEX});
    EXPECT_EQ(bytesOf(c->path()), damaged);

    repair = true;
    // Accepted: the damaged bytes survive under .damaged, a new empty file takes the original
    // name, and loadingCategory is false again afterwards.
    c->store->LoadCategory();
    EXPECT_EQ(bytesOf(c->path()), newEmptyCategoryFile());
    EXPECT_EQ(bytesOf(c->path() + QStringLiteral(".damaged")), damaged);
    EXPECT_TRUE(c->store->loadingCategory == false);

    // A 0-byte file is damaged at once: no save leaves one behind for a moment, so nothing waits for it.
    asked.clear();
    // A file cut to zero bytes is reported as RESULT_ERROREMPTY at once, with no wait recorded.
    QFile(c->path()).resize(0);
    c->store->LoadCategory();
    EXPECT_EQ(asked, std::vector<TInternalLoadSaveState>{RESULT_ERROREMPTY});
    EXPECT_TRUE(waits.empty());

    // A file that cannot be read: its own message, then the emergency exit without a second one.
    boxes.clear();
    const int exits = c->exits;
    // An injected read fault makes the file unreadable.
    platform::injectFileFault(FileOp::Read, QStringLiteral("01-01-Category.cvw"));
    c->store->LoadCategory();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(u"Load Error! File "));
    EXPECT_EQ(c->exits, exits + 1);
    EXPECT_EQ(waits, (std::vector<int>{1000})); // the window's thread waits a second at most
}

TEST_F(CategoryStoreTest, MoreThanFiftyPagesOrSixtyFourFieldsAreCalledDamagedAndKept)
{
    // 55 pages with 64 fields on the first one. The writer keeps 50 pages, so only the field line
    // added below makes the file damaged.
    TCategoryContent big;
    for (int i = 1; i <= 55; ++i) {
        TCategoryPage& page = big.pages.emplace_back();
        page.tabName = QStringLiteral("P%1").arg(i);
        page.designCode = i == 1 ? FREEFORM : ONE_FIELD;
        for (int k = 1; k <= (i == 1 ? 64 : 1); ++k) {
            TCategoryField& field = page.fields.emplace_back();
            field.descriptionText = QStringLiteral("%1/%2").arg(i).arg(k);
            field.position = {0, 0, 5000, 5000};
        }
    }
    QByteArray bytes = writeCategoryFile(big);
    // A 65th field line inside the first page, behind the 64 that a page holds.
    const QByteArray extraField = "            <Field id = \"65\" >\r\n                <FieldConfiguration>\r\n";
    // Inserted before the first page end, behind field 64 of page 1; only the field line and its
    // configuration start line are added.
    bytes.insert(bytes.indexOf("        </Page>"), extraField);

    auto c = copy();
    QFile file(c->path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    int asked = 0;
    c->repair = [&](const QString&, const QString&, const QString&, TInternalLoadSaveState, const QString&) {
        // Counts the calls and declines: the comma expression increments asked and then returns
        // false.
        return ++asked, false;
    };
    c->store->LoadCategory();
    EXPECT_EQ(asked, 1);
    // A declined repair leaves the file exactly as it was written.
    EXPECT_EQ(bytesOf(c->path()), bytes);
}

TEST_F(CategoryStoreTest, NamesAndTextsStayWithinWhatTheFileReadsBack)
{
    auto c = editedCopy(QStringLiteral("x"));
    const QString longText(300, u'w');
    QLineEdit* title = c->title(1);
    sendKey(title, Qt::Key_End);
    title->setText(longText);
    // The title editor, like the rename editor, caps text at MAX_CATEGORY_VALUE_LENGTH, so no
    // value can exceed what the reader keeps; a longer value would read back empty.
    EXPECT_EQ(title->text().size(), MAX_CATEGORY_VALUE_LENGTH);
    EXPECT_EQ(c->pages->edtRename->maxLength(), MAX_CATEGORY_VALUE_LENGTH);
    c->store->SaveCategory();

    auto b = copy();
    b->store->LoadCategory();
    // The capped title reads back whole.
    EXPECT_EQ(b->title(1)->text(), QString(MAX_CATEGORY_VALUE_LENGTH, u'w'));
}

TEST_F(CategoryStoreTest, CategoryFileNamesAndTheRenameName)
{
    auto c = copy();
    // The file name takes the two address numbers with two digits each: {3, 7} gives
    // 03-07-Category.cvw.
    TCategoryAddress address{3, 7};
    c->currentAddress = [&] { return address; };
    EXPECT_EQ(c->store->getCategoryFilename(), QStringLiteral("03-07-Category.cvw"));
    address = {2, 20};
    EXPECT_EQ(c->store->getCategoryFileAndPath(), dir.path() + QStringLiteral("/02-20-Category.cvw"));
    // The rename name has the form Rename_{...}.tmp, and a second call returns the same name.
    const QString rename = c->store->GetRenameFileName();
    EXPECT_TRUE(rename.startsWith(u"Rename_{") && rename.endsWith(u"}.tmp")) << rename.toStdString();
    EXPECT_EQ(c->store->GetRenameFileName(), rename);

    address = {4, 1};
    // For address {4, 1} no name is found: the result is empty and an error box is shown.
    EXPECT_TRUE(c->store->getCategoryName().isEmpty());
    EXPECT_TRUE(boxes.lastText().startsWith(u"Error in getCategoryName! Corvellum Category Name not found!"));
}

} // namespace
