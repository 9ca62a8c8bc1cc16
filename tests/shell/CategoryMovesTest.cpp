#include "CategoryBarFixture.h"
#include "shell/InterruptedMoves.h"

#include <QFileInfo>

using platform::MessageAnswer;

class CategoryMovesTest : public CategoryBarTest {
protected:
    // Pops the menu of a button (selecting it) and runs one of its items.
    void menu(int button, QAction* item)
    {
        mouse(bar->button(button), QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
        bar->pmnCategoriesMenu->hide();
        item->trigger();
    }
    TCategory entryAt(int number) const
    {
        return columns->columnData[size_t(columnOfCategory(number) - 1)]
            .columnCategories[size_t(buttonOfCategory(number) - 1)];
    }
    void expectCleanFolder()
    {
        EXPECT_TRUE(filesMatching("Rename_*").isEmpty());
        EXPECT_TRUE(filesMatching("*.tmp").isEmpty());
        EXPECT_TRUE(readOnlyFiles().isEmpty()) << readOnlyFiles().join(' ').toStdString();
        EXPECT_FALSE(columns->columnChanged[0] || columns->columnChanged[1] || columns->columnChanged[2]);
    }
};

TEST_F(CategoryMovesTest, MoveDownAcrossTheColumnBoundaryExchangesFilesAndEntries)
{
    columns->category(1, 20).categoryColor = CATEGORYRED;
    bar->refreshColumns();
    selectedTab = 2;
    menu(20, bar->mnuMoveDown);

    EXPECT_EQ(readFile(categoryPath(21)), categoryText(20).toLatin1());
    EXPECT_EQ(readFile(categoryPath(20)), categoryText(21).toLatin1());
    EXPECT_EQ(columnOnDisk(2).columnCategories[0], (TCategory{"C1B20", CATEGORYRED}));
    EXPECT_EQ(columnOnDisk(1).columnCategories[19], (TCategory{"C2B1", CATEGORYNORMAL}));
    // Column 2 is shown with the moved category at button 1 and the page that was shown.
    EXPECT_EQ(user.userSelectedColumn, 2);
    EXPECT_EQ(bar->actualCategory, 1);
    EXPECT_EQ(selectedTab, 2);
    EXPECT_EQ(loadedFile, categoryPath(21));
    EXPECT_EQ(bar->button(1)->caption(), "C1B20");
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, MoveUpFromColumnThreeShowsColumnTwoAtButtonTwenty)
{
    bar->selectColumn3();
    menu(1, bar->mnuMoveUp);
    EXPECT_EQ(user.userSelectedColumn, 2);
    EXPECT_EQ(bar->actualCategory, 20);
    EXPECT_EQ(readFile(categoryPath(40)), categoryText(41).toLatin1());
    EXPECT_EQ(nameAt(2, 20), "C3B1");
    EXPECT_EQ(nameAt(3, 1), "C2B20");
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, MoveWithinAColumnFollowsWithTheSelectionAndChecksDigests)
{
    writeCategory(6, categoryText(5)); // identical files pass the digest checks
    menu(5, bar->mnuMoveDown);
    EXPECT_EQ(bar->actualCategory, 6);
    EXPECT_EQ(nameAt(1, 6), "C1B5");
    EXPECT_EQ(bar->button(6)->x(), layout.metrics.selectedCategoryButtonLeft);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    expectCleanFolder();

    bar->moves().keyMoveCategory(true);
    EXPECT_EQ(bar->actualCategory, 5);
    EXPECT_EQ(nameAt(1, 5), "C1B5");
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, MoveIsRefusedWhenTheNeighbourIsLockedByAnotherCopy)
{
    platform::setReadOnly(categoryPath(6), true);
    menu(5, bar->mnuMoveDown);
    EXPECT_EQ(boxes.lastText(), writeProtectionMessage(categoryPath(6)));
    EXPECT_EQ(bar->actualCategory, 5);
    EXPECT_EQ(nameAt(1, 5), "C1B5");
    EXPECT_EQ(readFile(categoryPath(5)), categoryText(5).toLatin1());
    EXPECT_EQ(readOnlyFiles(), QStringList{"01-06-Category.cvw"});
    EXPECT_FALSE(columns->columnChanged[0]);
}

// A neighbour left locked by a copy on this computer that has ended does not stop the move; a live one's does.
TEST_F(CategoryMovesTest, TheNeighbourOfACopyThatHasEndedIsTakenOverForTheMove)
{
    const TLockOwners owners;
    platform::setReadOnly(categoryPath(6), true);
    noteLockTaken(lockNotesFolder(), categoryPath(6), owners.live);
    menu(5, bar->mnuMoveDown);
    EXPECT_EQ(boxes.lastText(), writeProtectionMessage(categoryPath(6)));
    EXPECT_EQ(nameAt(1, 5), "C1B5");

    noteLockTaken(lockNotesFolder(), categoryPath(6), owners.ended);
    boxes.clear();
    menu(5, bar->mnuMoveDown);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    EXPECT_EQ(bar->actualCategory, 6);
    EXPECT_EQ(nameAt(1, 6), "C1B5");
    EXPECT_EQ(readFile(categoryPath(6)), categoryText(5).toLatin1());
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, MoveIsRefusedWhileAnotherCopyHoldsTheColumn)
{
    platform::setReadOnly(columns->columnPath(1), true);
    boxes.answerNext(MessageAnswer::OK);
    menu(5, bar->mnuMoveDown);
    EXPECT_EQ(nameAt(1, 5), "C1B5");
    EXPECT_EQ(readFile(categoryPath(5)), categoryText(5).toLatin1());
    EXPECT_TRUE(boxes.lastText().startsWith("This Column is write protected."));
    EXPECT_FALSE(bar->categoryMoveRunning);
}

// Across the column's edge all three column files are locked: one held by another copy refuses the move,
// and the box names it.
TEST_F(CategoryMovesTest, AMoveAcrossTheEdgeRefusedForALockedColumnSaysWhy)
{
    platform::setReadOnly(columns->columnPath(2), true);
    menu(20, bar->mnuMoveDown);
    EXPECT_EQ(boxes.texts(), QStringList{columnInUseMessage(columns->columnPath(2))});
    EXPECT_EQ(nameAt(1, 20), "C1B20");
    EXPECT_EQ(readFile(categoryPath(20)), categoryText(20).toLatin1());
    EXPECT_EQ(readOnlyFiles(), QStringList{"Column2.xml"});
    platform::setReadOnly(columns->columnPath(2), false);
}

TEST_F(CategoryMovesTest, FailedExchangeKeepsFilesEntriesAndSelection)
{
    platform::injectFileFault(platform::FileOp::ExchangeError, "01-05-Category.cvw");
    menu(5, bar->mnuMoveDown);
    const QStringList texts = boxes.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts[0], moveFailureMessage(2));
    EXPECT_EQ(texts.size(), 1) << texts.join('|').toStdString(); // both files came back unchanged
    EXPECT_EQ(readFile(categoryPath(5)), categoryText(5).toLatin1());
    EXPECT_EQ(readFile(categoryPath(6)), categoryText(6).toLatin1());
    EXPECT_EQ(nameAt(1, 5), "C1B5");
    // The shown notes stay with their own file.
    EXPECT_EQ(bar->actualCategory, 5);
    platform::clearFileFaults();
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, DropMovesStepByStep)
{
    TCategoryButton* dragged = bar->button(3);
    const QPoint grip(5, 5);
    mouse(dragged, QEvent::MouseButtonPress, Qt::LeftButton, grip);
    // Between the centres of buttons 7 and 8.
    const int centre3 = bar->dragSlotCentres[2];
    const int target = (bar->dragSlotCentres[6] + bar->dragSlotCentres[7]) / 2 + 1;
    QMouseEvent move(QEvent::MouseMove, QPointF(grip),
        QPointF(dragged->mapToGlobal(grip) + QPoint(0, target - centre3)), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(dragged, &move);
    EXPECT_EQ(dragged->y() - bar->dragButtonTop, target - centre3);
    mouse(dragged, QEvent::MouseButtonRelease, Qt::LeftButton, grip);

    EXPECT_EQ(bar->actualCategory, 7);
    const QStringList expected{"C1B1", "C1B2", "C1B4", "C1B5", "C1B6", "C1B7", "C1B3", "C1B8"};
    for (int b = 1; b <= 8; ++b)
        EXPECT_EQ(nameAt(1, b), expected[b - 1]) << b;
    EXPECT_EQ(columnOnDisk(1).columnCategories[6].categoryName, "C1B3");
    EXPECT_EQ(readFile(categoryPath(7)), categoryText(3).toLatin1());
    EXPECT_EQ(readFile(categoryPath(3)), categoryText(4).toLatin1());
    EXPECT_EQ(dragged->y(), bar->dragButtonTop);
    EXPECT_FALSE(bar->categoryMoveRunning);
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, ShortDragPutsTheButtonBack)
{
    TCategoryButton* dragged = bar->button(4);
    mouse(dragged, QEvent::MouseButtonPress, Qt::LeftButton, {5, 5});
    const int top = bar->dragButtonTop;
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(dragged->mapToGlobal(QPoint(5, 5)) + QPoint(0, 8)),
        Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dragged, &move);
    mouse(dragged, QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    EXPECT_EQ(dragged->y(), top);
    EXPECT_EQ(nameAt(1, 4), "C1B4");
    EXPECT_EQ(bar->actualCategory, 4);
}

TEST_F(CategoryMovesTest, DropOntoALockedRegionMovesNothing)
{
    platform::setReadOnly(categoryPath(8), true);
    bar->CategorySelected(5);
    bar->moves().moveByDrop(5, 10, false);
    EXPECT_EQ(boxes.lastText(), writeProtectionMessage(categoryPath(8)));
    EXPECT_EQ(nameAt(1, 5), "C1B5");
    EXPECT_EQ(bar->actualCategory, 5);
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_FALSE(columns->columnChanged[0]);
}

TEST_F(CategoryMovesTest, DropOnTheUpArrowMovesIntoThePreviousColumn)
{
    bar->selectColumn2();
    bar->CategorySelected(2);
    bar->moves().moveByDrop(2, 0, true);
    EXPECT_EQ(user.userSelectedColumn, 1);
    EXPECT_EQ(bar->actualCategory, 20);
    EXPECT_EQ(nameAt(1, 20), "C2B2");
    EXPECT_EQ(nameAt(2, 1), "C1B20");
    EXPECT_EQ(nameAt(2, 2), "C2B1");
    EXPECT_EQ(readFile(categoryPath(20)), categoryText(22).toLatin1());
    expectCleanFolder();
}

TEST_F(CategoryMovesTest, DeletingAskedOnlyForACategoryWithContent)
{
    // Named: asked; No leaves the column unchanged and unlocked.
    boxes.answerNext(MessageAnswer::NO);
    menu(4, bar->mnuDeleteCategory);
    EXPECT_EQ(boxes.lastText(), "Do you really want to delete the Category 'C1B4' with all pages?");
    EXPECT_EQ(nameAt(1, 4), "C1B4");
    EXPECT_FALSE(clearedWithName);
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_FALSE(columns->columnChanged[0]);

    boxes.clear();
    boxes.answerNext(MessageAnswer::YES);
    menu(4, bar->mnuDeleteCategory);
    EXPECT_TRUE(clearedWithName);
    EXPECT_EQ(categoryDesign, 6);
    EXPECT_EQ(columnOnDisk(1).columnCategories[3], TCategory{});
    EXPECT_EQ(bar->button(4)->caption(), "");
    EXPECT_TRUE(categoryChanged); // saved with the category's next save
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));

    // Empty: no question.
    boxes.clear();
    clearedWithName = false;
    saveCategory();
    bar->moves().clearCategoryButAsk();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_TRUE(clearedWithName);
}

