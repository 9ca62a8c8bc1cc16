// The real main window on a data folder with an older database: the question before anything is
// touched, the conversion in the start stages, what the user is told, and a later start finishing it.
#include "common/LibraryDialogStandIns.h"
#include "common/OldDatabaseFixture.h"

#include "mainwindow/CVMainSRC.h"
#include "categories/CategoryStore.h"
#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "pages/TextFieldControl.h"
#include "platform/FileSystem.h"
#include "platform/MessageBoxes.h"
#include "platform/TabStrip.h"
#include "platform/RichEdit.h"
#include "shell/CategoryBar.h"

#include <QTimer>
#include <map>
#include <memory>

using platform::FileOp;
using platform::MessageAnswer;

namespace {

// The exact wording the first box must show. The tests compare boxes.texts() entry by entry, so
// the program's text and this constant must change together.
const QString kQuestion = QStringLiteral(
    "A database of an older Corvellum Version was found!\r\nDo you want to convert the database to the new Version?");
// This is the report after a complete conversion. The failure test checks that it is absent
// whenever a category could not be written.
const QString kSuccess
    = QStringLiteral("The conversion to the new database Corvellum was successfull!\r\nAll files of "
                     "the old database have been renamed with '-deprecated-'\r\nand can be deleted.");

// The fixture works on a data folder holding an old database. ScriptedMessageBoxes records every
// message text and returns the answers queued with answerNext. The terminate callback only counts
// its calls, so a window that asks to end the program can still be inspected afterwards.
struct ImportWindow : OldDatabaseFolder {
    platform::ScriptedMessageBoxes boxes;
    int terminations = 0;

    // The window through all start stages, the timers run by hand.
    std::unique_ptr<TForm1> start()
    {
        TStartOptions options;
        options.dataPath = data();
        // The window calls this where the program would end. A declined conversion therefore shows
        // up as terminations == 1 while the form object still exists.
        options.terminate = [this] { ++terminations; };
        auto form = std::make_unique<TForm1>(options);
        standInForLibraryDialogs(*form);
        // The start stages normally run from timers; here their handlers are called by hand, in
        // their order. The one-second stage runs only if the first stage left its timer active, so
        // a stage that stops the start also stops the rest.
        if (form->tmrAnwendungsStart()->isActive()) {
            form->tmrAnwendungsStartOnTimer();
            if (form->tmrAnwendungStartOneSecond()->isActive())
                form->tmrAnwendungStartOneSecondTimer();
        }
        return form;
    }
    // Leaves, and starts again with the faults gone, answering Yes.
    std::unique_ptr<TForm1> restartWithoutFaults(std::unique_ptr<TForm1> form)
    {
        // The first window leaves through its exit path before it is destroyed. The faults are
        // cleared only afterwards, so the second start is the first run without them.
        form->ExitCorvellum(true);
        form.reset();
        platform::clearFileFaults();
        // Clearing the boxes makes the second start's texts comparable on their own. One Yes is
        // queued for the conversion question.
        boxes.clear();
        boxes.answerNext(MessageAnswer::YES);
        return start();
    }
    // Maps each file of the folder to its bytes. Two equal snapshots mean no file was created,
    // removed, renamed or changed in between.
    std::map<QString, QByteArray> snapshot() const
    {
        std::map<QString, QByteArray> all;
        for (const QString& name : files())
            all[name] = read(name);
        return all;
    }
};

} // namespace

