// Switching categories with the keys reuses the pages' controls: what a switch shows must be what a fresh
// start on that category shows, and nothing of the category before may remain, shown or hidden.
#include "MainWindowFixture.h"

#include "categories/CategoryFileFixtures.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategoryStore.h"
#include "categories/ElementColors.h"
#include "shared/PageDesigns.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shell/CategoryBar.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <map>

namespace {

// Wraps body in an RTF header with two fonts, f0 Arial and f1 Times New Roman, and a colour table
// in which \cf1 is 200,0,0 and \cf2 is 0,0,160. It then closes the outer group with '}' and splits
// the result into category lines.
QStringList rtf(const char* body)
{
    return categoryRtfLines(QByteArray(R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
                                       R"({\colortbl;\red200\green0\blue0;\red0\green0\blue160;})")
        + body + '}');
}

// A field holding a picture, as the rich-text control writes it.
QStringList pictureRtf()
{
    // The image is a 40x24 fill with a 20x12 rectangle of another colour inside it, so a picture
    // lost or altered on a switch changes both the streamed RTF and the grabbed page.
    QImage image(40, 24, QImage::Format_RGB32);
    image.fill(QColor(30, 140, 60));
    // The temporary QPainter ends at the end of the statement, so the painting is finished before
    // the image is inserted.
    QPainter(&image).fillRect(10, 6, 20, 12, Qt::yellow);
    platform::RichEdit edit;
    edit.insertPlainText(QStringLiteral("Map: "));
    edit.insertPicture(image);
    return categoryRtfLines(edit.streamOut());
}

TCategoryPage page(const QString& tab, uint8_t design, const QString& title)
{
    TCategoryPage p;
    p.tabName = tab;
    p.designCode = design;
    p.titleText = title;
    return p;
}

// Many pages and fields: formats, colours, a picture, a freeform page, a page of nine fields.
TCategoryContent richCategory()
{
    TCategoryContent c;
    // Every field and title gets its own colours, so a colour carried over from another field or
    // category shows up as a difference in the description.
    TCategoryPage plans = page(QStringLiteral("Plans"), FOUR_FIELDS_SQUARES, QStringLiteral("Plans for May"));
    plans.titleFontColor = 0x00800000;
    plans.titleColor = 0x00E0FFFF;
    plans.fields.push_back(textField(QStringLiteral("Monday"), 0x00F0FBFF,
        rtf(R"(\qc\f1\fs36\b\cf1 Centred red\b0\par\ql\f0\fs20\i\cf2 blue italic\i0\par)")));
    plans.fields.back().descriptionColor = 0x0000FFFF;
    plans.fields.back().descriptionFontColor = 0x00FF0000;
    plans.fields.push_back(textField(QStringLiteral("Picture"), 0x00FFFFFF, pictureRtf()));
    // A field with no description text and the description hidden, followed by a field with no RTF
    // lines at all.
    plans.fields.push_back(textField(QString(), 0x00C0FFC0, rtf(R"(\f0\fs24\ul underlined\ulnone  words\par)")));
    plans.fields.back().descriptionVisible = false;
    plans.fields.push_back(textField(QStringLiteral("Empty"), 0x00FFFFFF, {}));
    c.pages.push_back(plans);

    TCategoryPage sketch = page(QStringLiteral("Sketch"), FREEFORM, QStringLiteral("Loose notes"));
    // Three different positions for the freeform fields, so a field left at the place of another
    // shows up in the description's geometry.
    const TBounds spots[] = {{200, 300, 4000, 3000}, {5000, 1000, 4500, 6000}, {300, 6000, 3000, 3500}};
    for (int k = 0; k < 3; ++k) {
        // The backgrounds are 0x00FFF0E0, 0x00FFF0E1 and 0x00FFF0E2, one per spot. Only the second
        // spot (k == 1) holds struck-out and superscript text.
        sketch.fields.push_back(textField(QStringLiteral("Spot %1").arg(k + 1), 0x00FFF0E0 + uint32_t(k),
            rtf(k == 1 ? R"(\f1\fs28\strike gone\strike0  and \super up\nosupersub\par)" : R"(\f0\fs20 spot\par)")));
        sketch.fields.back().position = spots[k];
    }
    c.pages.push_back(sketch);

    TCategoryPage nine = page(QStringLiteral("Nine"), NINE_FIELDS_THREE_COLUMNS, QStringLiteral("Nine"));
    // The nine backgrounds run from 0x00FFFFFE (k = 1) down to 0x00FFFFF6 (k = 9), all different.
    for (int k = 1; k <= 9; ++k)
        nine.fields.push_back(
            textField(QStringLiteral("N%1").arg(k), 0x00FFFFFF - uint32_t(k), rtf(R"(\f0\fs20 n\par)")));
    c.pages.push_back(nine);

    TCategoryPage week = page(QStringLiteral("Week"), SEVEN_FIELDS_WEEK, QString());
    week.titleVisible = false;
    for (int k = 1; k <= 7; ++k)
        week.fields.push_back(textField(QStringLiteral("Day %1").arg(k), 0x00FFFFFF, rtf(R"(\f0\fs20 day\par)")));
    c.pages.push_back(week);
    return c;
}

// Fewer pages, fewer fields, other designs, and empty fields where the rich one has text.
TCategoryContent poorCategory()
{
    // Two pages against the rich category's four, with fewer fields. Switching from rich to poor
    // therefore leaves controls that the poor category does not use.
    TCategoryContent c;
    TCategoryPage only = page(QStringLiteral("Only"), ONE_FIELD, QString());
    only.fields.push_back(textField(QString(), 0x00FFFFFF, {}));
    c.pages.push_back(only);
    TCategoryPage two = page(QStringLiteral("Two"), TWO_FIELDS_VERTICAL, QString());
    two.titleVisible = false;
    two.fields.push_back(textField(QStringLiteral("short"), 0x00FFFFFF, rtf(R"(\f0\fs20 short\par)")));
    two.fields.push_back(textField(QString(), 0x00FFFFFF, {}));
    two.fields.back().descriptionVisible = false;
    c.pages.push_back(two);
    return c;
}

// Every tab as shown: its caption and picture, each control of its page by name with what it shows, and the
// notebook's picture.
struct ShownCategory {
    // A std::map keeps the keys sorted, so both sides are walked in the same order.
    std::map<QString, QString> controls; // "tab/name" -> what the control holds
    // Two pictures per tab, the notebook page and then the tab strip. expectSameAsFresh reads the
    // tab number as i / 2 and the kind as i % 2.
    std::vector<QImage> pictures;
    QStringList tabs;
};

QString describe(QWidget* w)
{
    // Visibility is taken relative to the parent, so the answer does not depend on whether the
    // page itself is the one on top.
    const bool visible = w->isVisibleTo(w->parentWidget());
    QString d = QStringLiteral("%1 visible=%2 font=%3")
                    .arg(QLatin1String(w->metaObject()->className()))
                    .arg(visible)
                    .arg(w->font().toString());
    if (visible) // where a hidden control stands is not seen
        d += QStringLiteral(" at %1,%2 %3x%4").arg(w->x()).arg(w->y()).arg(w->width()).arg(w->height());
    if (auto* line = qobject_cast<QLineEdit*>(w))
        d += QStringLiteral(" text=%1 colour=%2 fontColour=%3")
                 .arg(line->text())
                 .arg(elementBackgroundValue(line), 0, 16)
                 .arg(elementFontValue(line), 0, 16);
    // Colour, zoom, caret, typing attributes, alignment, undo state and the whole streamed RTF are
    // recorded, so any of these carried over from the category before makes the descriptions
    // differ.
    if (auto* rich = qobject_cast<TTextFieldControl*>(w)) {
        const platform::TTextAttributes typing = rich->selAttributes();
        d += QStringLiteral(" colour=%1 zoom=%2 caret=%3+%4 typing=%5/%6/%7/%8 align=%9 undo=%10 rtf=%11")
                 .arg(elementBackgroundValue(rich), 0, 16)
                 .arg(rich->zoom())
                 .arg(rich->selStart())
                 .arg(rich->selLength())
                 .arg(typing.name)
                 .arg(typing.size)
                 .arg(typing.color.name())
                 .arg(typing.bold)
                 .arg(int(rich->paraAttributes().alignment))
                 .arg(rich->canUndo())
                 .arg(QString::fromLatin1(rich->streamOut()));
    }
    return d;
}

ShownCategory shownCategory(TForm1& form)
{
    ShownCategory shown;
    TPagesAndTabs& pages = *form.pages();
    for (int tab = 0; tab < pages.numberOfPages(); ++tab) {
        // Each tab is selected and the events are processed, so its page is laid out and painted
        // before it is read and grabbed.
        pages.selectTab(tab);
        QApplication::processEvents();
        shown.tabs << pages.AdvTabSet->tabCaption(tab);
        QWidget* page = pages.ntbNotebook->currentWidget();
        // Only the page's direct children that have an object name are recorded; the name is what
        // matches a control across the two windows.
        for (QWidget* w : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!w->objectName().isEmpty())
                shown.controls[QStringLiteral("%1/%2").arg(tab).arg(w->objectName())] = describe(w);
        shown.pictures.push_back(pages.ntbNotebook->grab().toImage());
        shown.pictures.push_back(pages.AdvTabSet->grab().toImage());
    }
    // Tab 0 is selected again afterwards, so reading a window leaves it on the same tab in both
    // runs.
    pages.selectTab(0);
    QApplication::processEvents();
    return shown;
}

// A control that only the switched window has (the category before made it) must hold nothing.
void expectLeftOverIsEmpty(QWidget* w, const QString& name)
{
    // A left-over control must be hidden and hold the defaults: empty text, background 0x00FFFFFF,
    // font colour 0 and no embedded objects.
    EXPECT_FALSE(w->isVisibleTo(w->parentWidget())) << name.toStdString();
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        EXPECT_TRUE(line->text().isEmpty()) << name.toStdString();
        EXPECT_EQ(elementBackgroundValue(line), 0x00FFFFFFu) << name.toStdString();
        EXPECT_EQ(elementFontValue(line), 0u) << name.toStdString();
    }
    if (auto* rich = qobject_cast<TTextFieldControl*>(w)) {
        EXPECT_TRUE(rich->toPlainText().isEmpty()) << name.toStdString();
        EXPECT_FALSE(rich->areThereObjects()) << name.toStdString();
        EXPECT_EQ(elementBackgroundValue(rich), 0x00FFFFFFu) << name.toStdString();
    }
}

