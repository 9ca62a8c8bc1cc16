/*
 * Checks which page contents make a page and its category count as not empty, when empty fields
 * are deleted, and that a saved category keeps only its visible fields, renumbered. Each case
 * works on a fresh copy from the fixture: the category is loaded and page 1 is given the
 * FOUR_FIELDS_SQUARES design, whose fields 1 to 4 the tests address. In the table test, SetUp runs
 * again for every case, so each fill starts from the same loaded page.
 */
#include "CategoryStoreTestSupport.h"
#include "categories/CategoryEmptiness.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace storetest;

namespace {

struct EmptinessTest : StoreTest {
    std::unique_ptr<TCopy> c;
    // SetUp also runs once per table case. Dropping the previous copy first, then clearing
    // read-only on every file of the folder, lets each repeated run take a new copy from a
    // writable folder.
    void SetUp() override
    {
        StoreTest::SetUp();
        c.reset();
        // A case before may have taken the lock and left without saving.
        for (const QString& name : filesIn(dir.path()))
            platform::setReadOnly(dir.filePath(name), false);
        c = copy();
        c->store->LoadCategory();
        c->pages->elements().makePageDesign(1, FOUR_FIELDS_SQUARES);
    }
    TElementModel& el() { return c->pages->elements(); }
    bool pageEmpty() { return checkIfPageIsEmpty(*c->pages, 1); }
};

TEST_F(EmptinessTest, WhatCountsAsContent)
{
    struct Case {
        const char* what;
        std::function<void(TCopy&)> fill;
        bool pageIsEmpty;
    };
    // The page is the only one of the category, so each flag is checked against both the page
    // check and the whole-category check.
    const Case cases[] = {
        {"nothing", [](TCopy&) {}, true},
        {"blanks and control characters in a field",
            [](TCopy& k) { k.field(1, 1)->setPlainText(QStringLiteral(" \t\r\n ")); }, true},
        {"a tab caption '-' and a blank title",
            [](TCopy& k) {
                // A caption of a dash between blanks and a title of blanks both leave the page
                // empty.
                k.pages->AdvTabSet->setTabCaption(0, QStringLiteral(" - "));
                k.title(1)->setText(QStringLiteral("  "));
            },
            true},
        {"a tab caption", [](TCopy& k) { k.pages->AdvTabSet->setTabCaption(0, QStringLiteral("Plans")); }, false},
        {"a title", [](TCopy& k) { k.title(1)->setText(QStringLiteral("T")); }, false},
        {"text in a hidden title",
            [](TCopy& k) {
                k.title(1)->setText(QStringLiteral("T"));
                // Hiding the title makes its text not count.
                k.title(1)->hide();
            },
            true},
        {"text in a hidden field",
            [](TCopy& k) {
                k.field(1, 3)->setPlainText(QStringLiteral("x"));
                // Unlike a hidden title or description line, a hidden field's text still counts as
                // content.
                k.field(1, 3)->hide();
            },
            false},
        {"a description", [](TCopy& k) { k.pages->elements().findDescriptionLine(1, 2)->setText(QStringLiteral("d")); },
            false},
        {"a description on a hidden line",
            [](TCopy& k) {
                QLineEdit* d = k.pages->elements().findDescriptionLine(1, 2);
                d->setText(QStringLiteral("d"));
                d->hide();
            },
            true},
        {"a picture alone",
            [](TCopy& k) {
                // A picture with no text is content. The assert makes the case fail outright if
                // the picture could not be inserted.
                QImage image(4, 4, QImage::Format_RGB32);
                image.fill(Qt::red);
                ASSERT_TRUE(k.field(1, 2)->insertPicture(image));
            },
            false},
    };
    for (const Case& k : cases) {
        // Resets the copy so no earlier case's fill carries over.
        SetUp();
        k.fill(*c);
        EXPECT_EQ(pageEmpty(), k.pageIsEmpty) << k.what;
        EXPECT_EQ(c->store->checkIfWholeCategoryIsEmpty(), k.pageIsEmpty) << k.what;
    }
    c->shownCategoryName = QStringLiteral(" Work ");
    EXPECT_FALSE(c->store->checkIfWholeCategoryIsEmpty());
}

TEST_F(EmptinessTest, DeletingEmptyFieldsOnlyWhenFewEnoughHoldSomething)
{
    for (int k = 1; k <= 3; ++k)
        c->field(1, k)->setPlainText(QStringLiteral("text %1").arg(k));
    // Field 4 stays empty. Its description of blanks only does not count as content, and it is
    // cleared when the field goes.
    el().findDescriptionLine(1, 4)->setText(QStringLiteral("   "));
    // Records the page passed to the callback; 0 means it was never called.
    int renumbered = 0;
    const auto renumber = [&](int page) { renumbered = page; };

    // Three fields hold text, more than the 2 allowed, so the call returns false and nothing is
    // hidden or renumbered.
    EXPECT_FALSE(checkIfEnoughEmptyFieldsAndDeleteThem(el(), 1, 2, renumber));
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(c->field(1, k)->isHidden()) << k;
    EXPECT_EQ(renumbered, 0);

    // With 3 allowed, the three filled fields are few enough: empty field 4 and its description
    // line are hidden, and page 1 is renumbered.
    EXPECT_TRUE(checkIfEnoughEmptyFieldsAndDeleteThem(el(), 1, 3, renumber));
    EXPECT_TRUE(c->field(1, 4)->isHidden());
    EXPECT_TRUE(el().findDescriptionLine(1, 4)->isHidden());
    EXPECT_TRUE(el().findDescriptionLine(1, 4)->text().isEmpty());
    EXPECT_FALSE(c->field(1, 3)->isHidden());
    EXPECT_EQ(renumbered, 1);
}

TEST_F(EmptinessTest, SavedFileStoresOnlyVisibleFieldsRenumbered)
{
    c->field(1, 1)->setPlainText(QStringLiteral("one"));
    c->field(1, 2)->hide();
    c->field(1, 3)->setPlainText(QStringLiteral("three"));
    c->store->categoryChanged = true;
    c->store->SaveCategory();
    const QByteArray file = bytesOf(c->path());
    // Counts the Field entries by their indentation: visible fields 1, 3 and 4 are written as 3
    // fields, so no id 4 appears.
    EXPECT_EQ(file.count("            <Field id = "), 3);
    EXPECT_FALSE(file.contains("<Field id = \"4\" >"));

    auto b = copy();
    b->store->LoadCategory();
    // After reloading, the text of old field 3 stands in field 2.
    EXPECT_EQ(b->field(1, 2)->toPlainText(), QStringLiteral("three"));
}

} // namespace
