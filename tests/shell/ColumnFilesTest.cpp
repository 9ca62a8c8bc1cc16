#include "CategoryBarFixture.h"
#include "common/FileTimes.h"
#include "shell/LockNoteWarning.h"

using platform::FileOp;
using platform::MessageAnswer;

class ColumnFilesTest : public CategoryBarTest {
protected:
    // Another copy rewrites a column file with one name changed.
    void rewriteElsewhere(int n, const QString& firstName)
    {
        TColumn column = columnOnDisk(n);
        column.columnCategories[0].categoryName = firstName;
        ASSERT_EQ(saveColumn(column, columns->columnPath(n), true), 0);
        moveFileTimeOn(columns->columnPath(n));
    }
};

TEST(ColumnFileNames, CategoryFileNamesByNumber)
{
    platform::ScriptedMessageBoxes boxes;
    const std::pair<int, const char*> names[] = {{1, "01-01-Category.cvw"}, {9, "01-09-Category.cvw"},
        {10, "01-10-Category.cvw"}, {21, "02-01-Category.cvw"}, {40, "02-20-Category.cvw"}, {60, "03-20-Category.cvw"}};
    for (const auto& [number, name] : names)
        EXPECT_EQ(getCategoryFilenameFromIndex1to60(number), name);
    EXPECT_TRUE(boxes.texts().isEmpty());
    for (int bad : {0, 61, -5}) {
        EXPECT_EQ(getCategoryFilenameFromIndex1to60(bad), "Not Available");
        EXPECT_EQ(boxes.lastText(), "Exception in getCategoryFilenameFromIndex1to60!");
    }
}

TEST_F(ColumnFilesTest, LockReloadsAColumnThatAnotherCopyRewrote)
{
    rewriteElsewhere(1, "Changed elsewhere");
    ASSERT_TRUE(columns->lockColumn());
    EXPECT_EQ(nameAt(1, 1), "Changed elsewhere");
    EXPECT_EQ(bar->button(1)->caption(), "Changed elsewhere");
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_TRUE(columns->columnChanged[0]);

    // The change applies to the new content.
    columns->category(1, 2).categoryName = "Mine";
    columns->UNlockColumnAndSave();
    const TColumn saved = columnOnDisk(1);
    EXPECT_EQ(saved.columnCategories[0].categoryName, "Changed elsewhere");
    EXPECT_EQ(saved.columnCategories[1].categoryName, "Mine");
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_FALSE(columns->ReiheZeitstempelGeaendert(1));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ColumnFilesTest, StaleLockIsRemovedByIgnoreButThatChangeIsRefused)
{
    platform::setReadOnly(columns->columnPath(1), true);
    boxes.answerNext(MessageAnswer::IGNORE);
    EXPECT_FALSE(columns->lockColumn());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text,
        "This Column is write protected. It may be in use by another task or user.\r\nIf you are sure this is not "
        "the case, you can press 'Ignore' to remove the write protection!");
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_FALSE(columns->columnChanged[0]);
    EXPECT_TRUE(columns->lockColumn());
    columns->UNlockColumnKeineAenderung();
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
}

