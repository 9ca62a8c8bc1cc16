#include "common/PagesTestSupport.h"
#include "ZoomHelper.h"
#include "common/PagesHostStandIn.h"
#include "pages/ElementModel.h"
#include "platform/MessageBoxes.h"

#include <QKeyEvent>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

struct ElementModelTest : ::testing::Test {
    QStackedWidget notebook;
    TNameRegistry registry;
    TPagesHostStandIn answers;
    TPageTable pageTable;
    TTabToPage tabToPage = identityTabToPage();
    TWindowLayout layout;
    // Declared after every member it references, so all of them are constructed before the model.
    TElementModel model{&notebook, registry, answers, pageTable, tabToPage, layout};
    // Collects the message box texts that the tests check.
    platform::ScriptedMessageBoxes boxes;

    void SetUp() override
    {
        // These four metrics give the rectangle a new title line starts at, checked below as 4, 3,
        // 792, 30.
        layout.metrics.grid.fieldAreaLeft = 4;
        layout.metrics.grid.titleLineTop = 3;
        layout.metrics.grid.fieldAreaWidth = 792;
        layout.metrics.grid.titleLineHeight = 30;
        notebook.resize(800, 600);
    }

    // Field f of page p shown (with its description line when withDescription), as a design would.
    void showField(int p, int f, bool withDescription)
    {
        // Both the field and its description line are created if missing; the field is always
        // shown, the line only when asked.
        model.getTextFieldIfMissingCreate(p, f)->show();
        model.getDescriptionLineIfMissingCreate(p, f)->setVisible(withDescription);
    }
};