TEST(CategorySwitchRules, EntriesSwapOnlyWithNeighboursOfTheShownColumn)
{
    platform::ScriptedMessageBoxes boxes;
    std::array<TColumn, 3> columns;
    for (int n = 1; n <= 60; ++n)
        columns[size_t((n - 1) / 20)].columnCategories[size_t((n - 1) % 20)].categoryName = QString::number(n);
    struct Case {
        int shown, a, b;
        bool allowed;
    };
    const Case cases[] = {{1, 20, 21, true}, {1, 5, 4, true}, {1, 21, 22, false}, {2, 21, 20, true}, {2, 40, 41, true},
        {2, 41, 42, false}, {3, 41, 40, true}, {3, 40, 39, false}, {1, 1, 0, false}};
    for (const Case& c : cases) {
        auto copy = columns;
        EXPECT_EQ(switchColumnEntries(copy, c.shown, c.a, c.b), c.allowed) << c.shown << ": " << c.a << "-" << c.b;
        const auto name
            = [&](int n) { return copy[size_t((n - 1) / 20)].columnCategories[size_t((n - 1) % 20)].categoryName; };
        if (c.allowed) {
            EXPECT_EQ(name(c.a), QString::number(c.b));
            EXPECT_EQ(name(c.b), QString::number(c.a));
        } else {
            EXPECT_EQ(copy, columns);
            EXPECT_EQ(boxes.lastText(), QStringLiteral("Error: Switch Category Problem %1!").arg(c.shown));
        }
    }
}