TEST_F(ImportWindow, DecliningTheQuestionChangesNothingAndEndsTheProgram)
{
    // Taken before the window exists, so even the first stage's reads and writes are covered.
    const auto before = snapshot();
    boxes.answerNext(MessageAnswer::NO);
    std::unique_ptr<TForm1> form = start();
    // Exactly two boxes appear, the question and the exit notice. No conversion report follows.
    EXPECT_EQ(boxes.texts(),
        (QStringList{kQuestion,
            QStringLiteral("Without conversion to the new database Corvellum "
                           "cannot be\r\nstarted! Corvellum will exit now!")}));
    EXPECT_TRUE(form->conversionDeclined());
    EXPECT_EQ(terminations, 1);
    // The start timer is stopped, so no later stage would run if the event loop turned.
    EXPECT_FALSE(form->tmrAnwendungsStart()->isActive());
    // The window is closed and destroyed before the second snapshot, so anything written on close
    // or destruction would also show as a difference.
    form->close();
    form.reset();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(ImportWindow, ConvertsAtStartShowsTheFirstCategoryAndASecondStartAsksNothing)
{
    QFile::remove(data() + "60 Site.QD5"); // its lost mark line is another test's
    boxes.answerNext(MessageAnswer::YES);
    std::unique_ptr<TForm1> form = start();
    EXPECT_EQ(boxes.texts(), (QStringList{kQuestion, kSuccess})) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(form->state()->firstStart()); // the old database's settings made User.xml

    // Column 1, button 1 shows the converted category: its tabs, and the old page 2 at the first tab.
    EXPECT_EQ(form->userData.userSelectedColumn, 1);
    EXPECT_EQ(form->actualCategory(), 1);
    EXPECT_EQ(form->categoryBar()->buttons[0]->caption(), QStringLiteral("K\u00e4se"));
    EXPECT_EQ(form->pages()->numberOfPages(), 6);
    EXPECT_EQ(form->pages()->AdvTabSet->tabCaption(3), "Tab 4");
    // The page behind the first tab is looked up from tabToPage rather than taken as page 1,
    // because the converted tab order need not match the page order.
    const int shownPage = form->pages()->tabToPage[0] + 1;
    TTextFieldControl* field = form->pages()->elements().findTextField(shownPage, 1);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->toPlainText().trimmed(), "S1-2-1");

    // Config.qd5 and the old category files are renamed with the "-deprecated-" prefix rather than
    // deleted. Because of this, the next start no longer finds an old database and does not ask
    // again.
    EXPECT_FALSE(QFile::exists(data() + "Config.qd5"));
    EXPECT_TRUE(QFile::exists(data() + "-deprecated-Config.qd5"));
    EXPECT_TRUE(QFile::exists(data() + "-deprecated-40 Site.QD5"));
    EXPECT_EQ(loadUser(data() + "User.xml", data()).userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    // After leaving, the saved User.xml records category 1 as column 1's last choice, so the
    // second start opens on the same category.
    form->ExitCorvellum(true);
    form.reset();
    EXPECT_EQ(loadUser(data() + "User.xml", data()).userColumn1.columnLastSelectedCategory, 1);

    boxes.clear();
    form = start();
    // No answer is queued and no box may appear. A second question would fail here rather than
    // block.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(form->pages()->elements().findTextField(form->pages()->tabToPage[0] + 1, 1)->toPlainText().trimmed(),
        "S1-2-1");
}

TEST_F(ImportWindow, AFailedConversionIsReportedNeverCalledSuccessfulAndFinishedAtTheNextStart)
{
    QFile::remove(data() + "60 Site.QD5");
    // A save that fails: the temporary file of category 20 cannot be created.
    platform::injectFileFault(FileOp::Create, QStringLiteral("01-20-Category.cvw"));
    // Both the creation and the write of category 20's file fail, so its save fails whichever of
    // the two it reaches.
    platform::injectFileFault(FileOp::Write, QStringLiteral("01-20-Category.cvw"));
    boxes.answerNext(MessageAnswer::YES);
    std::unique_ptr<TForm1> form = start();
    // Exactly two boxes appear, the question and one report. The report names each category left
    // unconverted together with the old file name it keeps.
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts()[0], kQuestion);
    const QString report = boxes.texts()[1];
    EXPECT_FALSE(boxes.texts().contains(kSuccess));
    EXPECT_TRUE(report.contains(QStringLiteral("Category 20: the file 01-20-Category.cvw could not be written; its old "
                                               "file keeps the name \"20 Site.QD5\".")))
        << report.toStdString();
    // Category 40 comes after the failed category 20 and is reported as not reached: the
    // conversion stops at the first failed save.
    EXPECT_TRUE(report.contains(QStringLiteral("Category 40: the conversion stopped before it; its old file keeps the "
                                               "name \"40 Site.QD5\".")));
    // The old files of 20, 21 and 40 are byte for byte as in the fixture, so the failure loses no
    // data and the next start can convert them.
    for (const char* name : {"20 Site.QD5", "21 Site.QD5", "40 Site.QD5"})
        EXPECT_EQ(read(QString::fromLatin1(name)), fixture(QString::fromLatin1(name))) << name;
    EXPECT_EQ(terminations, 0); // the converted categories are usable meanwhile
    // With the faults gone, the restart asks again and this time reports success. Category 20 is
    // complete with six pages, and its old file no longer has its old name.
    form = restartWithoutFaults(std::move(form));
    EXPECT_EQ(boxes.texts(), (QStringList{kQuestion, kSuccess})) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(category(QStringLiteral("01-20-Category.cvw")).pages.size(), 6u);
    EXPECT_FALSE(QFile::exists(data() + "20 Site.QD5"));
}

