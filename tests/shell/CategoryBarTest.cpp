/*
 * Exercises TCategoryBar through the fixture: clicks, arrow presses, popup items and renames, each
 * checked against the selected category, the host's save and load counts, the column files on disk
 * and their read-only locks, and the boxes shown. A read-only column or category file created by
 * the test acts as the lock of another running copy. Two tests need no fixture: dropTarget's
 * mapping of a dragged button's centre to a slot or arrow, and the colour helpers' tables.
 */
#include "CategoryBarFixture.h"

#include <QAction>
#include <QLocale>

using platform::MessageAnswer;

TEST_F(CategoryBarTest, ClickingAButtonSavesTheShownCategoryAndLoadsTheChosenOne)
{
    ASSERT_EQ(bar->actualCategory, 1);
    // With the shown category marked changed, the click has to save it before loading button 4,
    // hence saves == 1.
    categoryChanged = true;
    click(bar->button(4));
    EXPECT_EQ(bar->actualCategory, 4);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(loadedFile, categoryPath(4));
    // The selected button sits at the selected-button offset while the others keep the normal left
    // edge.
    EXPECT_EQ(bar->button(4)->x(), layout.metrics.selectedCategoryButtonLeft);
    EXPECT_EQ(bar->button(1)->x(), layout.metrics.categoryButtonLeft);

    click(bar->button(4)); // the same button again does nothing
    EXPECT_EQ(loads, 1);

    // 0 is outside 1-20: the bar shows the error box, keeps button 4 and loads nothing.
    bar->CategorySelected(0);
    EXPECT_EQ(bar->actualCategory, 4);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(boxes.lastText().startsWith("Unexpected Bug! Category selected is out of Range (1-20)."));
}

TEST_F(CategoryBarTest, ColumnsRememberTheirButtonAndPageAndShowTheRightArrows)
{
    // Column 2 remembers button 7 on page 3 (1-based), so moving down selects category 20 + 7 = 27
    // and tab index 2.
    user.userColumn2 = {7, 3};
    click(bar->button(5));
    // Column 1 is left on tab 1 with button 5, which saveUserData stores as {5, 2}.
    selectedTab = 1;

    bar->imgArrowDownClick();
    EXPECT_EQ(user.userSelectedColumn, 2);
    EXPECT_EQ(bar->actualCategory, 7);
    EXPECT_EQ(selectedTab, 2);
    EXPECT_EQ(loadedFile, categoryPath(27));
    EXPECT_EQ(bar->button(1)->caption(), "C2B1");
    EXPECT_EQ(user.userColumn1, (TColumnPosition{5, 2}));
    EXPECT_FALSE(bar->imgArrowUp->isHidden());
    EXPECT_FALSE(bar->imgArrowDown->isHidden());

    bar->imgArrowDownClick();
    EXPECT_EQ(user.userSelectedColumn, 3);
    EXPECT_TRUE(bar->imgArrowDown->isHidden());
    bar->imgArrowDownClick(); // no fourth column
    EXPECT_EQ(user.userSelectedColumn, 3);

    // Column 1's remembered page 2 exceeds one page, so tab 0 is chosen.
    pages = 1; // the remembered page is gone: the first tab
    bar->imgArrowUpClick();
    bar->imgArrowUpClick();
    EXPECT_EQ(user.userSelectedColumn, 1);
    EXPECT_EQ(bar->actualCategory, 5);
    EXPECT_EQ(selectedTab, 0);
    EXPECT_TRUE(bar->imgArrowUp->isHidden());
    EXPECT_FALSE(bar->imgArrowDown->isHidden());
}

TEST_F(CategoryBarTest, ColumnChangedByAnotherCopyIsReloadedOnAPress)
{
    TColumn changed = columnOnDisk(1);
    changed.columnCategories[2].categoryName = "Renamed elsewhere";
    // Writes column 1's file behind the bar's back; the press reloads it, so button 3 (index 2)
    // shows the new name.
    ASSERT_EQ(saveColumn(changed, columns->columnPath(1), true), 0);
    click(bar->button(2));
    EXPECT_EQ(bar->button(3)->caption(), "Renamed elsewhere");
}