// A move that fails at any step is settled at once: the files go back beside their names (no file is
// left crossed while the program runs), the record goes, and the box says the move failed. Where only the
// move's end can be reached, the move stands done and nothing claims it failed.
TEST_F(CategoryMovesTest, AFailedMoveIsSettledAtOnce)
{
    using platform::FileOp;
    struct Fault {
        FileOp op;
        const char* pattern;
        int times = -1;
        int passesFirst = 0;
    };
    struct Case {
        const char* what;
        std::vector<Fault> faults;
        int from; // 5 moves within column 1, 20 across into column 2
        QStringList shown;
        bool moved = false;
    };
    const QString column1 = dataPath + QStringLiteral("Column1.xml"),
                  column2 = dataPath + QStringLiteral("Column2.xml");
    const auto notSaved = [](const QString& path) {
        return QStringLiteral("Could not save the file %1\r\nThe possible reasons: The file is locked by a different "
                              "process, the target folder is full or write-protected, a network connection failed."
                              "\r\nDo you want to try to save to it again?")
            .arg(path);
    };
    const Case cases[] = {
        {"three renames, the column file cannot be written", {{FileOp::Exchange, "*"}, {FileOp::Rename, "Column1.xml"}},
            5, {moveFailureMessage(5), notSaved(column1)}},
        {"across columns, the second column file cannot be written", {{FileOp::Rename, "Column2.xml"}}, 20,
            {moveFailureMessage(5), notSaved(column2)}},
        {"the third of three renames fails", {{FileOp::Exchange, "*"}, {FileOp::Rename, "Rename_*", 1, 1}}, 5,
            {moveFailureMessage(3)}},
        // The exchange back fails too, and the columns cannot be written: the move stands done, and the
        // unlock's save asks (answered No).
        {"neither way back nor forward can be written",
            {{FileOp::ExchangeError, "01-05-Category.cvw", -1, 1}, {FileOp::Rename, "Column1.xml"}}, 5,
            {moveNotWrittenMessage(), notSaved(column1)}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.from == 20)
            bar->selectColumn1();
        bar->CategorySelected(k.from);
        const int a = k.from, b = k.from + 1;
        const TCategory movedEntry = entryAt(a), neighbourEntry = entryAt(b);
        const QByteArray movedNotes = readFile(categoryPath(a)), neighbourNotes = readFile(categoryPath(b));
        for (const Fault& f : k.faults)
            platform::injectFileFault(f.op, QLatin1String(f.pattern), f.times, f.passesFirst);
        boxes.clear(); // a question is answered No
        bar->moves().keyMoveCategory(false);
        platform::clearFileFaults();

        EXPECT_EQ(boxes.texts().join(u'|').toStdString(), k.shown.join(u'|').toStdString());
        // The notes beside their names, in the files and in memory, at once.
        EXPECT_EQ(readFile(categoryPath(k.moved ? b : a)), movedNotes);
        EXPECT_EQ(readFile(categoryPath(k.moved ? a : b)), neighbourNotes);
        EXPECT_EQ(entryAt(k.moved ? b : a), movedEntry);
        EXPECT_EQ(entryAt(k.moved ? a : b), neighbourEntry);
        EXPECT_EQ(bar->getLinearCategoryNumber(), k.moved ? b : a);
        EXPECT_TRUE(filesMatching("Rename_*").isEmpty());
        if (!k.moved) {
            EXPECT_TRUE(filesMatching("*.tmp").isEmpty()) << filesMatching("*").join(' ').toStdString();
            EXPECT_EQ(columnOnDisk(columnOfCategory(a)).columnCategories[size_t(buttonOfCategory(a) - 1)], movedEntry);
            continue;
        }
        // What could not be written stays recorded: the next start writes the names beside the files.
        EXPECT_EQ(filesMatching("CategoryMove_*").size(), 1);
        columns->saveColumns();
        qputenv("CV_BOOT_ID", "a-later-boot");
        recoverInterruptedMoves(dataPath);
        qunsetenv("CV_BOOT_ID");
        EXPECT_EQ(columnOnDisk(1).columnCategories[size_t(b - 1)], movedEntry);
        EXPECT_TRUE(filesMatching("*.tmp").isEmpty()) << filesMatching("*").join(' ').toStdString();
    }
}

