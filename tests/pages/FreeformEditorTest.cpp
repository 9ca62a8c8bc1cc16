// The freeform editor and the full-page view in the real main window: started from the pages menu
// and the keys, frames dragged with the mouse, the tools clicked, the page table read back.
#include "mainwindow/MainWindowFixture.h"
#include "common/TestMouse.h"

#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/DesignTables.h"
#include "pages/FrameZones.h"
#include "pages/FreeformEditor.h"
#include "pages/FullPageView.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/ZoomHelper.h"
#include "shell/SaveIndicator.h"
#include "shared/QWColorButton.h"
#include "platform/FileSystem.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

using platform::MessageAnswer;

namespace {

struct FreeformEditorTest : MainWindowTest {
    std::unique_ptr<TForm1> form;
    int page = 0;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        form = start();
        form->resize(1000, 800);
        QApplication::processEvents();
        page = form->pages()->shownPage();
        ASSERT_GE(page, 1);
        boxes.clear();
    }
    void TearDown() override
    {
        form->leaveSpecialModes();
        form.reset();
        MainWindowTest::TearDown();
    }

    TFreeformEditor& editor() { return *form->freeformEditor(); }
    TElementModel& elements() { return form->pages()->elements(); }
    TTextFieldControl* field(int k) { return elements().findTextField(page, k); }
    void design(uint8_t code) { elements().makePageDesign(page, code); }
    void startFromMenu() { form->pages()->mnuFreeformDesign->trigger(); }
    // A key pressed in the window, where the window's key table sees it first.
    void pressWindowKey(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        key(form->pages()->ntbNotebook, k, modifiers);
    }
    bool commandEnabled(const char* name)
    {
        form->commands()->updateStates();
        return form->commands()->action(QString::fromLatin1(name))->isEnabled();
    }
    QList<int> visibleFrames()
    {
        QList<int> numbers;
        for (int k = 1; k <= 64; ++k)
            if (editor().frame(k) && !editor().frame(k)->isHidden())
                numbers.append(k);
        return numbers;
    }
    int visibleFields()
    {
        int n = 0;
        for (TTextFieldControl* f : elements().textFieldsOfPage(page))
            n += TElementModel::isElementVisible(f) ? 1 : 0;
        return n;
    }

    // Presses at a point of frame k, moves in steps by (dx, dy) and releases.
    void drag(int k, QPoint at, QPoint by)
    {
        QWidget* frame = editor().frame(k);
        ASSERT_NE(frame, nullptr);
        dragBy(frame, at, by);
    }
    void select(int k) { drag(k, editor().frame(k)->rect().center(), {0, 0}); }
    // A key typed in a control: it has the focus, as the keys of the window go to the focused one.
    void key(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        target->setFocus();
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &press);
    }
};