TEST_F(CategoryBarTest, RenameIsSavedInTheColumnFileAndUnlocksIt)
{
    click(bar->button(2));
    mouse(bar->button(2), QEvent::MouseButtonDblClick, Qt::LeftButton, {5, 5});
    // The double-click opens the rename editor; the release ends the mouse sequence.
    mouse(bar->button(2), QEvent::MouseButtonRelease, Qt::LeftButton, {5, 5});
    ASSERT_FALSE(editor->isHidden());
    EXPECT_EQ(editor->text(), "C1B2");
    EXPECT_EQ(editorColor, QColor(0, 144, 255));
    // Opening a rename locks both the column file and the shown category.
    EXPECT_TRUE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_TRUE(categoryChanged);

    editor->setText("Travel");
    click(bar->button(2)); // a press elsewhere commits the open rename first
    EXPECT_TRUE(editor->isHidden());
    EXPECT_EQ(bar->button(2)->caption(), "Travel");
    EXPECT_EQ(columnOnDisk(1).columnCategories[1].categoryName, "Travel");
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    // The column's changed flag clears once the rename is written.
    EXPECT_FALSE(columns->columnChanged[0]);

    // Unchanged text: unlocked without writing.
    const auto before = platform::fileTime(columns->columnPath(1));
    bar->renameCategory(bar->button(2));
    host.RenameFinished();
    EXPECT_EQ(platform::fileTime(columns->columnPath(1)), before);
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(CategoryBarTest, RenameEditorOverAnUnnamedButtonIsWhite)
{
    // An unnamed button, red here, still gets a white editor.
    columns->category(1, 6) = {QString(), CATEGORYRED};
    bar->refreshColumns();
    bar->renameCategory(bar->button(6));
    EXPECT_EQ(editorColor, QColor(255, 255, 255));
    host.RenameFinished();
}

TEST_F(CategoryBarTest, ColourChoiceIsSavedAndShown)
{
    // Setting popupButton directly stands for the right-press that picks which button the colour
    // applies to.
    bar->popupButton = bar->button(3);
    bar->mnuCategoryColorItems[CATEGORYPURPLE]->trigger();
    EXPECT_EQ(columnOnDisk(1).columnCategories[2].categoryColor, CATEGORYPURPLE);
    // Purple maps to image index 8 in categoryImageIndex's table.
    EXPECT_EQ(bar->button(3)->imageIndex(), 8);
    EXPECT_FALSE(platform::isReadOnly(columns->columnPath(1)));
    EXPECT_TRUE(categoryChanged); // the category lock stays until the category is saved

    bar->actualCategory = 3;
    EXPECT_EQ(bar->getCategoryColorAsString(), "PURPLE");
    bar->pmnCategoriesMenuOnPopup();
    EXPECT_TRUE(bar->mnuCategoryColorItems[CATEGORYPURPLE]->isChecked());
}

TEST_F(CategoryBarTest, ColourIsRefusedWhileAnotherCopyHoldsTheColumn)
{
    // The read-only column file is held by another copy; the OK answer lets the refusal stand.
    platform::setReadOnly(columns->columnPath(1), true);
    boxes.answerNext(MessageAnswer::OK);
    bar->popupButton = bar->button(3);
    bar->mnuCategoryColorItems[CATEGORYRED]->trigger();
    EXPECT_EQ(columns->category(1, 3).categoryColor, CATEGORYNORMAL);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::OK_IGNORE);
    EXPECT_TRUE(platform::isReadOnly(columns->columnPath(1)));
    // The category lock is never taken when the column is refused.
    EXPECT_FALSE(categoryChanged);
}

TEST_F(CategoryBarTest, AutoHideShowsNamedButtonsAndTheSelectedOne)
{
    user.userCategoriesAutoHide = true;
    columns->category(1, 1).categoryName.clear();
    columns->category(1, 9).categoryName.clear();
    bar->refreshColumns();
    bar->makeOnlyNamedCategoriesVisual();
    // Autohide keeps the selected button visible even without a name.
    EXPECT_FALSE(bar->button(1)->isHidden()); // unnamed but selected
    EXPECT_TRUE(bar->button(9)->isHidden());
    click(bar->button(2));
    // Once button 2 is selected, unnamed button 1 hides.
    EXPECT_TRUE(bar->button(1)->isHidden());
    bar->makeAllCategoriesVisible();
    EXPECT_FALSE(bar->button(9)->isHidden());
}

TEST_F(CategoryBarTest, PopupHidesMovesThatLeaveTheBarAndFollowsFreeformMode)
{
    categoryInClipboard = true;
    // A right press sets popupButton; button 1 of column 1 has nothing above, so only Move Down
    // shows.
    mouse(bar->button(1), QEvent::MouseButtonPress, Qt::RightButton, {5, 5});
    EXPECT_EQ(bar->popupButton, bar->button(1));
    EXPECT_FALSE(bar->mnuMoveUp->isVisible());
    EXPECT_TRUE(bar->mnuMoveDown->isVisible());
    EXPECT_TRUE(bar->mnuPasteCategory->isEnabled());
    bar->pmnCategoriesMenu->hide();

    bar->selectColumn3();
    // Category 60 is the last one, so Move Down hides; freeform mode then disables every editing
    // item while Copy stays enabled.
    bar->CategorySelected(20);
    state.setFreeformModeOn(true);
    bar->pmnCategoriesMenuOnPopup();
    EXPECT_TRUE(bar->mnuMoveUp->isVisible());
    EXPECT_FALSE(bar->mnuMoveDown->isVisible());
    for (QAction* item : {bar->mnuRenameCategory, bar->mnuDeleteCategory, bar->mnuCategoryColor, bar->mnuMoveUp,
             bar->mnuPasteCategory, bar->mnuPrintPreviewCategory, bar->mnuCategoryDesign})
        EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
    EXPECT_TRUE(bar->mnuCopyCategory->isEnabled());
}

