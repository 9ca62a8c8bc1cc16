// The design pickers: which thumbnail stands for which design, what each way of closing returns, and
// thumbnails drawn from the layout they stand for.
#include "library/DialogEntries.h"
#include "library/DesignPickerForm.h"
#include "library/DesignThumbnails.h"
#include "shared/DesignGeometry.h"
#include "shared/PageDesigns.h"

#include "common/TestKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

namespace {

using Kind = TDesignPickerForm::Kind;

// Sends a left-button event of the given type to the widget's centre. sendEvent delivers it at
// once, so the effect is visible on the next line.
void press(QWidget* widget, QEvent::Type type)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
}

// The visible twin label marks the highlighted design. Its name is the thumbnail's name with a
// trailing "b", for example "imgB4b" for design 11.
QStringList shownTwins(const TDesignPickerForm& form)
{
    QStringList names;
    for (QLabel* twin : form.twins)
        if (!twin->isHidden())
            names << twin->objectName();
    return names;
}

TEST(DesignPicker, EveryDesignHasExactlyOneThumbnail)
{
    // Page designs run from 2 to 25 and category designs from 1 to 11.
    const std::pair<Kind, std::pair<int, int>> kinds[] = {{Kind::PAGE, {2, 25}}, {Kind::CATEGORY, {1, 11}}};
    for (const auto& [kind, range] : kinds) {
        TDesignPickerForm form(kind, 0, "Arial");
        std::set<int> designs;
        for (TDesignThumbnail* thumbnail : form.thumbnails)
            designs.insert(thumbnail->design);
        // A set as large as the thumbnail list means no design number appears twice. Together with
        // the range check below, the numbers have no gaps.
        EXPECT_EQ(designs.size(), form.thumbnails.size());
        EXPECT_EQ(*designs.begin(), range.first);
        EXPECT_EQ(*designs.rbegin(), range.second);
        EXPECT_EQ(int(designs.size()), range.second - range.first + 1);
    }
    TDesignPickerForm page(Kind::PAGE, 0, "Arial");
    EXPECT_EQ(page.thumbnail("imgC3")->design, 21);
    EXPECT_EQ(page.thumbnail("imgD6")->geometry(), QRect(477, 311, 84, 77));
    TDesignPickerForm category(Kind::CATEGORY, 0, "Arial");
    EXPECT_EQ(category.thumbnail("imgRowI")->design, 1);
    EXPECT_EQ(category.thumbnail("imgRowH")->geometry(), QRect(214, 152, 233, 57));
}

TEST(DesignPicker, SelectionHighlightAndResults)
{
    {
        // Design 11 is highlighted at the start. Esc returns the design passed in.
        TDesignPickerForm form(Kind::PAGE, 11, "Arial");
        EXPECT_EQ(shownTwins(form), QStringList{"imgB4b"});
        EXPECT_TRUE(form.xpbOkButton->isEnabled());
        sendKey(&form, Qt::Key_Escape);
        EXPECT_EQ(form.result, 11);
    }
    {
        // FREEFORM has no thumbnail, so nothing is highlighted and OK is disabled. Return still
        // accepts and gives back FREEFORM.
        TDesignPickerForm form(Kind::PAGE, FREEFORM, "Arial");
        EXPECT_TRUE(shownTwins(form).isEmpty());
        EXPECT_FALSE(form.xpbOkButton->isEnabled());
        sendKey(&form, Qt::Key_Return);
        EXPECT_EQ(form.result, FREEFORM);
        EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
    }
    {
        TDesignPickerForm form(Kind::PAGE, 7, "Arial");
        // Single clicks only move the highlight, and the last click wins. OK then returns imgB1's
        // design, 8.
        press(form.thumbnail("imgA2"), QEvent::MouseButtonPress);
        press(form.thumbnail("imgB1"), QEvent::MouseButtonPress);
        EXPECT_EQ(shownTwins(form), QStringList{"imgB1b"});
        form.xpbOkButton->click();
        EXPECT_EQ(form.result, 8);
    }
    {
        TDesignPickerForm form(Kind::PAGE, 7, "Arial");
        // Cancel discards the clicked choice and returns the starting design.
        press(form.thumbnail("imgC3"), QEvent::MouseButtonPress);
        form.xpbCancelButton->click();
        EXPECT_EQ(form.result, 7);
    }
    {
        TDesignPickerForm form(Kind::PAGE, 7, "Arial");
        // A double-click accepts at once with the clicked design, without OK.
        press(form.thumbnail("imgC4"), QEvent::MouseButtonDblClick);
        EXPECT_EQ(form.result, 20);
        EXPECT_EQ(form.QDialog::result(), QDialog::Accepted);
    }
    {
        TDesignPickerForm form(Kind::CATEGORY, 6, "Arial");
        EXPECT_EQ(shownTwins(form), QStringList{"imgRowCb"});
        // Category 0 matches no thumbnail, so nothing is highlighted. A double-click on imgRowI
        // still returns design 1.
        TDesignPickerForm none(Kind::CATEGORY, 0, "Arial");
        EXPECT_TRUE(shownTwins(none).isEmpty());
        press(none.thumbnail("imgRowI"), QEvent::MouseButtonDblClick);
        EXPECT_EQ(none.result, 1);
    }
}

