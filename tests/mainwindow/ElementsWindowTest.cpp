// The page elements in the real window: moving between them with the keys, their popup menu, the
// search box with its keys, and categories and pages through the clipboard keys.
#include "appointments/AppointmentsController.h"
#include "MainWindowFixture.h"
#include "common/CategoryFiles.h"

#include "appointments/Appointments.h"
#include "categories/ElementColors.h"
#include "categories/ElementMenu.h"
#include "categories/Search.h"
#include "categories/SearchController.h"
#include "categories/CategoryStore.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainWindowState.h"
#include "pages/NeighbourNavigation.h"
#include "pages/PagesAndTabs.h"
#include "platform/Clipboard.h"
#include "platform/RichEdit.h"
#include "platform/TabStrip.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shared/LoadSaveUser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace {

struct ElementsWindow : ShownWindowTest {
    platform::MemoryClipboard clipboard;
    TElementModel& elements() const { return form->pages()->elements(); }
    int page() const { return form->pages()->shownPage(); }
    platform::RichEdit* field(int k) const { return elements().getTextFieldIfMissingCreate(page(), k); }
    QAction* command(const char* name) const { return form->commands()->action(QString::fromLatin1(name)); }
    // The search box in use: the tool bar's while the tool bars are shown.
    QLineEdit* searchBox() const
    {
        return form->state()->toolBarsVisible() ? form->searchArea()->edtSearchBoxInBar()
                                                : form->searchArea()->edtSearchBox();
    }
    // A key as the focused element gets it: the window's key handler sees it first.
    void press(QWidget* w, QKeyCombination key, const QString& text = QString()) const
    {
        QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
        QApplication::sendEvent(w, &event);
    }
    void writeCategory(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // Opens the element menu on an element as a right click does.
    QMenu* menuOn(QWidget* element) const
    {
        emit element->customContextMenuRequested(QPoint(2, 2));
        QMenu* menu = form->elementMenu()->pmnRichTextMenu;
        menu->hide();
        return menu;
    }
};

TEST_F(ElementsWindow, EnterInATitleLineAndArrowsAtAFieldsEdgeMoveTheFocus)
{
    const QList<QWidget*> order = elements().readingOrder(page());
    ASSERT_GE(order.size(), 2);
    QWidget* title = elements().getTitleLineOfPageIfMissingCreate(page());
    ASSERT_EQ(order.first(), title);
    QWidget* below = getLowerCorvellumElement(*form->pages(), title);
    ASSERT_NE(below, nullptr);

    title->setFocus();
    press(title, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form->focusWidget(), below);
    // Up in the first line goes back.
    press(below, Qt::Key_Up);
    EXPECT_EQ(form->focusWidget(), title);
}

TEST_F(ElementsWindow, TheWindowsKeysComeBeforeTheElementsOwn)
{
    field(1)->setFocus();
    form->state()->setSearchState(TSearchState::Found);
    // Ctrl+S belongs to the window: the element's handler, which would end the shown hit, never sees it.
    press(field(1), Qt::CTRL | Qt::Key_S);
    EXPECT_EQ(form->state()->searchState(), TSearchState::Found);
    EXPECT_TRUE(field(1)->toPlainText().isEmpty());
    press(field(1), QKeyCombination(Qt::Key_Y), QStringLiteral("y"));
    EXPECT_EQ(form->state()->searchState(), TSearchState::Idle);
    EXPECT_EQ(field(1)->toPlainText(), QStringLiteral("y"));
}

TEST_F(ElementsWindow, SearchBoxFindsAWordInAnotherColumnAndSelectsIt)
{
    writeCategory(QStringLiteral("03-05-Category.cvw"), categoryFileWithPages({"nothing", "a zebracorn grazes"}));
    // The first start fills the box with a word to search for.
    EXPECT_EQ(searchBox()->text(), QStringLiteral("find"));
    bool watcherSawTheSearch = false;

    field(1)->setFocus();
    press(field(1), Qt::Key_F4);
    ASSERT_EQ(form->focusWidget(), searchBox());
    EXPECT_EQ(searchBox()->selectedText(), QStringLiteral("find"));
    searchBox()->setText(QStringLiteral("zebracorn"));
    // An event that arrives meanwhile (the appointment watcher's timer) finds the search running.
    QMetaObject::invokeMethod(
        form.get(), [&] { watcherSawTheSearch = form->state()->searchRunning(); }, Qt::QueuedConnection);
    press(searchBox(), Qt::Key_Return, QStringLiteral("\r"));

    EXPECT_EQ(form->categoryBar()->shownColumn(), 3);
    EXPECT_EQ(form->categoryBar()->actualCategory, 5);
    EXPECT_EQ(form->pages()->selectedTab(), 1);
    auto* hit = qobject_cast<platform::RichEdit*>(form->focusWidget());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->selText(), QStringLiteral("zebracorn"));
    EXPECT_EQ(form->state()->searchState(), TSearchState::Found);
    EXPECT_TRUE(watcherSawTheSearch);