// A move across the column's edge saves its category first; where that save fails, the move does not begin:
// the typed text stays unsaved in the window, both files and names stay where they were, nothing is left.
TEST_F(CategoryMovesTest, AMoveAcrossTheEdgeWhoseSaveFailsDoesNotBegin)
{
    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "down from column 1" : "up from column 2");
        down ? bar->selectColumn1() : bar->selectColumn2();
        bar->CategorySelected(down ? 20 : 1);
        const int a = down ? 20 : 21, b = down ? 21 : 20;
        ASSERT_TRUE(lockCategory()); // a word typed
        saveFails = true;
        boxes.clear();
        bar->moves().keyMoveCategory(!down);
        saveFails = false;

        EXPECT_EQ(boxes.texts(), QStringList{moveNotSavedMessage(down ? "C1B20" : "C2B1")});
        EXPECT_EQ(bar->getLinearCategoryNumber(), a);
        EXPECT_TRUE(categoryChanged);
        EXPECT_EQ(readFile(categoryPath(a)), categoryText(a).toLatin1());
        EXPECT_EQ(readFile(categoryPath(b)), categoryText(b).toLatin1());
        EXPECT_EQ(entryAt(a).categoryName, QStringLiteral("C%1B%2").arg(columnOfCategory(a)).arg(buttonOfCategory(a)));
        EXPECT_EQ(columnOnDisk(columnOfCategory(b)).columnCategories[size_t(buttonOfCategory(b) - 1)], entryAt(b));
        EXPECT_TRUE(filesMatching("CategoryMove_*").isEmpty());
        EXPECT_EQ(readOnlyFiles(), QStringList{getCategoryFilenameFromIndex1to60(a)});
        saveCategory();
        expectCleanFolder();
    }
}

