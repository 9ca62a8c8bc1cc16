/*
 * Tests for the category clipboard commands. TClipCopy hosts one program copy, opened on a given
 * button over the test folder, and counts the host calls the clipboard object makes: setting the
 * category or its name and unlocking the column with or without a save. Tests set the fixture's
 * memory clipboard, or fill it through a copy command, then paste and check pages, captions,
 * names, files and the texts recorded in boxes. The tests cover a page pasted into its own
 * category, pages refused, a category pasted over another and a plain-text paste.
 */
#include "categories/CategoryClipboard.h"
#include "categories/CategoryClipboardText.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategoryWidgets.h"
#include "CategoryStoreTestSupport.h"
#include "platform/Clipboard.h"

#include <gtest/gtest.h>

using namespace storetest;
using platform::MessageAnswer;

namespace {

// A copy of the program with its clipboard commands; the column services are recorded.
struct TClipCopy : TCategoryClipboardHost {
    // Declared before clip, so it is built first; clip binds to its store and state.
    std::unique_ptr<TCopy> copy;
    TCategoryClipboard clip;
    std::vector<TCategory> categoriesSet;
    QStringList namesSet;
    // Counts unlocks without a save, such as a refused overwrite; columnSaved counts unlocks with
    // a save.
    int columnUnlockedUnchanged = 0;
    int columnSaved = 0;

    TClipCopy(const QString& folder, int button)
        : copy(std::make_unique<TCopy>(folder))
        , clip(*this, *copy->store, copy->state)
    {
        // Every address request returns column 1 with this copy's button, so copies made with
        // different buttons work on different slots.
        copy->currentAddress = [button] { return TCategoryAddress{1, button}; };
        copy->store->LoadCategory();
    }

    void selectPopupCategory() override { }
    QString getCategoryColorAsString() const override { return QStringLiteral("RED"); }
    void refreshColumns() override { }
    // Only this lock can fail, because it defers to the store; the column lock always succeeds.
    bool lockBoth() override { return copy->store->lockActualCategory(); }
    bool lockColumn() override { return true; }
    void UNlockColumnAndSave() override { ++columnSaved; }
    void UNlockColumnKeineAenderung() override { ++columnUnlockedUnchanged; }
    void setCurrentCategory(const TCategory& c) override { categoriesSet.push_back(c); }
    void setCurrentCategoryName(const QString& name) override { namesSet << name; }
    std::optional<QString> openRenameText() const override { return std::nullopt; }

    TPagesAndTabs& pages() { return *copy->pages; }
    void type(const QString& text)
    {
        copy->field(1, 1)->setFocus();
        typeText(copy->field(1, 1), text);
    }
};

struct CategoryClipboardTest : StoreTest {
    platform::MemoryClipboard clipboard;
    // Each call opens another copy over the same folder.
    std::unique_ptr<TClipCopy> at(int button) { return std::make_unique<TClipCopy>(dir.path(), button); }