// A lock left by a copy that has ended on this machine (also before a restart) is taken over without a
// question, by the lock of the shown column as by the lock of all three; a live copy's, another machine's
// or one without a note is still refused.
TEST_F(ColumnFilesTest, ALockWhoseOwnerHasEndedIsTakenOverAndALiveOnesIsRefused)
{
    const TLockOwners owners;
    struct Case {
        const char* what;
        std::optional<TLockOwner> owner;
        bool takenOver;
    };
    const Case cases[] = {
        {"owner ended", owners.ended, true},
        {"owner ran before the machine restarted", owners.beforeRestart, true},
        {"owner ended, not yet collected by its parent", owners.endedNotCollected, true},
        {"owner still runs", owners.live, false},
        {"owner runs on another machine with the same home folder", owners.otherMachine, false},
        {"no note: another user", std::nullopt, false},
    };
    for (const Case& k : cases) {
        for (const bool allColumns : {false, true}) {
            SCOPED_TRACE(std::string(k.what) + (allColumns ? ", all columns" : ", the shown column"));
            const int n = allColumns ? 2 : 1;
            const QString path = columns->columnPath(n);
            platform::setReadOnly(path, true);
            if (k.owner)
                noteLockTaken(lockNotesFolder(), path, *k.owner);
            boxes.clear();
            boxes.answerNext(MessageAnswer::OK);
            beeps = 0;
            EXPECT_EQ(allColumns ? columns->lockAllColumns() : columns->lockColumn(), k.takenOver);
            EXPECT_TRUE(platform::isReadOnly(path)); // this copy's lock now, or still the owner's
            EXPECT_EQ(columns->columnChanged[size_t(n - 1)], k.takenOver);
            if (k.takenOver) {
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
                EXPECT_EQ(beeps, 0);
                if (allColumns)
                    columns->UNlockAllColumnsAndSave();
                else
                    columns->UNlockColumnAndSave();
                EXPECT_TRUE(readOnlyFiles().isEmpty());
            } else if (allColumns) {
                EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
                EXPECT_EQ(beeps, 1);
                EXPECT_EQ(readOnlyFiles(), QStringList{"Column2.xml"});
            } else {
                ASSERT_EQ(boxes.texts().size(), 1);
                EXPECT_TRUE(boxes.lastText().startsWith("This Column is write protected."))
                    << boxes.lastText().toStdString();
                EXPECT_EQ(readOnlyFiles(), QStringList{"Column1.xml"});
            }
            platform::setReadOnly(path, false);
        }
    }
}

TEST_F(ColumnFilesTest, LockAllColumnsReloadsChangedOnesAndRefusesWhenOneIsHeld)
{
    rewriteElsewhere(1, "One");
    rewriteElsewhere(3, "Three");
    platform::setReadOnly(columns->columnPath(2), true);
    EXPECT_FALSE(columns->lockAllColumns());
    EXPECT_EQ(nameAt(1, 1), "One");
    EXPECT_EQ(nameAt(3, 1), "Three");
    EXPECT_EQ(beeps, 2); // one for the reloads, one for the refusal
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(readOnlyFiles(), QStringList{"Column2.xml"});

    platform::setReadOnly(columns->columnPath(2), false);
    EXPECT_TRUE(columns->lockAllColumns());
    EXPECT_EQ(readOnlyFiles(), (QStringList{"Column1.xml", "Column2.xml", "Column3.xml"}));
    columns->UNlockAllColumnsAndSave();
    EXPECT_TRUE(readOnlyFiles().isEmpty());
}

TEST_F(ColumnFilesTest, UnlockWithoutLockSaysSoAndWritesNothing)
{
    const auto before = platform::fileTime(columns->columnPath(1));
    columns->UNlockColumnAndSave();
    EXPECT_EQ(boxes.lastText(), "Error while unlocking Column: No lock found!");
    columns->UNlockColumnKeineAenderung();
    EXPECT_EQ(boxes.lastText(), "Error while unlocking unchanged Column: No lock found!");
    EXPECT_EQ(platform::fileTime(columns->columnPath(1)), before);
}

TEST_F(ColumnFilesTest, LockBothGivesTheColumnBackWhenTheCategoryIsHeld)
{
    platform::setReadOnly(currentCategoryFile(), true); // another copy edits the category
    EXPECT_FALSE(columns->lockBoth());
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_FALSE(columns->columnChanged[0]);
}