    // Enter in the element continues behind the hit: there is no other, so the search ends where it began.
    press(hit, Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(form->state()->searchState(), TSearchState::Idle);
    EXPECT_EQ(form->categoryBar()->shownColumn(), 1);
    EXPECT_EQ(form->categoryBar()->actualCategory, 1);
}

// Starting a search leaves a field's full-page view: the search asks the state object, the view listens.
TEST_F(ElementsWindow, ASearchEndsTheFullPageViewOfAField)
{
    field(1)->setFocus();
    ASSERT_TRUE(form->commands()->trigger(QStringLiteral("tbnFeldVergroessernClick")));
    ASSERT_TRUE(form->state()->maximizeModeOn());
    searchBox()->setText(QStringLiteral("unicornfeather"));
    press(searchBox(), Qt::Key_F3);
    EXPECT_FALSE(form->state()->maximizeModeOn());
    EXPECT_EQ(form->state()->searchState(), TSearchState::Idle);
}

TEST_F(ElementsWindow, EscStopsARunningSearchAndF3WithAnEmptyBoxGoesToTheBox)
{
    writeCategory(QStringLiteral("03-05-Category.cvw"), categoryFileWithPages({"a zebracorn"}));
    searchBox()->setText(QStringLiteral("zebracorn"));
    QCoreApplication::postEvent(searchBox(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    press(searchBox(), Qt::Key_F3);
    EXPECT_EQ(form->categoryBar()->shownColumn(), 1);
    EXPECT_EQ(form->state()->searchState(), TSearchState::Idle);

    searchBox()->clear();
    EXPECT_FALSE(command("StartSearchClick")->isEnabled());
    field(1)->setFocus();
    press(field(1), Qt::Key_F3);
    EXPECT_EQ(form->focusWidget(), searchBox());
}

TEST_F(ElementsWindow, ClosingDuringASearchLeavesRightAfterIt)
{
    writeCategory(QStringLiteral("03-05-Category.cvw"), categoryFileWithPages({"a zebracorn"}));
    searchBox()->setText(QStringLiteral("zebracorn"));
    std::optional<bool> closedAtOnce;
    // The close arrives while the search runs between its steps.
    QMetaObject::invokeMethod(
        form.get(), [&] { closedAtOnce = form->close(); }, Qt::QueuedConnection);
    press(searchBox(), Qt::Key_F3);
    ASSERT_TRUE(closedAtOnce.has_value());
    EXPECT_FALSE(*closedAtOnce);
    // The search went on to its hit; the window leaves once control is back in the event loop.
    EXPECT_EQ(form->categoryBar()->shownColumn(), 3);
    EXPECT_EQ(terminations, 0);
    QApplication::processEvents();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(loadUser(path(QStringLiteral("User.xml")), dir.path() + u'/').userSelectedColumn, 3);
    form.reset();
}

// The pages menu's Copy and Paste run the clipboard's page commands.
TEST_F(ElementsWindow, PagesMenuCopiesAndPastesThePage)
{
    field(1)->setPlainText(QStringLiteral("menu words"));
    form->pages()->mnuCopyPage->trigger();
    ASSERT_TRUE(clipboard.content.has_value());
    EXPECT_TRUE(clipboard.content->contains(QStringLiteral("<CorvellumPageCopyToClipboard>")));

    const int pagesBefore = form->pages()->numberOfPages();
    form->pages()->pmnPagesMenuOnPopup();
    ASSERT_TRUE(form->pages()->mnuPastePage->isEnabled());
    form->pages()->mnuPastePage->trigger();
    EXPECT_EQ(form->pages()->numberOfPages(), pagesBefore + 1);
    EXPECT_EQ(field(1)->plainText().trimmed(), QStringLiteral("menu words"));
}

TEST_F(ElementsWindow, ClipboardKeysCopyAndPastePagesAndCategoriesNeverAsText)
{
    field(1)->setPlainText(QStringLiteral("copied words"));
    field(1)->setFocus();
    press(field(1), Qt::CTRL | Qt::SHIFT | Qt::Key_C);
    ASSERT_TRUE(clipboard.content.has_value());
    EXPECT_TRUE(clipboard.content->contains(QStringLiteral("<CorvellumPageCopyToClipboard>")));

    // The shown page holds text: the paste adds a page after it.
    const int pagesBefore = form->pages()->numberOfPages();
    press(field(1), Qt::CTRL | Qt::Key_V);
    EXPECT_EQ(form->pages()->numberOfPages(), pagesBefore + 1);
    EXPECT_EQ(form->pages()->selectedTab(), 1);
    EXPECT_EQ(field(1)->plainText().trimmed(), QStringLiteral("copied words"));

    // A category copied from the category menu replaces another category as a whole.
    form->columns()->category(1, 1).categoryName = QStringLiteral("Source");
    form->categoryBar()->refreshColumns();
    form->categoryBar()->popupButton = form->categoryBar()->button(1);
    form->categoryBar()->mnuCopyCategory->trigger();
    EXPECT_TRUE(clipboard.content->contains(QStringLiteral("<CorvellumCategoryCopyToClipboard>")));
    form->categoryBar()->btnCategoryClick(form->categoryBar()->button(2));
    ASSERT_EQ(form->categoryBar()->actualCategory, 2);
    field(1)->setFocus();
    boxes.answerNext(platform::MessageAnswer::YES);
    press(field(1), Qt::CTRL | Qt::Key_V);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Do you want to insert the Category from the clipboard?")));
    EXPECT_EQ(form->columns()->category(1, 2).categoryName, QStringLiteral("Source"));
    EXPECT_EQ(form->pages()->numberOfPages(), pagesBefore + 1);
    EXPECT_FALSE(field(1)->plainText().contains(QStringLiteral("Corvellum")));

    // Ctrl+Shift+V pastes plain text into the field that had the focus last.
    clipboard.content = QStringLiteral("plain words");
    field(2)->setFocus();
    press(field(2), Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    EXPECT_TRUE(field(2)->plainText().contains(QStringLiteral("plain words")));
}

// The field menu's Paste item names its key: that key, pressed in the field, pastes.
TEST_F(ElementsWindow, TheKeyTheFieldMenuNamesForPastePastes)
{
    // The menu asks the program's clipboard; the field's own paste takes the desktop's.
    clipboard.content = QStringLiteral("pasted words");
    QGuiApplication::clipboard()->setText(*clipboard.content);
    menuOn(field(1));
    const QString caption = command("mnuPasteClick")->text();
    const QKeySequence named(caption.section(u'\t', 1), QKeySequence::PortableText);
    ASSERT_EQ(named.count(), 1) << caption.toStdString();
    // A key that opens a dialog instead (the print preview) fails here rather than waiting on it.
    QString dialogShown;
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = modal->objectName();
            modal->close();
        }
    });
    closer.start();
    field(1)->setFocus();
    press(field(1), named[0]);
    EXPECT_TRUE(field(1)->plainText().contains(QStringLiteral("pasted words"))) << caption.toStdString();
    EXPECT_TRUE(dialogShown.isEmpty()) << dialogShown.toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ElementsWindow, ElementMenuFollowsTheElementItsSelectionAndTheClipboard)
{
    QLineEdit* title = elements().getTitleLineOfPageIfMissingCreate(page());
    menuOn(title);
    EXPECT_FALSE(command("mnuAusschneidenClick")->isEnabled());
    EXPECT_FALSE(command("mnuKopierenClick")->isEnabled());
    EXPECT_FALSE(command("mnuPasteClick")->isEnabled()); // the clipboard is empty
    EXPECT_FALSE(form->elementMenu()->mnuFormat->menuAction()->isVisible());
    EXPECT_FALSE(command("mnuSearchShortClick")->isVisible());
    EXPECT_FALSE(command("mnuMaximizeFieldClick")->isVisible());

    field(1)->setPlainText(QStringLiteral("a needle here"));
    field(1)->setSelection(2, 6);
    clipboard.content = QStringLiteral("plain");
    menuOn(field(1));
    EXPECT_TRUE(command("mnuAusschneidenClick")->isEnabled());
    EXPECT_TRUE(command("mnuPasteClick")->isEnabled());
    EXPECT_TRUE(command("mnuPastePlainTextClick")->isEnabled());
    EXPECT_TRUE(form->elementMenu()->mnuFormat->menuAction()->isVisible());
    EXPECT_TRUE(command("mnuSearchShortClick")->isVisible());
    EXPECT_EQ(command("mnuSearchShortClick")->text(), QStringLiteral("&Find \"needle\""));
    // Entries of areas not built yet stay disabled whatever the element.
    for (const QString& name : form->commands()->pending())
        EXPECT_FALSE(form->commands()->action(name)->isEnabled()) << name.toStdString();

    // A page on the clipboard is no plain text.
    clipboard.content = QStringLiteral("x\r\n<CorvellumPageCopyToClipboard>\r\n");
    menuOn(field(1));
    EXPECT_TRUE(command("mnuPasteClick")->isEnabled());
    EXPECT_FALSE(command("mnuPastePlainTextClick")->isEnabled());

    // "&Find" searches for the selection from the shown page on and stops behind it, at the next one.
    field(2)->setPlainText(QStringLiteral("another needle"));
    command("mnuSearchShortClick")->trigger();
    EXPECT_EQ(searchBox()->text(), QStringLiteral("needle"));
    EXPECT_EQ(form->state()->searchState(), TSearchState::Found);
    EXPECT_EQ(form->focusWidget(), field(2));
}

TEST_F(ElementsWindow, BackgroundColoursFromTheMenuAndTheKeysTakeTheEditLock)
{
    QLineEdit* title = elements().getTitleLineOfPageIfMissingCreate(page());
    ASSERT_FALSE(form->store()->categoryChanged);
    menuOn(title);
    form->elementMenu()->mnuBackgroundColor->findChild<QAction*>(QStringLiteral("mnuSilverBackgroundColor"))->trigger();
    EXPECT_EQ(elementBackgroundValue(title), 0xE8E8E8u);
    EXPECT_TRUE(form->store()->categoryChanged);

    // Ctrl+Shift+R on a field with highlighted words: the field turns light red, the highlight goes.
    platform::RichEdit* rich = field(1);
    rich->setPlainText(QStringLiteral("marked"));
    rich->selectAll();
    QTextCharFormat highlight;
    highlight.setBackground(QColor(Qt::yellow));
    rich->textCursor().mergeCharFormat(highlight);
    rich->setSelection(0, 0);
    rich->setFocus();
    press(rich, Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    EXPECT_EQ(elementBackgroundValue(rich), 0xE0E0FFu);
    QTextCursor probe(rich->document());
    probe.setPosition(3);
    EXPECT_FALSE(probe.charFormat().hasProperty(QTextFormat::BackgroundBrush));
}

TEST(ElementMenuFind, CaptionForSelectionsOfOneTo34Characters)
{
    const struct {
        QString selection;
        QString caption;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QString(34, u'a'), QStringLiteral("&Find \"") + QString(34, u'a') + u'"'},
        {QString(35, u'a'), QString()},
        {QStringLiteral("two\r\nlines"), QStringLiteral("&Find \"two  lines\"")},
        {QStringLiteral("R&D"), QStringLiteral("&Find \"R&&D\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchShortCaption(c.selection), c.caption) << c.selection.toStdString();
}

} // namespace