    // Builds the clipboard text of a page named `name`: one two-field page, written as page 1 into
    // a block and wrapped with the name.
    static QString pageText(const QString& name, const QString& title)
    {
        TCategoryPage page;
        page.titleText = title;
        page.designCode = TWO_FIELDS_HORIZONTAL;
        page.fields.resize(2);
        QByteArray block;
        writePageToStream(page, 1, block);
        return pageClipboardText(name, block);
    }
};

TEST_F(CategoryClipboardTest, PageCopiedIntoItsOwnCategoryArrivesAsANewPageAfterIt)
{
    auto a = at(1);
    a->copy->shownCategoryName = QStringLiteral("Work");
    a->type(QStringLiteral("hello"));
    a->copy->title(1)->setText(QStringLiteral("Ideas"));
    a->pages().AdvTabSet->setTabCaption(0, QStringLiteral("Plans"));
    a->clip.mnuCopyPageClick();
    EXPECT_FALSE(a->copy->store->categoryChanged); // saved first
    ASSERT_TRUE(TCategoryClipboard::isCorvellumPageInClipboard());
    EXPECT_FALSE(TCategoryClipboard::isCorvellumCategoryInClipboard());

    // Pasting a page into the category it came from adds it after the current page and selects it,
    // with the same fields and caption.
    a->clip.mnuPasteClick();
    ASSERT_EQ(a->pages().numberOfPages(), 2);
    EXPECT_EQ(a->pages().selectedTab(), 1);
    EXPECT_EQ(readPageFromTab(a->pages(), 1), readPageFromTab(a->pages(), 0));
    EXPECT_EQ(a->pages().AdvTabSet->tabCaption(1), QStringLiteral("Plans"));
    EXPECT_TRUE(a->copy->store->categoryChanged);
    EXPECT_TRUE(a->namesSet.isEmpty()); // the category has a name
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
}

TEST_F(CategoryClipboardTest, PageIntoAnEmptyPageOfAnUnnamedCategoryFillsItAndMayNameTheCategory)
{
    const struct {
        const char* name;
        bool namesCategory;
    } cases[] = {{"Plans", true}, {"-", false}, {"", false}};
    int button = 2;
    for (const auto& c : cases) {
        auto b = at(button++);
        b->copy->shownCategoryName.clear();
        clipboard.content = pageText(QString::fromLatin1(c.name), QStringLiteral("Ideas"));
        b->clip.mnuPastePageClick();
        EXPECT_EQ(b->pages().numberOfPages(), 1) << c.name;
        EXPECT_EQ(b->copy->title(1)->text(), QStringLiteral("Ideas")) << c.name;
        EXPECT_EQ(b->pages().AdvTabSet->tabCaption(0), QString::fromLatin1(c.name));
        EXPECT_EQ(b->namesSet, c.namesCategory ? QStringList{QString::fromLatin1(c.name)} : QStringList{}) << c.name;
    }
}

TEST_F(CategoryClipboardTest, PageRefusedWhenTheCategoryIsFullOrTheTextIsDamaged)
{
    auto b = at(2);
    // A full category refuses the paste with a message and stays unchanged.
    b->pages().setNumberOfPagesAndTabs(MAX_PAGES);
    clipboard.content = pageText(QStringLiteral("Plans"), QStringLiteral("Ideas"));
    b->clip.mnuPasteClick();
    EXPECT_EQ(b->pages().numberOfPages(), MAX_PAGES);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("The maximum of 50 Pages has been reached.")));
    EXPECT_FALSE(b->copy->store->categoryChanged);

    // A page text without its page block changes nothing.
    b->pages().setNumberOfPagesAndTabs(1);
    b->type(QStringLiteral("keep"));
    // Has the page header and name but no page block.
    clipboard.content
        = QStringLiteral("<CorvellumPageCopyToClipboard>\r\n    <pageName>  = \"P\" </pageName>\r\nno block");
    b->clip.mnuPasteClick();
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Paste Error: Page not found!")));
    EXPECT_EQ(b->pages().numberOfPages(), 1);
    EXPECT_TRUE(b->namesSet.isEmpty());
    EXPECT_EQ(b->copy->field(1, 1)->toPlainText(), QStringLiteral("keep"));
}