TEST_F(ColumnFilesTest, FailedSaveKeepsTheColumnChangedUntilAWriteSucceeds)
{
    saveErrorReported.on = true; // a failure was reported already: no question, no wait
    ASSERT_TRUE(columns->lockColumn());
    columns->category(1, 1).categoryName = "Unsaved";
    platform::injectFileFault(FileOp::Rename, "Column1.xml");
    columns->UNlockColumnAndSave();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(columns->columnChanged[0]);
    EXPECT_NE(columnOnDisk(1).columnCategories[0].categoryName, "Unsaved");

    // A lock and an unlock without change keep the unsaved change too.
    ASSERT_TRUE(columns->lockColumn());
    columns->UNlockColumnKeineAenderung();
    EXPECT_TRUE(columns->columnChanged[0]);

    platform::clearFileFaults();
    columns->saveColumns(); // as on leaving
    EXPECT_FALSE(columns->columnChanged[0]);
    EXPECT_FALSE(saveErrorReported.on);
    EXPECT_EQ(columnOnDisk(1).columnCategories[0].categoryName, "Unsaved");
    EXPECT_FALSE(columns->ReiheZeitstempelGeaendert(1));
}

TEST_F(ColumnFilesTest, FailedSaveAsksOnceAndYesTriesAgain)
{
    ASSERT_TRUE(columns->lockColumn());
    columns->category(1, 1).categoryName = "Retried";
    platform::injectFileFault(FileOp::Rename, "Column1.xml", 1);
    boxes.answerNext(MessageAnswer::YES);
    columns->UNlockColumnAndSave();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.lastText().startsWith("Could not save the file " + columns->columnPath(1) + "\r\n"));
    EXPECT_EQ(columnOnDisk(1).columnCategories[0].categoryName, "Retried");
    EXPECT_FALSE(columns->columnChanged[0]);
    EXPECT_TRUE(saveErrorReported.on); // until a save succeeds without a question

    // Once reported, the next failure asks nothing.
    ASSERT_TRUE(columns->lockColumn());
    platform::injectFileFault(FileOp::Rename, "Column1.xml", 1);
    columns->UNlockColumnAndSave();
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(columns->columnChanged[0]);
}

// A column change whose save failed is tried again on leaving, without the column's lock: never over a lock
// that another copy has taken since (noted or not: another login), nor over what another copy wrote since.
// The failure is told as any failed save is (unless one was told already), and a Yes tries again, to no effect.
TEST_F(ColumnFilesTest, AColumnChangeThatCouldNotBeSavedIsNeverWrittenOverAnotherCopysColumn)
{
    const TLockOwners owners;
    const QString path = columns->columnPath(1);
    const QString retryQuestion
        = QStringLiteral("Could not save the file %1\r\nThe possible reasons: The file is locked "
                         "by a different process, the target folder is full or "
                         "write-protected, a network connection failed.\r\nDo you want to "
                         "try to save to it again?")
              .arg(path);
    struct Case {
        const char* what;
        std::function<void()> otherCopy;
        bool locked; // the other copy holds the lock when this one leaves
    };
    const Case cases[] = {
        {"another copy holds the lock",
            [&] {
                ASSERT_TRUE(platform::setReadOnly(path, true));
                ASSERT_TRUE(noteLockTaken(lockNotesFolder(), path, owners.live));
            },
            true},
        {"another login holds the lock", [&] { ASSERT_TRUE(platform::setReadOnly(path, true)); }, true},
        {"another copy saved the column", [&] { rewriteElsewhere(1, "Theirs"); }, false},
    };
    for (const Case& k : cases) {
        for (const bool reportedBefore : {true, false}) {
            SCOPED_TRACE(std::string(k.what) + (reportedBefore ? ", failure reported" : ", asked again"));
            saveErrorReported.on = false;
            ASSERT_TRUE(columns->lockColumn());
            columns->category(1, 2).categoryName = "Mine";
            platform::injectFileFault(FileOp::Rename, "Column1.xml", 1);
            boxes.clear();
            boxes.answerNext(MessageAnswer::NO);
            columns->UNlockColumnAndSave();
            ASSERT_EQ(boxes.shown().size(), 1u);
            ASSERT_TRUE(columns->columnChanged[0]);
            ASSERT_FALSE(platform::isReadOnly(path));

            k.otherCopy();
            const QByteArray theirs = readFile(path);
            const std::optional<TLockOwner> owner = lockNoteOwner(lockNotesFolder(), path);
            saveErrorReported.on = reportedBefore;
            boxes.clear();
            boxes.answerNext(MessageAnswer::YES);
            columns->saveColumns(); // as on leaving
            EXPECT_EQ(readFile(path), theirs);
            EXPECT_EQ(platform::isReadOnly(path), k.locked);
            EXPECT_EQ(lockNoteOwner(lockNotesFolder(), path), owner);
            // Yes tries again and asks again; No ends it.
            EXPECT_EQ(boxes.texts(), reportedBefore ? QStringList() : QStringList(2, retryQuestion));
            EXPECT_TRUE(columns->columnChanged[0]);

            // Set up again: the other copy's column is this copy's column again.
            ASSERT_TRUE(platform::setReadOnly(path, false));
            columns->columnChanged[0] = false;
            columns->loadColumnN(1);
        }
    }
}