struct CategorySwitch : MainWindowTest {
    // The flash time is saved when the fixture is built and restored in TearDown.
    int flashTime = QApplication::cursorFlashTime();

    void SetUp() override
    {
        MainWindowTest::SetUp();
        QApplication::setCursorFlashTime(0); // a steady caret, so pictures compare
        // The window is started once and left, so the data files exist before each test overwrites
        // single category files.
        auto first = start();                // writes the data files
        leave(*first);
    }
    void TearDown() override
    {
        QApplication::setCursorFlashTime(flashTime);
        MainWindowTest::TearDown();
    }

    void writeCategory(int button, const TCategoryContent& content)
    {
        // The button number is padded to two digits, so button 2 gives "01-02-Category.cvw".
        QFile file(path(QStringLiteral("01-%1-Category.cvw").arg(button, 2, 10, QLatin1Char('0'))));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(writeCategoryFile(content));
    }
    std::unique_ptr<TForm1> shownWindow()
    {
        auto form = start();
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
        return form;
    }
    static void key(TForm1& form, int key)
    {
        // The key goes to the focused widget, or to the form when nothing has focus. With Alt,
        // Down moves to the next category and Up to the one before, as the tests' assertions show.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
        sendKey(target, Qt::AltModifier | Qt::Key(key));
        QApplication::processEvents();
    }
    // What a fresh start shows when the category is the first one.
    ShownCategory freshlyStarted(const TCategoryContent& content, TCategoryContent& saved)
    {
        // The content is written as category 1, so a fresh start shows it. saved takes what the
        // store would write for it.
        writeCategory(1, content);
        auto form = shownWindow();
        EXPECT_EQ(form->categoryBar()->actualCategory, 1);
        ShownCategory shown = shownCategory(*form);
        saved = form->store()->shownCategory();
        leave(*form);
        return shown;
    }
};

