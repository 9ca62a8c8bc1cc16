// The freeform editor and the full-page view in the real program: keys and the mouse through
// xdotool, the category file read back after leaving.
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileReader.h"
#include "shared/DesignGeometry.h"
#include "pages/DesignTables.h"
#include "pages/FreeformGeometry.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/LoadSaveUser.h"
#include "shared/FileOperations.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start: its first page has the empty design

struct FreeformEndToEnd : e2e::FirstStartedSession {
    // Where the shown page lies on the screen, as the program lays it out for the window's size.
    QPoint notebookOnScreen;
    TLayoutMetrics layout;
    QSize notebookSize;

    // The first start writes the data files; the next shows an empty category.
    FreeformEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
        withWindowManager = true;
    }

    QString categoryFile() const
    {
        return folder + QStringLiteral("01-%1-Category.cvw").arg(SHOWN_CATEGORY, 2, 10, QLatin1Char('0'));
    }

    // Starts the program and works out where its shown page stands.
    void start()
    {
        startPlaced();
        layout = placed.layout;
        notebookSize = placed.notebookSize;
        notebookOnScreen = placed.notebookOnScreen;
    }
    void leave() { ASSERT_EQ(copy->close(cv, window), 0); }

    // Field k of a page (the first by default) in the empty category's design, and whether its description
    // line shows.
    TFieldPlacement designedField(int k, int pageIndex = 0) const
    {
        const uint8_t code = getCategoryDesignPages(EMPTY_CATEGORY_DESIGN)[size_t(pageIndex)];
        for (const TFieldPlacement& p : fixedPageDesignLayout(layout.grid, code).fields)
            if (p.field == k)
                return p;
        return {};
    }
    QPoint onScreen(QPoint notebookPoint) const { return notebookOnScreen + notebookPoint; }

    TCategoryPage firstPage() const { return storedPage(0); }
    TCategoryPage storedPage(int pageIndex) const
    {
        const TXmlLoadResult loaded = loadXmlLines(categoryFile(), QStringLiteral("CorvellumCategory"), 1);
        TCategoryContent content;
        if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY
            || parseCategoryFile(loaded.xmlLines, content) != RESULT_LOADSAVEOKAY
            || int(content.pages.size()) <= pageIndex)
            return {};
        return content.pages[size_t(pageIndex)];
    }
    static int visibleFields(const TCategoryPage& page)
    {
        int n = 0;
        for (const TCategoryField& f : page.fields)
            n += f.visible ? 1 : 0;
        return n;
    }
};

TEST_F(FreeformEndToEnd, DraggedCornerIsStoredSnappedAndInsertAndSplitAddFields)
{
    start();
    const TFieldPlacement field = designedField(1);
    ASSERT_TRUE(field.fieldVisible);
    const TLayoutGrid& grid = layout.grid;
    const TBounds frame = frameAroundField(grid, field.fieldBounds, field.descriptionVisible);
    const QPoint corner(frame.left + frame.width - 8, frame.top + frame.height - 8);
    const QPoint by(-grid.fieldAreaWidth / 4, -grid.fieldAreaHeight / 5);

    // A note first: a category without any text is stored as the empty file, without layout.
    ASSERT_TRUE(type(window, {"n", "o", "t", "e", "F5"}));
    ASSERT_TRUE(mouse({moveTo(onScreen(corner)), QStringLiteral("mousedown 1"), moveTo(onScreen(corner + by / 2)),
        moveTo(onScreen(corner + by)), QStringLiteral("mouseup 1")}));
    // A new field in the room made; then the first field split in two.
    ASSERT_TRUE(type(window, {"Insert"}));
    const QPoint inside(frame.left + frame.width / 4, frame.top + frame.height / 4);
    ASSERT_TRUE(mouse({moveTo(onScreen(inside)), QStringLiteral("click 1")}));
    ASSERT_TRUE(type(window, {"End", "Return"}));
    leave();

    // What the drag made of the frame: the corner moved, then the field snapped inside the frame.
    TFrameEdges dragged = TFrameEdges::of(frame);
    dragged.right += by.x();
    dragged.bottom += by.y();
    const TBounds snapped = snapFrameToGrid(grid, dragged.bounds(), field.descriptionVisible).field;
    TCategoryPage page = firstPage();
    EXPECT_EQ(page.designCode, FREEFORM);
    const int before = int(fixedPageDesignLayout(grid, getCategoryDesignPages(EMPTY_CATEGORY_DESIGN)[0]).fields.size());
    EXPECT_EQ(visibleFields(page), before + 2);
    // Renumbering keeps the top-left field first; the split took its lower half, so its height is new.
    ASSERT_FALSE(page.fields.empty());
    const TBounds stored = page.fields[0].position;
    const TBounds expected = pixelRectToRelative(snapped, notebookSize, true);
    EXPECT_EQ(stored.left, expected.left);
    EXPECT_EQ(stored.top, expected.top);
    EXPECT_EQ(stored.width, expected.width);

    // Started again the page stays a freeform page with the same places.
    const QByteArray saved = bytesOf(categoryFile());
    start();
    leave();
    EXPECT_EQ(firstPage(), page);
    EXPECT_EQ(bytesOf(categoryFile()), saved);
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

// At the program's own font and at another one, which gives the lines another height.
struct FreeformAtFont : FreeformEndToEnd, ::testing::WithParamInterface<const char*> {
    void SetUp() override
    {
        FreeformEndToEnd::SetUp();
        if (IsSkipped() || HasFatalFailure() || !*GetParam())
            return;
        TUser user = loadUser(folder + "User.xml", folder);
        user.userFontMain = QString::fromUtf8(GetParam());
        ASSERT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);
    }
};