TEST_F(FreeformEditorTest, TheMenuStartsTheEditorWithAFrameOverEveryVisibleField)
{
    design(FOUR_FIELDS_SQUARES);
    // Esc, Enter and the tool keys belong to the fields until the editor runs.
    EXPECT_FALSE(commandEnabled("xpbFreeformCancelClick"));
    EXPECT_FALSE(commandEnabled("xpbFreeformOkayClick"));
    startFromMenu();
    EXPECT_TRUE(commandEnabled("xpbFreeformOkayClick"));
    EXPECT_FALSE(commandEnabled("mnuFreeformModeStartClick"));
    ASSERT_TRUE(editor().freeformModeOn());
    EXPECT_FALSE(editor().pnlFreeform->isHidden());
    EXPECT_FALSE(form->pages()->AdvTabSet->isEnabled());
    EXPECT_EQ(editor().getNumberOfVisibleShapes(), 4);
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(field(k)->isEnabled());
        const QRect f = field(k)->geometry();
        const QRect frame = editor().frame(k)->geometry();
        EXPECT_EQ(frame.left(), f.left() - 5);
        EXPECT_EQ(frame.right(), f.right() + 5);
        EXPECT_EQ(frame.bottom(), f.bottom() + 5);
    }
    // Nothing selected yet: only insert could act, and the area is full.
    EXPECT_FALSE(editor().imgFreeformInsertField->isHidden());
    EXPECT_TRUE(editor().imgFreeformDeleteField->isHidden());
    EXPECT_FALSE(editor().imgFreeformDeleteFieldDeactivated->isHidden());
    // The window keeps its size meanwhile.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());

    pressWindowKey(Qt::Key_Escape);
    EXPECT_FALSE(editor().freeformModeOn());
    EXPECT_TRUE(form->pages()->AdvTabSet->isEnabled());
    EXPECT_FALSE(commandEnabled("imgFreeformToggleDescriptionClick"));
    // F5 starts it again, the tool command as well.
    pressWindowKey(Qt::Key_F5);
    EXPECT_TRUE(editor().freeformModeOn());
    click(editor().xpbFreeformCancel);
    EXPECT_TRUE(form->commands()->trigger(QStringLiteral("mnuFreeformModeStartClick")));
    EXPECT_TRUE(editor().freeformModeOn());
    click(editor().xpbFreeformCancel);
    EXPECT_TRUE(field(1)->isEnabled());
    EXPECT_NE(form->minimumSize(), form->maximumSize());
}

// Esc gives the category back as it was: unchanged (no save indicator, the file unlocked) when it was
// unchanged before F5, still changed when it was; moved frames make no difference, as Esc restores them.
TEST_F(FreeformEditorTest, EscLeavesTheCategoryAsChangedAsItWasBefore)
{
    design(FOUR_FIELDS_SQUARES);
    QWidget* indicator = form->saveIndicator()->cbtSaveButton;
    const QString file = form->store()->getCategoryFileAndPath();
    ASSERT_FALSE(form->store()->categoryChanged);
    pressWindowKey(Qt::Key_F5);
    ASSERT_TRUE(editor().freeformModeOn());
    drag(1, editor().frame(1)->rect().center(), {8, 8});
    pressWindowKey(Qt::Key_Escape);
    ASSERT_FALSE(editor().freeformModeOn());
    EXPECT_FALSE(form->store()->categoryChanged);
    EXPECT_TRUE(indicator->isHidden());
    EXPECT_FALSE(commandEnabled("cbtSaveButtonClick"));
    EXPECT_FALSE(platform::isReadOnly(file));

    field(1)->setFocus();
    typeText(field(1), QStringLiteral("typed"));
    ASSERT_TRUE(form->store()->categoryChanged);
    pressWindowKey(Qt::Key_F5);
    pressWindowKey(Qt::Key_Escape);
    EXPECT_TRUE(form->store()->categoryChanged);
    EXPECT_FALSE(indicator->isHidden());
    EXPECT_TRUE(platform::isReadOnly(file));
}

TEST_F(FreeformEditorTest, DraggingTheBottomRightCornerSizesTheFieldOnTheGridAndOkStoresIt)
{
    design(FOUR_FIELDS_SQUARES);
    const QRect before = field(1)->geometry();
    startFromMenu();
    QWidget* frame = editor().frame(1);
    const QPoint corner(frame->width() - 8, frame->height() - 8);
    ASSERT_EQ(hitTestFrameZone(frame->size(), corner), ZONE_BOTTOM_RIGHT);
    drag(1, corner, {-63, -47});

    const TLayoutGrid& grid = form->windowLayout().metrics.grid;
    const QRect after = field(1)->geometry();
    EXPECT_EQ(after.left(), before.left());
    EXPECT_LT(after.width(), before.width());
    EXPECT_LT(after.height(), before.height());
    EXPECT_EQ(after.width(), snapToLayoutGridX(grid, after.width()));
    EXPECT_EQ(after.height(), snapToLayoutGridY(grid, after.height()));
    EXPECT_EQ(editor().frame(1)->geometry(), after.adjusted(-5, -5 - (field(1)->y() - frame->y() - 5), 5, 5));

    click(editor().xpbFreeformOkay);
    EXPECT_FALSE(editor().freeformModeOn());
    EXPECT_EQ(form->pages()->pageTable[page].designCode, FREEFORM);
    const TFieldSlot& slot = form->pages()->pageTable[page].slot(1);
    const QSize notebook = form->pages()->ntbNotebook->size();
    const TBounds relative
        = pixelRectToRelative({after.left(), after.top(), after.width(), after.height()}, notebook, true);
    EXPECT_EQ(slot.fieldUsed, 1);
    EXPECT_EQ((TBounds{slot.fieldLeft, slot.fieldTop, slot.fieldWidth, slot.fieldHeight}), relative);
    EXPECT_EQ(field(1)->geometry(), after);
    EXPECT_TRUE(form->store()->categoryChanged);
}