void expectSameAsFresh(TForm1& switched, const ShownCategory& fresh, const TCategoryContent& freshSaved,
    const char* what)
{
    const ShownCategory shown = shownCategory(switched);
    EXPECT_EQ(shown.tabs, fresh.tabs) << what;
    // A control found in both windows must be described the same way. A control found only in the
    // switched window is a leftover and must be empty.
    for (const auto& [name, description] : shown.controls) {
        const auto it = fresh.controls.find(name);
        if (it != fresh.controls.end()) {
            EXPECT_EQ(description.toStdString(), it->second.toStdString()) << what << " " << name.toStdString();
            continue;
        }
        const int tab = name.section(u'/', 0, 0).toInt();
        // The tab number is the first part of the key, and tabToPage maps it to the notebook page
        // that holds the control.
        QWidget* page = switched.pages()->ntbNotebook->widget(switched.pages()->tabToPage[size_t(tab)]);
        expectLeftOverIsEmpty(page->findChild<QWidget*>(name.section(u'/', 1)), name);
    }
    // Every control of the fresh start must also exist after the switch.
    for (const auto& [name, description] : fresh.controls)
        EXPECT_TRUE(shown.controls.count(name)) << what << " lacks " << name.toStdString();
    ASSERT_EQ(shown.pictures.size(), fresh.pictures.size()) << what;
    for (size_t i = 0; i < shown.pictures.size(); ++i)
        EXPECT_TRUE(shown.pictures[i] == fresh.pictures[i]) << what << " tab " << i / 2 << (i % 2 ? " strip" : " page");
    TCategoryContent saved = switched.store()->shownCategory();
    // The name is copied over so that only the content is compared; the byte output of
    // writeCategoryFile is what a save would write.
    saved.name = freshSaved.name;
    EXPECT_EQ(writeCategoryFile(saved), writeCategoryFile(freshSaved)) << what << ": a save would write another file";
}