// Unlocking a column whose lock another copy took meanwhile (Ignore in that copy) leaves that lock and file
// as they are: an unlock with a change fails as a failed save does, one without a change writes nothing.
TEST_F(ColumnFilesTest, AnUnlockLeavesALockThatAnotherCopyTookMeanwhile)
{
    const TLockOwners owners;
    const QString path = columns->columnPath(1);
    for (const bool changed : {true, false}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        ASSERT_TRUE(columns->lockColumn());
        columns->category(1, 2).categoryName = "Mine";
        ASSERT_TRUE(platform::setReadOnly(path, false));
        ASSERT_TRUE(platform::setReadOnly(path, true));
        ASSERT_TRUE(noteLockTaken(lockNotesFolder(), path, owners.live));
        const QByteArray theirs = readFile(path);
        boxes.clear();
        boxes.answerNext(MessageAnswer::YES);
        if (changed)
            columns->UNlockColumnAndSave();
        else
            columns->UNlockColumnKeineAenderung();
        EXPECT_TRUE(platform::isReadOnly(path));
        EXPECT_EQ(lockNoteOwner(lockNotesFolder(), path), owners.live);
        EXPECT_EQ(readFile(path), theirs);
        EXPECT_EQ(boxes.shown().size(), changed ? 2u : 0u); // Yes tries again and asks again; No ends it
        EXPECT_EQ(columns->columnChanged[0], changed);      // still to be written, where that is possible
        ASSERT_TRUE(platform::setReadOnly(path, false));
        columns->columnChanged[0] = false;
        columns->loadColumnN(1);
    }
}

// A column lock whose note cannot be written is said once; the lock is still taken and given back.
TEST_F(ColumnFilesTest, AColumnLockNoteThatCannotBeWrittenIsSaidOnce)
{
    for (const FileOp op : {FileOp::Create, FileOp::Write})
        platform::injectFileFault(op, lockNotesFolder() + QStringLiteral("/*"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(columns->lockColumn());
        EXPECT_TRUE(platform::isReadOnly(columns->columnPath(1)));
        columns->category(1, 2).categoryName = QStringLiteral("Round %1").arg(round);
        columns->UNlockColumnAndSave();
        EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
        EXPECT_EQ(columnOnDisk(1).columnCategories[1].categoryName, QStringLiteral("Round %1").arg(round));
    }
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.lastText(), unwrittenLockNoteText(lockNotesFolder()));
}

TEST_F(ColumnFilesTest, DamagedFileIsRepairedWithNumberedNames)
{
    QFile file(columns->columnPath(2));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(readFile(columns->columnPath(1)).left(600) + "</CorvellumColumn>\r\n");
    file.close();
    QString askedFor;
    repair
        = [&](const QString&, const QString& name, const QString& kind, TInternalLoadSaveState state, const QString&) {
              askedFor = name + " " + kind + " " + QString::number(state);
              return true;
          };
    columns->loadColumnN(2);
    EXPECT_EQ(askedFor, "Column2.xml CorvellumColumn 4");
    EXPECT_EQ(nameAt(2, 1), "C1B1"); // the entries that could be read
    EXPECT_EQ(nameAt(2, 20), "20");
    EXPECT_EQ(columnOnDisk(2).columnCategories[19].categoryName, "20");
    EXPECT_FALSE(columns->columnChanged[1]);
}