TEST_F(CategoryClipboardTest, CategoryCopiedAndPastedOverAnotherAfterTheQuestion)
{
    auto a = at(1);
    a->copy->shownCategoryName = QStringLiteral("Work");
    a->type(QStringLiteral("notes"));
    a->pages().AdvTabSet->setTabCaption(0, QStringLiteral("Plans"));
    a->clip.mnuCopyCategoryClick();
    ASSERT_TRUE(clipboard.content.has_value());
    EXPECT_TRUE(clipboard.content->startsWith(QStringLiteral("<!-- Corvellum Category in Clipboard! -->\r\n")));
    EXPECT_TRUE(TCategoryClipboard::isCorvellumCategoryOrPageInClipboard());
    EXPECT_FALSE(TCategoryClipboard::isPlainTextInClipboard());

    auto b = at(2);
    b->copy->shownCategoryName = QStringLiteral("Old");
    b->type(QStringLiteral("old text"));
    b->copy->store->SaveCategory();
    const QByteArray before = bytesOf(b->copy->path());

    // Answering NO leaves the column unlocked unchanged, sets no category and keeps the file's
    // bytes.
    boxes.answerNext(MessageAnswer::NO);
    b->clip.mnuPasteClick();
    EXPECT_TRUE(
        boxes.lastText().contains(QStringLiteral("The Category \"Old\"\r\nwith all pages will be overwritten!")));
    EXPECT_EQ(b->columnUnlockedUnchanged, 1);
    EXPECT_TRUE(b->categoriesSet.empty());
    EXPECT_EQ(bytesOf(b->copy->path()), before);

    boxes.answerNext(MessageAnswer::YES);
    b->clip.mnuPasteClick();
    ASSERT_EQ(b->categoriesSet.size(), 1u);
    // The pasted category keeps its name "Work" and gets the color the host reports, RED.
    EXPECT_EQ(b->categoriesSet[0], (TCategory{QStringLiteral("Work"), CATEGORYRED}));
    EXPECT_EQ(b->columnSaved, 1);
    EXPECT_FALSE(b->copy->store->categoryChanged);
    EXPECT_FALSE(platform::isReadOnly(b->copy->path()));
    EXPECT_EQ(readCategoryFromPages(b->pages(), QString()), readCategoryFromPages(a->pages(), QString()));
    EXPECT_EQ(b->copy->field(1, 1)->toPlainText(), QStringLiteral("notes"));
}

TEST_F(CategoryClipboardTest, UnreadableClipboardHoldsNothingAndPasteSaysSo)
{
    clipboard.content = pageText(QStringLiteral("Plans"), QString());
    // An unavailable clipboard counts as empty, even though content is set.
    clipboard.unavailable = true;
    EXPECT_FALSE(TCategoryClipboard::isCorvellumPageInClipboard());
    EXPECT_FALSE(TCategoryClipboard::isCorvellumCategoryOrPageInClipboard());
    auto b = at(2);
    b->clip.PasteCategory();
    EXPECT_TRUE(
        boxes.lastText().startsWith(QStringLiteral("Error! The clipboard does not contain a Corvellum Category!")));
    b->clip.PastePage();
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error! The clipboard does not contain a Corvellum Page!")));
    EXPECT_EQ(b->pages().numberOfPages(), 1);
}

TEST_F(CategoryClipboardTest, PlainTextPasteDropsFormattingAndKeepsTitleLinesOnOneLine)
{
    auto a = at(1);
    TTextFieldControl* field = a->copy->field(1, 1);
    QLineEdit* title = a->copy->title(1);
    a->type(QStringLiteral("x"));
    field->selectAll();
    platform::TTextAttributes bold;
    bold.bold = true;
    // Makes the field's existing text bold, so the paste can show that formatting is dropped.
    field->setSelAttributes(bold, platform::ATTR_BOLD);

    clipboard.content = QStringLiteral("plain");
    a->copy->state.setActiveTextField(field);
    a->clip.tbnPasteTextOnlyClick();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("plain"));
    // Selects one character of the pasted text to check that it is not bold.
    field->setSelection(2, 1);
    EXPECT_FALSE(field->selAttributes().bold);

    a->copy->state.setActiveEditLine(title);
    // In a one-line title the line break becomes a space.
    clipboard.content = QStringLiteral("a\r\nb");
    a->clip.tbnPasteTextOnlyClick();
    EXPECT_EQ(title->text(), QStringLiteral("a b"));
}

} // namespace