TEST_F(FreeformEditorTest, DeleteHidesTheFieldCancelBringsItBackWithItsTextAndOkEmptiesIt)
{
    design(FOUR_FIELDS_SQUARES);
    field(2)->setPlainText(QStringLiteral("keep me"));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        startFromMenu();
        select(2);
        ASSERT_FALSE(editor().imgFreeformDeleteField->isHidden());
        boxes.answerNext(MessageAnswer::NO);
        click(editor().imgFreeformDeleteField);
        EXPECT_EQ(boxes.lastText(), "The field is not empty. Do you really want to delete it?");
        EXPECT_TRUE(TElementModel::isElementVisible(field(2)));

        boxes.answerNext(MessageAnswer::YES);
        click(editor().imgFreeformDeleteField);
        EXPECT_FALSE(TElementModel::isElementVisible(field(2)));
        EXPECT_EQ(editor().getNumberOfVisibleShapes(), 3);
        if (!ok) {
            click(editor().xpbFreeformCancel);
            EXPECT_TRUE(TElementModel::isElementVisible(field(2)));
            EXPECT_EQ(field(2)->toPlainText(), "keep me");
        } else {
            click(editor().xpbFreeformOkay);
            EXPECT_EQ(visibleFields(), 3);
            EXPECT_EQ(form->pages()->pageTable[page].slot(4).fieldUsed, 0);
            for (TTextFieldControl* f : elements().textFieldsOfPage(page))
                EXPECT_NE(f->toPlainText(), "keep me");
        }
    }
}

TEST_F(FreeformEditorTest, InsertNeedsRoomAndSplitMakesIt)
{
    design(ONE_FIELD);
    startFromMenu();
    pressWindowKey(Qt::Key_Insert);
    EXPECT_TRUE(boxes.lastText().startsWith("It is not enough free space to insert a new field."));
    EXPECT_EQ(editor().getNumberOfVisibleShapes(), 1);

    select(1);
    // A single field cannot be deleted.
    EXPECT_TRUE(editor().imgFreeformDeleteField->isHidden());
    pressWindowKey(Qt::Key_End);
    QList<int> shown = visibleFrames();
    ASSERT_EQ(shown.size(), 2);
    // The new half is a field the page had hidden, numbered again at OK.
    const int second = shown[1];
    EXPECT_FALSE(field(1)->geometry().intersects(field(second)->geometry()));
    EXPECT_EQ(editor().selectedShape(), nullptr);

    // Room made by narrowing the lower half: insert places a third field of the minimum size.
    QWidget* frame2 = editor().frame(second);
    drag(second, {frame2->width() - 8, frame2->height() / 2}, {-frame2->width() / 2, 0});
    boxes.clear();
    click(editor().imgFreeformInsertField);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    shown = visibleFrames();
    ASSERT_EQ(shown.size(), 3);
    for (const int k : shown)
        if (k != 1 && k != second) {
            EXPECT_EQ(field(k)->width(), editor().minFieldWidth());
        }

    click(editor().xpbFreeformOkay);
    EXPECT_EQ(form->pages()->pageTable[page].designCode, FREEFORM);
    EXPECT_EQ(visibleFields(), 3);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(form->pages()->pageTable[page].slot(k).fieldUsed, 1) << k;
}

