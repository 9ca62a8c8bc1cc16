// Colours and clearing inside the category store: what a user colours is saved and read back, and
// switching to another category through the real clearing leaves no old content behind.
#include "categories/CategoryStoreTestSupport.h"
#include "pages/ElementClearing.h"
#include "pages/FieldColors.h"

using namespace storetest;

namespace {

// Each copy from connectedCopy reads its address from the shared button field, so changing button
// before a LoadCategory redirects copies that already exist.
struct ColorsRoundTripTest : StoreTest {
    int button = 1;

    std::unique_ptr<TCopy> connectedCopy()
    {
        auto c = copy();
        TCopy* raw = c.get();
        // The lambda captures this and reads button at each call, which is how setting button to 2
        // later makes b load category 2.
        c->currentAddress = [this] { return TCategoryAddress{1, button}; };
        // The raw pointer stays valid after c is returned, because moving a unique_ptr does not
        // move the object it owns; the real ClearWholeCategory therefore empties this copy's own
        // pages.
        c->clearCategory = [raw](bool clearName) { ClearWholeCategory(*raw->pages, clearName, nullptr); };
        return c;
    }
    static void colour(TCopy& c, QWidget* element, uint32_t color)
    {
        // Colouring gets the store's lock as a callback, so colouring alone marks the category
        // changed, as the next check shows.
        setElementBackgroundColor(element, color, [&c] { return c.store->lockActualCategory(); });
    }
};

TEST_F(ColorsRoundTripTest, ColoursSurviveASaveAndTheNextCategoryStartsClean)
{
    auto a = connectedCopy();
    a->store->LoadCategory();
    TElementModel& ea = a->pages->elements();
    colour(*a, a->title(1), 0xD3FFFF);
    EXPECT_TRUE(a->store->categoryChanged) << "colouring takes the edit lock";
    colour(*a, ea.findDescriptionLine(1, 2), 0xFDE3C9);
    colour(*a, a->field(1, 1), 0x24A4FD);
    a->field(1, 2)->setPlainText(QStringLiteral("second"));
    colour(*a, a->field(1, 2), 0xFCA0CE);
    a->pages->InsertPage();
    ASSERT_EQ(a->pages->numberOfPages(), 2);
    // tabToPage holds zero-based pages, so adding one gives the page number of the second tab that
    // field() expects.
    const int second = a->pages->tabToPage[1] + 1;
    a->field(second, 1)->setPlainText(QStringLiteral("page two"));
    colour(*a, a->field(second, 1), 0x7070FE);
    a->store->SaveCategory();
    // Saving clears the changed flag; b then reads only what a wrote to the file.
    ASSERT_FALSE(a->store->categoryChanged);

    auto b = connectedCopy();
    b->store->LoadCategory();
    TElementModel& eb = b->pages->elements();
    ASSERT_EQ(b->pages->numberOfPages(), 2);
    EXPECT_EQ(elementBackgroundValue(b->title(1)), 0xD3FFFFu);
    EXPECT_EQ(elementBackgroundValue(eb.findDescriptionLine(1, 2)), 0xFDE3C9u);
    EXPECT_EQ(elementBackgroundValue(b->field(1, 1)), 0x24A4FDu);
    EXPECT_EQ(elementBackgroundValue(b->field(1, 2)), 0xFCA0CEu);
    EXPECT_EQ(b->field(2, 1)->toPlainText(), QStringLiteral("page two"));
    EXPECT_EQ(elementBackgroundValue(b->field(2, 1)), 0x7070FEu);

    // Category 2 has no file yet: it is created empty into the cleared pages.
    button = 2;
    // This load runs b's clearCategory before it creates the empty category 2.
    b->store->LoadCategory();
    EXPECT_EQ(b->pages->numberOfPages(), 1);
    EXPECT_EQ(b->pages->tabToPage, identityTabToPage());
    // Page 2 is checked too, because category 1 left content on it, and clearing must also reset
    // colours to white 0x00FFFFFF.
    for (int page = 1; page <= 2; ++page) {
        EXPECT_TRUE(b->title(page)->text().isEmpty());
        EXPECT_EQ(elementBackgroundValue(b->title(page)), 0x00FFFFFFu);
        for (TTextFieldControl* field : eb.textFieldsOfPage(page)) {
            EXPECT_TRUE(field->toPlainText().isEmpty()) << field->objectName().toStdString();
            EXPECT_EQ(elementBackgroundValue(field), 0x00FFFFFFu) << field->objectName().toStdString();
        }
    }
    EXPECT_FALSE(b->store->categoryChanged) << "clearing while loading is no edit";
    // No message box may appear anywhere in the save, load and switch.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

} // namespace