// The moving copy knows from its own calls where the files stand: a file that cannot be read after the
// exchange changes nothing, with the files told by their identities or, where the file system keeps none,
// by their digests.
TEST_F(CategoryMovesTest, AnExchangeThatWorkedStandsWhateverCanBeReadAfterIt)
{
    for (const bool digests : {false, true}) {
        SCOPED_TRACE(digests ? "digests" : "identities");
        bar->CategorySelected(5);
        if (digests)
            platform::injectFileFault(platform::FileOp::Identity, "*");
        // The neighbour's file gives one good read (its digest before the move), then none.
        platform::injectFileFault(platform::FileOp::Read, "01-06-Category.cvw", -1, digests ? 1 : 0);
        boxes.clear();
        bar->moves().keyMoveCategory(false);
        platform::clearFileFaults();

        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
        EXPECT_EQ(bar->getLinearCategoryNumber(), 6);
        EXPECT_EQ(readFile(categoryPath(6)), categoryText(5).toLatin1());
        EXPECT_EQ(columnOnDisk(1).columnCategories[5].categoryName, "C1B5");
        EXPECT_EQ(columnOnDisk(1).columnCategories[4].categoryName, "C1B6");
        expectCleanFolder();
        bar->moves().keyMoveCategory(true); // back, for the next case
        ASSERT_EQ(readFile(categoryPath(5)), categoryText(5).toLatin1());
    }
}

// An interrupted save's copy belongs to the category under its file's name: while it is in the folder (waiting
// for the next start, or kept by a start), neither that category nor its neighbour moves, so the copy is never
// offered over another category's notes. The box names the copy, which a kept one needs to be found.
TEST_F(CategoryMovesTest, NoMoveWhileAnInterruptedSaveOfEitherFileWaits)
{
    const QString copy = categoryPath(6) + QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp");
    ASSERT_TRUE(platform::replaceFileAtomically(copy, categoryText(6).toLatin1()));
    bar->CategorySelected(5);
    boxes.clear();
    bar->moves().keyMoveCategory(false);
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(u"was interrupted earlier")) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(QFileInfo(copy).fileName())) << boxes.texts()[0].toStdString();
    EXPECT_TRUE(boxes.texts()[0].contains(u"delete it when you no longer need it")) << boxes.texts()[0].toStdString();
    EXPECT_EQ(bar->getLinearCategoryNumber(), 5);
    EXPECT_EQ(readFile(categoryPath(5)), categoryText(5).toLatin1());
    EXPECT_EQ(columnOnDisk(1).columnCategories[4].categoryName, "C1B5");
    ASSERT_TRUE(platform::removeFile(copy));
    bar->moves().keyMoveCategory(false);
    EXPECT_EQ(bar->getLinearCategoryNumber(), 6);
}