// A field without a description line split, then a field inserted with one: after OK or Cancel every line
// the page shows takes the mouse, and the keys go to a field of the page, not to the tool bar.
TEST_F(FreeformEditorTest, AfterTheEditorEveryShownLineTakesTypingAndTheFocusIsInThePage)
{
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        design(ONE_FIELD);
        ASSERT_FALSE(TElementModel::isElementVisible(elements().findDescriptionLine(page, 1)));
        startFromMenu();
        select(1);
        click(editor().imgFreeformSplitField);
        const int second = visibleFrames().value(1);
        ASSERT_GT(second, 1);
        QWidget* lower = editor().frame(second);
        drag(second, {lower->width() / 2, lower->height() - 8}, {0, -lower->height()});
        click(editor().imgFreeformInsertField);
        ASSERT_EQ(visibleFrames().size(), 3);
        click(ok ? static_cast<QWidget*>(editor().xpbFreeformOkay) : editor().xpbFreeformCancel);

        QList<QWidget*> shown = elements().readingOrder(page);
        ASSERT_EQ(shown.size(), ok ? 5 : 2); // the title line, three fields and the inserted field's line
        for (QWidget* element : shown)
            EXPECT_TRUE(element->isEnabled()) << element->objectName().toStdString();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(shown.contains(focused)) << (focused ? focused->objectName().toStdString() : "none");
        EXPECT_TRUE(TElementModel::isTextField(focused));
    }
}

TEST_F(FreeformEditorTest, OkRenumbersTheFieldsInReadingOrderWithTheirTexts)
{
    design(FOUR_FIELDS_SQUARES);
    const QStringList texts{"one", "two", "three", "four"};
    for (int k = 1; k <= 4; ++k)
        field(k)->setPlainText(texts[k - 1]);
    startFromMenu();
    // Field 1 (top left) goes below field 3 (bottom left): drag it down past the others' rows.
    const QRect f3 = field(3)->geometry();
    const QRect f1 = field(1)->geometry();
    select(3);
    boxes.answerNext(MessageAnswer::YES);
    click(editor().imgFreeformDeleteField);
    ASSERT_FALSE(TElementModel::isElementVisible(field(3)));
    // Move field 1 by its inside into the freed bottom-left quarter.
    drag(1, editor().frame(1)->rect().center(), {0, (f3.top() - f1.top()) / 2});
    ASSERT_GT(field(1)->y(), field(2)->y() + 40);
    click(editor().xpbFreeformOkay);

    // Reading order now: two (top right), one (bottom left), four (bottom right); three is gone.
    EXPECT_EQ(field(1)->toPlainText(), "two");
    EXPECT_EQ(field(2)->toPlainText(), "one");
    EXPECT_EQ(field(3)->toPlainText(), "four");
    EXPECT_FALSE(TElementModel::isElementVisible(field(4)));
    EXPECT_EQ(form->pages()->pageTable[page].slot(4).fieldUsed, 0);
    EXPECT_LT(field(1)->y(), field(2)->y());
}

TEST_F(FreeformEditorTest, OkStopsWhenTheRenumberingEndsInTheEmergencyExit)
{
    design(FOUR_FIELDS_SQUARES);
    startFromMenu();
    select(1);
    boxes.answerNext(MessageAnswer::YES);
    click(editor().imgFreeformDeleteField);
    ASSERT_FALSE(TElementModel::isElementVisible(field(1)));
    // Field 1 must change places with field 2, but its temporary name is taken.
    QWidget blocker;
    ASSERT_TRUE(elements().registry().add(&blocker, field(1)->objectName() + QStringLiteral("renamed")));
    boxes.clear();
    click(editor().xpbFreeformOkay);

    EXPECT_TRUE(boxes.texts().contains("Fatal Error: Corvellum element is missing!")) << boxes.lastText().toStdString();
    EXPECT_TRUE(form->emergencyExit());
    EXPECT_FALSE(editor().freeformModeOn());
    EXPECT_EQ(form->pages()->pageTable[page].designCode, FOUR_FIELDS_SQUARES);
    EXPECT_EQ(field(1)->objectName(), textFieldName(page, 1));
}