// A field split, its lower half shrunk to the least height, a field inserted in the room made, OK: every
// line the page shows then takes a click and the typing, and what was typed is stored. The second page of
// the empty category holds one field without a description line.
TEST_P(FreeformAtFont, AnInsertedFieldTakesClicksAndTextInBothItsLines)
{
    constexpr int PAGE = 1;
    start();
    const TLayoutGrid& grid = layout.grid;
    const int32_t minWidth = minimumFieldWidth(grid);
    const int32_t minHeight = minimumFieldHeight(grid);
    const TFieldPlacement first = designedField(1, PAGE);
    ASSERT_TRUE(first.fieldVisible);
    const bool description = first.descriptionVisible;
    const TFieldSplit split = splitFieldBounds(grid, first.fieldBounds, description, minWidth, minHeight);
    ASSERT_FALSE(split.tooSmall);
    ASSERT_GT(split.added.top, split.kept.top) << "the field is split one above the other";

    // Split the field, then pull the lower half's bottom edge up as far as it goes.
    const TBounds frame = frameAroundField(grid, first.fieldBounds, description);
    ASSERT_TRUE(type(window, {"alt+Right", "F5"}));
    ASSERT_TRUE(mouse(
        {moveTo(onScreen({frame.left + frame.width / 2, frame.top + frame.height / 2})), QStringLiteral("click 1")}));
    ASSERT_TRUE(type(window, {"End"}));
    const TBounds lower = frameAroundField(grid, split.added, description);
    const QPoint bottomEdge(lower.left + lower.width / 2, lower.top + lower.height - 8);
    ASSERT_TRUE(mouse({moveTo(onScreen(bottomEdge)), QStringLiteral("mousedown 1"),
        moveTo(onScreen(bottomEdge - QPoint(0, lower.height / 2))),
        moveTo(onScreen(bottomEdge - QPoint(0, lower.height))), QStringLiteral("mouseup 1")}));
    ASSERT_TRUE(type(window, {"Insert", "Return"}));

    // Where the new field went: the first free place between the frames as they stand now.
    TFrameEdges shrunk = TFrameEdges::of(lower);
    shrunk.bottom = shrunk.top + minHeight;
    const std::vector<TBounds> frames{frameAroundField(grid, split.kept, description),
        snapFrameToGrid(grid, shrunk.bounds(), description).frame};
    const std::optional<TBounds> inserted = findInsertPlace(grid, frames, minWidth, minHeight);
    ASSERT_TRUE(inserted);
    const int32_t bandTop = inserted->top - grid.descriptionLineOffset;
    const int32_t middle = inserted->left + inserted->width / 2;

    // Right after OK the room between the new field's line and its text, then the line, then the field.
    const int32_t between = (bandTop + grid.descriptionLineHeight + inserted->top) / 2;
    ASSERT_TRUE(mouse({moveTo(onScreen({middle, between})), QStringLiteral("click 1")}));
    ASSERT_TRUE(type(window, {"M", "o", "r", "e"}));
    ASSERT_TRUE(
        mouse({moveTo(onScreen({middle, bandTop + grid.descriptionLineHeight / 2})), QStringLiteral("click 1")}));
    ASSERT_TRUE(type(window, {"H", "e", "a", "d"}));
    ASSERT_TRUE(mouse({moveTo(onScreen({middle, inserted->top + inserted->height / 2})), QStringLiteral("click 1")}));
    ASSERT_TRUE(type(window, {"B", "o", "d", "y"}));
    if (const QString shots = qEnvironmentVariable("CV_E2E_SHOTS"); !shots.isEmpty())
        display->screenshot(QStringLiteral("root"),
            shots + QStringLiteral("/inserted-field-%1.png").arg(*GetParam() ? GetParam() : "default"));
    leave();

    const TCategoryPage page = storedPage(PAGE);
    EXPECT_EQ(page.designCode, FREEFORM);
    QStringList descriptions;
    QString texts;
    for (const TCategoryField& f : page.fields) {
        descriptions.append(f.descriptionText);
        texts += f.rtfLines.join(u'\n');
    }
    EXPECT_TRUE(descriptions.contains(QStringLiteral("Head"))) << descriptions.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Body"))) << texts.toStdString();
    // Typing after a click on the page's background goes on where the caret was before the editor: in a
    // line of the page, here its title.
    EXPECT_TRUE(page.titleText == QStringLiteral("More") || descriptions.contains(QStringLiteral("More"))
        || texts.contains(QStringLiteral("More")))
        << page.titleText.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fonts, FreeformAtFont, ::testing::Values("", "DejaVu Sans"));