TEST_F(ElementModelTest, CreatesEachKindHiddenOnItsPageUnderItsName)
{
    QLineEdit* title = model.getTitleLineOfPageIfMissingCreate(9);
    QLineEdit* description = model.getDescriptionLineIfMissingCreate(1, 64);
    TTextFieldControl* field = model.getTextFieldIfMissingCreate(12, 3);
    ASSERT_TRUE(title && description && field);

    // Names follow the pattern page, number, then Title, de or rich with the element number, so
    // field 3 of page 12 is page12rich3.
    EXPECT_EQ(title->objectName(), "page9Title");
    EXPECT_EQ(description->objectName(), "page1de64");
    EXPECT_EQ(field->objectName(), "page12rich3");
    // Page P lives at notebook index P minus 1.
    EXPECT_EQ(title->parentWidget(), notebook.widget(8));
    EXPECT_EQ(field->parentWidget(), notebook.widget(11));
    EXPECT_EQ(notebook.count(), 12); // pages appended up to the highest asked for
    EXPECT_EQ(model.numberOfCreatedPages, 12);
    // Each appended page widget is titled Page followed by its number.
    EXPECT_EQ(notebook.widget(11)->windowTitle(), "Page12");

    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(description), static_cast<QWidget*>(field)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    notebook.show();
    notebook.setCurrentIndex(8);
    EXPECT_TRUE(title->isHidden()); // showing the page does not show the element

    // A new title line is bold, centred and already at the title rectangle; the others wait at 10,10.
    EXPECT_TRUE(title->font().bold());
    EXPECT_TRUE(title->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(title->geometry(), QRect(4, 3, 792, 30));
    EXPECT_FALSE(description->font().bold());
    EXPECT_EQ(description->geometry(), QRect(10, 10, 1, 1));
    EXPECT_EQ(field->geometry(), QRect(10, 10, 1, 1));
    // The length limit and click-only focus are set when the field is created.
    EXPECT_EQ(field->maxLength(), 2147483645);
    EXPECT_EQ(field->focusPolicy(), Qt::ClickFocus);

    // A second call finds the same controls.
    EXPECT_EQ(model.getTextFieldIfMissingCreate(12, 3), field);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(ElementModelTest, NumbersOutsideTheSchemeAreRefusedWithTheKindsErrorBox)
{
    // Description 64 succeeds elsewhere, but field 65, page 51 and page 0 are refused with null.
    EXPECT_EQ(model.getTextFieldIfMissingCreate(1, 65), nullptr);
    EXPECT_EQ(model.getDescriptionLineIfMissingCreate(51, 1), nullptr);
    EXPECT_EQ(model.getTitleLineOfPageIfMissingCreate(0), nullptr);
    ASSERT_EQ(boxes.texts().size(), 6); // each: the creator's guard message, then the lookup's box
    EXPECT_TRUE(boxes.texts()[0].startsWith("Exception in createTextFieldRichEdit"));
    EXPECT_EQ(boxes.texts()[1], "Fatal Error! Could not create Field for Page 1, Feldnr: 65");
    EXPECT_EQ(boxes.texts()[3], "Fatal Error! Could not create Description for Page 51, Descriptionnr: 1");
    EXPECT_EQ(boxes.texts()[5], "Fatal Error! Could not create Title for Page 0");
    // Refused requests register no names.
    EXPECT_EQ(registry.size(), 0);
}

TEST_F(ElementModelTest, NameParsingOnControls)
{
    QWidget* field = model.getTextFieldIfMissingCreate(12, 3);
    QWidget* description = model.getDescriptionLineIfMissingCreate(1, 64);
    QWidget* title = model.getTitleLineOfPageIfMissingCreate(9);
    // For a title line the parsed number is 1.
    struct Case {
        QWidget* w;
        int page;
        int number;
        uint8_t type;
    };
    for (const Case& c : {Case{field, 12, 3, ELEMENT_TEXTFIELD}, Case{description, 1, 64, ELEMENT_DESCRIPTION},
             Case{title, 9, 1, ELEMENT_TITLE}}) {
        EXPECT_EQ(model.getPageNumberOfCorvellumElement(c.w), c.page);
        EXPECT_EQ(model.getNumberOfCorvellumElement(c.w), c.number);
        EXPECT_EQ(model.getTypeOfCorvellumElement(c.w), c.type);
    }
    // A name with no digits after page and de makes the number parse fail; it returns -1 and shows
    // a single fatal box.
    QLineEdit stray;
    stray.setObjectName(QStringLiteral("pageXde"));
    EXPECT_EQ(model.getNumberOfCorvellumElement(&stray), -1);
    EXPECT_EQ(boxes.texts(), QStringList({"FATAL ERROR! getNumberOfCorvellumElement"}));
}

TEST_F(ElementModelTest, PartnersPairFieldsWithTheirLinesAndNeverReturnTheElementItself)
{
    QLineEdit* title = model.getTitleLineOfPageIfMissingCreate(4);
    // A title line pairs with text field 1 of its page, and these lookups create whatever partner
    // is missing.
    TTextFieldControl* field1 = model.getTextFieldByDescriptionOrTitleIfMissingCreate(title);
    ASSERT_NE(field1, nullptr);
    EXPECT_EQ(field1->objectName(), "page4rich1"); // a title line yields text field 1, created

    QLineEdit* de7 = model.getDescriptionLineIfMissingCreate(4, 7);
    TTextFieldControl* rich7 = model.getTextFieldByDescriptionOrTitleIfMissingCreate(de7);
    ASSERT_NE(rich7, nullptr);
    EXPECT_EQ(rich7->objectName(), "page4rich7");
    EXPECT_EQ(model.getDescriptionByTextFieldIfMissingCreate(rich7), de7);
    EXPECT_EQ(model.getDescriptionByTextFieldIfMissingCreate(field1)->objectName(), "page4de1");

    // Asking a field for a field, a description line for a description, or a title for its title
    // gives null rather than the element itself. A field's title is its page's title line.
    EXPECT_EQ(model.getTextFieldByDescriptionOrTitleIfMissingCreate(rich7), nullptr);
    EXPECT_EQ(model.getDescriptionByTextFieldIfMissingCreate(de7), nullptr);
    EXPECT_EQ(model.getTitleOfCorvellumElementIfMissingCreate(title), nullptr);
    EXPECT_EQ(model.getTitleOfCorvellumElementIfMissingCreate(rich7), title);
}

TEST_F(ElementModelTest, NextElementAfterATextFieldLooksOnlyAtTheNextNumber)
{
    showField(2, 1, false);
    showField(2, 2, true);
    showField(2, 3, false);
    TTextFieldControl* f1 = model.findTextField(2, 1);
    TTextFieldControl* f3 = model.findTextField(2, 3);
    EXPECT_EQ(model.getNextElementAfterTextField(f1), model.findDescriptionLine(2, 2));
    model.findDescriptionLine(2, 2)->hide();
    EXPECT_EQ(model.getNextElementAfterTextField(f1), model.findTextField(2, 2));
    EXPECT_EQ(model.getNextElementAfterTextField(f3), nullptr); // the last visible field

    // A hidden field 2 ends the walk even though field 3 is shown.
    model.findTextField(2, 2)->hide();
    EXPECT_EQ(model.getNextElementAfterTextField(f1), nullptr);
    // Unlike the walk, the search for the last visible field passes over the hidden field 2 and
    // finds field 3.
    EXPECT_EQ(model.getLastVisibleTextFieldOfPage(2), f3);

    for (TTextFieldControl* f : model.textFieldsOfPage(2))
        f->hide();
    EXPECT_EQ(model.getLastVisibleTextFieldOfPage(2), nullptr);
}

TEST_F(ElementModelTest, ReadingOrderSkipsHiddenElements)
{
    model.getTitleLineOfPageIfMissingCreate(5)->show();
    showField(5, 1, true);
    showField(5, 2, false);
    showField(5, 3, true);
    // Field 3 is hidden while its description stays shown, so page5de3 appears without page5rich3.
    model.findTextField(5, 3)->hide();
    showField(5, 4, true);
    QStringList names;
    for (QWidget* w : model.readingOrder(5))
        names << w->objectName();
    // Order is the title, then for each field its description line before the field.
    EXPECT_EQ(names,
        QStringList({"page5Title", "page5de1", "page5rich1", "page5rich2", "page5de3", "page5de4", "page5rich4"}));
}

TEST_F(ElementModelTest, FirstElementIsTheVisibleTitleElseTheFirstFieldElement)
{
    // The title line is made when missing instead of being assumed.
    QWidget* first = model.getFirstElementOfPage(6);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), "page6rich1"); // title and description line 1 exist but are hidden
    EXPECT_NE(model.findTitleLine(6), nullptr);
    model.findDescriptionLine(6, 1)->show();
    EXPECT_EQ(model.getFirstElementOfPage(6)->objectName(), "page6de1");
    model.findTitleLine(6)->show();
    EXPECT_EQ(model.getFirstElementOfPage(6)->objectName(), "page6Title");
}