TEST_F(FreeformEditorTest, CtrlSpaceFillsThePageWithTheFieldAndBack)
{
    design(FOUR_FIELDS_SQUARES);
    field(2)->setPlainText(QStringLiteral("the text"));
    const QRect designed = field(2)->geometry();
    const TLayoutGrid& grid = form->windowLayout().metrics.grid;

    // A title line starts nothing.
    key(elements().findTitleLine(page), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(form->fullPageView()->maximizeModeOn());

    key(field(2), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(form->fullPageView()->maximizeModeOn());
    EXPECT_EQ(form->fullPageView()->maximizedField(), field(2));
    EXPECT_EQ(field(2)->x(), grid.fieldAreaLeft);
    EXPECT_EQ(field(2)->width(), grid.fieldAreaWidth);
    EXPECT_EQ(elements().findDescriptionLine(page, 2)->y(), grid.titleLineTop);
    EXPECT_TRUE(form->pages()->imgDeleteTab->isHidden());

    EXPECT_FALSE(form->commands()->action(QStringLiteral("tbnFeldVergroessernClick"))->isVisible());
    EXPECT_TRUE(form->commands()->action(QStringLiteral("mnuMinimizeFieldClick"))->isVisible());
    key(field(2), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_FALSE(form->fullPageView()->maximizeModeOn());
    EXPECT_TRUE(form->commands()->action(QStringLiteral("tbnFeldVergroessernClick"))->isVisible());
    // The tool command starts the view for the focused field.
    field(1)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field(1));
    EXPECT_TRUE(form->commands()->trigger(QStringLiteral("tbnFeldVergroessernClick")));
    EXPECT_EQ(form->fullPageView()->maximizedField(), field(1));
    EXPECT_TRUE(form->commands()->trigger(QStringLiteral("mnuMinimizeFieldClick")));
    EXPECT_FALSE(form->fullPageView()->maximizeModeOn());
    EXPECT_EQ(field(2)->geometry(), designed);
    EXPECT_EQ(field(2)->toPlainText(), "the text");

    // Alt+Space from the description line shows its field; the freeform editor ends the view first.
    key(elements().findDescriptionLine(page, 3), Qt::Key_Space, Qt::AltModifier);
    ASSERT_TRUE(form->fullPageView()->maximizeModeOn());
    EXPECT_EQ(form->fullPageView()->maximizedField(), field(3));
    startFromMenu();
    EXPECT_FALSE(form->fullPageView()->maximizeModeOn());
    EXPECT_TRUE(editor().freeformModeOn());
}

// Showing another page ends the full-page view; leaving the editing modes ends the editor as Cancel does.
TEST_F(FreeformEditorTest, AnotherPageOrLeavingTheModesEndsThem)
{
    ASSERT_GE(form->pages()->numberOfPages(), 2);
    const int shownTab = form->pages()->selectedTab();
    const int otherTab = shownTab == 0 ? 1 : 0;

    key(field(1), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(form->state()->maximizeModeOn());
    form->pages()->selectTab(otherTab);
    EXPECT_FALSE(form->fullPageView()->maximizeModeOn());
    EXPECT_FALSE(form->state()->maximizeModeOn());

    form->pages()->selectTab(shownTab);
    startFromMenu();
    ASSERT_TRUE(form->state()->freeformModeOn());
    form->leaveSpecialModes();
    EXPECT_FALSE(editor().freeformModeOn());
    EXPECT_FALSE(form->state()->freeformModeOn());
    EXPECT_TRUE(editor().pnlFreeform->isHidden());
}

} // namespace