TEST_F(FreeformEndToEnd, DeleteThenCancelKeepsTheFieldsText)
{
    const QString record = copy->runtimeDir() + QStringLiteral("/boxes.txt");
    ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes"));
    start();
    const TFieldPlacement field = designedField(1);
    const TBounds frame = frameAroundField(layout.grid, field.fieldBounds, field.descriptionVisible);
    ASSERT_TRUE(type(window, {"k", "e", "e", "p", "F5"}));
    ASSERT_TRUE(mouse(
        {moveTo(onScreen({frame.left + frame.width / 2, frame.top + frame.height / 2})), QStringLiteral("click 1")}));
    ASSERT_TRUE(type(window, {"Delete", "Escape"}));
    leave();
    EXPECT_TRUE(
        QString::fromUtf8(bytesOf(record)).contains("The field is not empty. Do you really want to delete it?"));
    const TCategoryPage page = firstPage();
    EXPECT_NE(page.designCode, FREEFORM);
    ASSERT_FALSE(page.fields.empty());
    EXPECT_TRUE(page.fields[0].rtfLines.join(u'\n').contains("keep"));
}

TEST_F(FreeformEndToEnd, CtrlSpaceFillsThePageAndBackAndTheLayoutStaysAsStored)
{
    start();
    ASSERT_TRUE(type(window, {"t", "e", "x", "t"}));
    leave();
    const TCategoryPage typed = firstPage();
    ASSERT_FALSE(typed.fields.empty());

    // Typing goes on in the field while it fills the page.
    start();
    ASSERT_TRUE(type(window, {"ctrl+End", "ctrl+space", "m", "o", "r", "e", "ctrl+space"}));
    leave();
    TCategoryPage page = firstPage();
    ASSERT_EQ(page.fields.size(), typed.fields.size());
    EXPECT_TRUE(page.fields[0].rtfLines.join(u'\n').contains("textmore"));
    page.fields[0].rtfLines = typed.fields[0].rtfLines;
    EXPECT_EQ(page, typed);

    // Left while the field fills the page: what is stored is the designed layout.
    start();
    ASSERT_TRUE(type(window, {"ctrl+End", "ctrl+space", "s"}));
    leave();
    page = firstPage();
    EXPECT_TRUE(page.fields[0].rtfLines.join(u'\n').contains("textmores"));
    page.fields[0].rtfLines = typed.fields[0].rtfLines;
    EXPECT_EQ(page, typed);
}

} // namespace