TEST_F(CategoryBarTest, HintNamesTheCategoryNumberFileAndTime)
{
    bar->selectColumn2();
    // Button 5 of column 2 is category 25, stored as 02-05-Category.cvw; the modification time
    // follows the last line break.
    const QString hint = bar->categoryHintText(5);
    EXPECT_TRUE(hint.startsWith("Category No. 25\r\n(" + dataPath + "02-05-Category.cvw)\r\n\r\nLast modified: \r\n"))
        << hint.toStdString();
    const QString today = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    // SetUp wrote the file, so its date is today in the locale's short format, followed by a space
    // and the time.
    EXPECT_TRUE(hint.mid(hint.lastIndexOf("\r\n") + 2).startsWith(today + " ")) << hint.toStdString();
}

TEST(CategoryBarRules, DropTargets)
{
    TDropInput in;
    for (int k = 1; k <= 20; ++k)
        in.slotCentres[size_t(k - 1)] = 100 + 30 * (k - 1);
    in.upArrowCentre = 60;
    in.downArrowCentre = 700;
    struct Case {
        int from;
        int centre;
        bool upVisible;
        bool downVisible;
        TDropTarget expected;
    };
    const Case cases[] = {
        {3, 100 + 30 * 6 + 15, false, true, {7, false}}, // between the centres of 7 and 8
        {9, 100 + 30 * 1 + 15, false, true, {3, false}}, // between 2 and 3, coming from below
        {5, 90, false, true, {1, false}},                // above the first centre
        {5, 680, true, true, {20, false}},               // below the last centre, above the arrow
        {5, 60, true, true, {0, true}},                  // on the up arrow
        {5, 60, false, true, {1, false}},                // no up arrow in column 1
        {5, 720, true, true, {21, true}},                // on the down arrow
        {5, 720, true, false, {20, false}},              // no down arrow in column 3
    };
    for (const Case& c : cases) {
        in.from = c.from;
        in.buttonCentre = c.centre;
        in.upArrowVisible = c.upVisible;
        in.downArrowVisible = c.downVisible;
        const TDropTarget got = dropTarget(in);
        EXPECT_EQ(got.target, c.expected.target) << c.from << " at " << c.centre;
        EXPECT_EQ(got.crossing, c.expected.crossing) << c.from << " at " << c.centre;
    }
}

TEST(CategoryBarRules, ColourTable)
{
    EXPECT_EQ(categoryImageIndex(CATEGORYNORMAL), 0);
    EXPECT_EQ(categoryImageIndex(CATEGORYRED), 2);
    EXPECT_EQ(categoryImageIndex(CATEGORYAQUA), 9);
    // Values outside the table give -1, "NORMAL", or the editor blue (0, 144, 255).
    EXPECT_EQ(categoryImageIndex(9), -1);
    EXPECT_EQ(categoryEditorColor(CATEGORYORANGE), QColor(255, 128, 0));
    EXPECT_EQ(categoryEditorColor(200), QColor(0, 144, 255));
    EXPECT_EQ(categoryColorWord(CATEGORYGRAY), "GRAY");
    EXPECT_EQ(categoryColorWord(42), "NORMAL");
}

TEST_F(CategoryBarTest, PopupRunsTheCommandsOfOtherAreasByName)
{
    for (QAction* item : {bar->mnuCopyCategory, bar->mnuPasteCategory, bar->mnuPrintPreviewCategory,
             bar->mnuCategoryDesign, bar->mnuOpenFolderHere})
        item->trigger();
    // Each item reached the command registered under its name, in the order triggered.
    EXPECT_EQ(triggered,
        QStringList({"mnuCopyCategoryClick", "mnuPasteCategoryClick", "PrintPreviewCategoryClick",
            "mnuCategoryDesignClick", "mnuOpenCategoryFolderHereClick"}));
}

TEST_F(CategoryBarTest, ArrowPicturesSwitchTheColumnOnALeftPress)
{
    click(bar->imgArrowDown);
    EXPECT_EQ(user.userSelectedColumn, 2);
    // A right press on an arrow does not switch columns; only a left press does.
    click(bar->imgArrowUp, Qt::RightButton);
    EXPECT_EQ(user.userSelectedColumn, 2);
    click(bar->imgArrowUp);
    EXPECT_EQ(user.userSelectedColumn, 1);
}