TEST_F(ImportWindow, UnreadableConfigStaysAndIsReportedAndExistingUserSettingsAreKept)
{
    // Removing every old category file leaves Config.qd5 as the only thing to convert.
    for (const char* name : {"01 Site.QD5", "03 site.qd5", "20 Site.QD5", "21 Site.QD5", "40 Site.QD5", "60 Site.QD5"})
        QFile::remove(data() + name);
    // A User.xml with word wrap off already exists. Neither the failed nor the later successful
    // settings conversion may replace this choice.
    TUser user = defaultUser(data());
    user.userWordWrap = false;
    ASSERT_EQ(saveUser(user, data() + "User.xml", true), RESULT_LOADSAVEOKAY);
    platform::injectFileFault(FileOp::Read, QStringLiteral("Config.qd5"));
    boxes.answerNext(MessageAnswer::YES);
    std::unique_ptr<TForm1> form = start();
    ASSERT_EQ(boxes.texts().size(), 2) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.texts()[1],
        QStringLiteral("The settings of the old database in \"Config.qd5\" were not converted.\r\n"
                       "The file could not be read.\r\nThe file keeps its name; Corvellum tries "
                       "again to convert it at its next start."));
    // The unreadable file is neither renamed nor changed, which is what lets the next start try it
    // again.
    EXPECT_EQ(read(QStringLiteral("Config.qd5")), fixture(QStringLiteral("Config.qd5")));
    EXPECT_FALSE(form->userData.userWordWrap);
    form = restartWithoutFaults(std::move(form));
    // On the restart only the question appears. Config.qd5 is then renamed, and the word-wrap
    // choice saved before still holds.
    EXPECT_EQ(boxes.texts(), QStringList{kQuestion});
    EXPECT_TRUE(QFile::exists(data() + "-deprecated-Config.qd5"));
    EXPECT_FALSE(loadUser(data() + "User.xml", data()).userWordWrap);
}

// Old category files without Config.qd5 and without User.xml: a first start around the conversion, which
// asks once and still converts although the first start made every category file.
TEST_F(ImportWindow, FirstStartWithOnlyOldCategoryFilesAsksOnceAndConverts)
{
    // Without Config.qd5 the folder has no old settings. The start is therefore a first start, and
    // it creates User.xml itself, as checked below.
    QFile::remove(data() + "Config.qd5");
    QFile::remove(data() + "60 Site.QD5");
    boxes.answerNext(MessageAnswer::YES);
    std::unique_ptr<TForm1> form = start();
    EXPECT_EQ(boxes.texts(), (QStringList{kQuestion, kSuccess})) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(form->state()->firstStart());
    EXPECT_EQ(form->categoryBar()->buttons[0]->caption(), "Tutorial"); // the default columns
    EXPECT_EQ(form->pages()->numberOfPages(), 6);
    // The old file "20 Site.QD5" was converted into column 2's file here, not column 1's as in the
    // other tests, because the first start laid out the default columns.
    EXPECT_EQ(category(QStringLiteral("02-20-Category.cvw")).pages.size(), 6u);
    EXPECT_TRUE(QFile::exists(data() + "-deprecated-03 site.qd5"));
    EXPECT_TRUE(QFile::exists(data() + "User.xml"));
}