// The drawn picture shows every field of the design where the layout puts it: the pixel at each field's
// centre has the field colour, the title's centre the title colour.
TEST(DesignThumbnails, PageThumbnailsShowTheLayoutsFieldsScaled)
{
    const QSize size(84, 77);
    // The layout is computed at ten times the thumbnail size (840x770 against 84x77), so dividing
    // its coordinates by 10 lands on thumbnail pixels. For example, a field with left 100 and
    // width 200 has its centre at 200, which is pixel 20.
    const TLayoutGrid grid = computeGrid(840, 770);
    for (uint8_t code = ONE_FIELD; code <= LAST_PAGE_DESIGN; ++code) {
        SCOPED_TRACE(int(code));
        const TPageDesignLayout layout = fixedPageDesignLayout(grid, code);
        const QImage image = pageThumbnail(code, size, TThumbnailLook::NORMAL);
        int fields = 0;
        for (const TFieldPlacement& placement : layout.fields) {
            // Hidden fields are not drawn, so only visible ones are checked and counted.
            if (!placement.fieldVisible)
                continue;
            ++fields;
            const TBounds& b = placement.fieldBounds;
            const QPoint centre(int((b.left + b.width / 2) / 10), int((b.top + b.height / 2) / 10));
            EXPECT_EQ(image.pixelColor(centre), thumbnailFieldColour(TThumbnailLook::NORMAL)) << placement.field;
        }
        // The number of drawn fields must match the field count recorded for the design.
        EXPECT_EQ(fields, getFieldNumberByPageDesign(code));
        const TBounds& t = layout.title;
        EXPECT_EQ(image.pixelColor((t.left + t.width / 2) / 10, (t.top + t.height / 2) / 10), thumbnailTitleColour());
    }
}

TEST(DesignThumbnails, CategoryThumbnailsShowTheirPagesSideBySideAndThePickerShowsThem)
{
    for (uint8_t code = 1; code <= LAST_CATEGORY_DESIGN; ++code) {
        SCOPED_TRACE(int(code));
        const QSize size(428, 57);
        const QImage image = categoryThumbnail(code, size, TThumbnailLook::NORMAL);
        const auto pages = getCategoryDesignPages(code);
        for (size_t k = 0; k < pages.size(); ++k) {
            // Each page of a category thumbnail gets its own rectangle. The page's design is laid
            // out at that rectangle's size and offset by its top-left corner to find the first
            // field's centre.
            const QRectF page = categoryThumbnailPage(code, size, int(k));
            const TThumbnailLayout layout = pageThumbnailLayout(pages[k], page.size());
            ASSERT_EQ(int(layout.fields.size()), getFieldNumberByPageDesign(pages[k]));
            const QPointF centre = page.topLeft() + layout.fields.front().center();
            EXPECT_EQ(image.pixelColor(centre.toPoint()), thumbnailFieldColour(TThumbnailLook::NORMAL)) << k;
        }
    }
    TDesignPickerForm form(Kind::PAGE, 0, "Arial");
    // Converting to ARGB32 lets the picker's pixmap be compared with the plain thumbnail image
    // pixel for pixel.
    EXPECT_EQ(form.thumbnail("imgA1")->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
        pageThumbnail(ONE_FIELD, {84, 77}, TThumbnailLook::NORMAL));
}

TEST(DesignPicker, ThePickersRunModallyAndReturnTheCurrentDesignWhenCancelled)
{
    // The zero-delay timer fires inside the modal dialog's event loop, while designPageDialog is
    // still blocked. DesignPickerForm points at the open form only during that time.
    QTimer::singleShot(0, [] {
        ASSERT_TRUE(DesignPickerForm);
        EXPECT_EQ(DesignPickerForm->windowTitle(), "Please choose a new Design for the Page:");
        EXPECT_EQ(DesignPickerForm->findChild<QWidget*>("clientArea")->size(), QSize(577, 450));
        press(DesignPickerForm->thumbnail("imgC4"), QEvent::MouseButtonDblClick);
    });
    // The double-click on imgC4 returns 20 whatever design was passed in.
    EXPECT_EQ(designPageDialog(9, "Arial", false, 0), 20);
    QTimer::singleShot(0, [] { sendKey(DesignPickerForm, Qt::Key_Escape); });
    // Esc returns the category design passed in, and afterwards the global form pointer is
    // cleared.
    EXPECT_EQ(designCategoryDialog(4, "Arial", true, 0), 4);
    EXPECT_FALSE(DesignPickerForm);
}

} // namespace