TEST_F(CategorySwitch, SwitchingBackAndForthShowsWhatAFreshStartShows)
{
    TCategoryContent richSaved, poorSaved;
    const ShownCategory freshPoor = freshlyStarted(poorCategory(), poorSaved);
    const ShownCategory freshRich = freshlyStarted(richCategory(), richSaved);
    ASSERT_EQ(freshRich.tabs, (QStringList{"Plans", "Sketch", "Nine", "Week"}));

    writeCategory(1, richCategory());
    writeCategory(2, poorCategory());
    auto form = shownWindow();
    ASSERT_EQ(form->categoryBar()->actualCategory, 1);
    // Every page of the rich category is shown once, so its fields are read before it is left.
    static_cast<void>(shownCategory(*form));
    // Two rounds, so that switching from controls already reused once is checked as well.
    for (int round = 0; round < 2; ++round) {
        key(*form, Qt::Key_Down);
        ASSERT_EQ(form->categoryBar()->actualCategory, 2);
        expectSameAsFresh(*form, freshPoor, poorSaved, "the poor category after the rich one");
        key(*form, Qt::Key_Up);
        ASSERT_EQ(form->categoryBar()->actualCategory, 1);
        expectSameAsFresh(*form, freshRich, richSaved, "the rich category after the poor one");
    }
    EXPECT_FALSE(form->store()->categoryChanged) << "a switch is no edit";
    // A plain switch must show no message boxes at all.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    leave(*form);
}

TEST_F(CategorySwitch, TheWindowOnScreenIsWhatAFullRepaintDraws)
{
    writeCategory(1, richCategory());
    writeCategory(2, poorCategory());
    auto form = shownWindow();
    QScreen* screen = form->screen();
    for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Down}) {
        CategorySwitch::key(*form, key);
        QApplication::processEvents();
        // The window is grabbed once as left by the switch and once after a forced full repaint.
        // Any difference means the switch left stale pixels on screen.
        const QImage onScreen = screen->grabWindow(form->winId()).toImage();
        form->repaint();
        QApplication::processEvents();
        const QImage repainted = screen->grabWindow(form->winId()).toImage();
        ASSERT_FALSE(onScreen.isNull());
        EXPECT_TRUE(onScreen == repainted) << "after switching to category " << form->categoryBar()->actualCategory;
        // No widget may be left with updates disabled after a switch, since it would stop being
        // drawn.
        for (const QWidget* w : form->findChildren<QWidget*>())
            EXPECT_TRUE(w->updatesEnabled()) << w->objectName().toStdString() << " is no longer drawn";
    }
    leave(*form);
}

} // namespace