TEST_F(ElementModelTest, HandlersWiredAtCreationSeeEventsOfEveryKind)
{
    QStringList seen;
    // Every handler appends its event, so the final list shows both the order and the kind of each
    // event.
    QObject::connect(&model, &TElementModel::change, [&](QWidget* w) { seen << "change " + w->objectName(); });
    answers.keyDown = [&](QWidget* w, QKeyEvent* e) {
        seen << "key " + w->objectName();
        return e->key() == Qt::Key_X; // consumed: the control never sees it
    };
    QObject::connect(&model, &TElementModel::lineDoubleClick, [&](QWidget* w) { seen << "dbl " + w->objectName(); });
    QObject::connect(&model, &TElementModel::fieldMouseUp,
        [&](QWidget* w, QMouseEvent*) { seen << "up " + w->objectName(); });

    QLineEdit* de = model.getDescriptionLineIfMissingCreate(1, 2);
    TTextFieldControl* rich = model.getTextFieldIfMissingCreate(1, 2);
    // Setting text from code already raises change once for each control.
    de->setText(QStringLiteral("a"));
    rich->setPlainText(QStringLiteral("b"));
    QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(de, &x);
    QKeyEvent y(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    QApplication::sendEvent(de, &y);
    pagestest::sendMouse(de, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(0, 0), Qt::LeftButton);
    pagestest::release(rich->viewport(), QPoint(1, 1));

    // X was consumed by the handler and Y reached the line, so only y was typed and only that key
    // raised a further change.
    EXPECT_EQ(de->text(), "ay");
    EXPECT_EQ(seen,
        QStringList({"change page1de2", "change page1rich2", "key page1de2", "key page1de2", "change page1de2",
            "dbl page1de2", "up page1rich2"}));
}

} // namespace
