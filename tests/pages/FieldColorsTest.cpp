/*
 * Tests the background colour submenu added to the element menu. It checks the sixteen colour
 * items and their one separator, that each item colours only the element the menu was last opened
 * for, and that a refused lock leaves colours as they are. It also checks that colouring a text
 * field drops the highlight of its words but keeps other formatting and the caret. The fixture's
 * lock callback counts requests and grants them unless lockGranted is cleared.
 */
#include "common/PagesFixture.h"
#include "categories/ElementColors.h"
#include "pages/FieldColors.h"

#include <QMenu>

namespace {

struct FieldColorsTest : PagesFixture {
    QMenu pmnRichTextMenu;
    QMenu* colorMenu = nullptr;
    bool lockGranted = true;
    int lockRequests = 0;

    void SetUp() override
    {
        PagesFixture::SetUp();
        elements().setElementMenu(&pmnRichTextMenu);
        // The callback is asked once per pick; returning false refuses the change.
        colorMenu = addBackgroundColorMenu(&pmnRichTextMenu, elements(), [this] {
            ++lockRequests;
            return lockGranted;
        });
    }
    // Opens the element menu for an element and picks a colour item by its object name.
    void pick(QWidget* element, const char* item)
    {
        // Emitting the context menu signal sets which element the menu is for. The popup is hidden
        // again before the colour action is triggered directly.
        emit element->customContextMenuRequested(QPoint(1, 1));
        pmnRichTextMenu.hide();
        // Items are looked up by object name, which matches the handler names in
        // BACKGROUND_COLORS.
        QAction* action = colorMenu->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
};

TEST_F(FieldColorsTest, MenuListsTheSixteenColoursWithOneSeparatorAfterTheLightOnes)
{
    EXPECT_EQ(colorMenu->title(), QStringLiteral("&Background Color"));
    QStringList shown;
    for (QAction* a : colorMenu->actions())
        shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
    EXPECT_EQ(shown.join(','),
        QStringLiteral("&None (White),Light Re&d,L&ight Green,Light Bl&ue,Light Yello&w,"
                       "Light Oran&ge,&Light Purple,Light A&qua,|,Silver,&Red,&Green,&Blue,"
                       "&Yellow,&Orange,&Purple,&Aqua"));
}

TEST_F(FieldColorsTest, EveryItemColoursTheElementTheMenuWasOpenedFor)
{
    QLineEdit* line = description(1, 1);
    QLineEdit* other = description(1, 2);
    for (const TBackgroundColorItem& item : BACKGROUND_COLORS) {
        pick(line, item.handler);
        EXPECT_EQ(elementBackgroundValue(line), item.color) << item.handler;
    }
    EXPECT_EQ(elementBackgroundValue(other), 0x00FFFFFFu);
    // One lock request per item, so every pick asked for the lock first.
    EXPECT_EQ(lockRequests, int(BACKGROUND_COLORS.size()));
}

TEST_F(FieldColorsTest, RefusedLockLeavesTheColour)
{
    QLineEdit* line = description(1, 1);
    // Picking silver first gives the line a known value that the refused picks must keep.
    pick(line, "mnuSilverBackgroundColor");
    ASSERT_EQ(elementBackgroundValue(line), 0x00E8E8E8u);
    lockGranted = false;
    for (QWidget* element :
        {static_cast<QWidget*>(line), static_cast<QWidget*>(title(1)), static_cast<QWidget*>(field(1, 1))})
        pick(element, "mnuRedBackgroundColor");
    EXPECT_EQ(elementBackgroundValue(line), 0x00E8E8E8u);
    EXPECT_EQ(elementBackgroundValue(title(1)), 0x00FFFFFFu);
    EXPECT_EQ(elementBackgroundValue(field(1, 1)), 0x00FFFFFFu);
}

TEST_F(FieldColorsTest, TextFieldLosesTheHighlightOfItsWordsAndKeepsItsCaret)
{
    TTextFieldControl* rich = field(1, 1);
    rich->setPlainText(QStringLiteral("plain marked plain"));
    // Characters 6 to 11 get a yellow highlight and bold, so character 7 then shows both.
    rich->setSelection(6, 6);
    platform::TTextAttributes yellow;
    yellow.backColor = QColor(255, 255, 0);
    yellow.bold = true;
    rich->setSelAttributes(yellow, platform::ATTR_BACKCOLOR | platform::ATTR_BOLD);
    rich->setSelection(7, 1);
    EXPECT_TRUE(rich->selAttributes().bold) << "before";
    EXPECT_TRUE(rich->selAttributes().backColor.isValid()) << "before";
    // The caret is left at 14 with no selection, to check that recolouring restores it.
    rich->setSelection(14, 0);

    pick(rich, "mnuBlueBackgroundColor");

    EXPECT_EQ(elementBackgroundValue(rich), 0x00FFCC99u);
    EXPECT_EQ(rich->selStart(), 14);
    EXPECT_EQ(rich->selLength(), 0);
    rich->setSelection(7, 1);
    EXPECT_FALSE(rich->selAttributes().backColor.isValid());
    EXPECT_TRUE(rich->selAttributes().bold) << "only the highlight goes";
}

} // namespace
