// The real program on a fresh copy of its folder: first start, a damaged User.xml, and what survives
// leaving and starting again.
#include "TypingSession.h"
#include "common/PdfReading.h"

#include "categories/CategoryFileWriter.h"
#include "mainwindow/WindowZoomRules.h"
#include "platform/FileSystem.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

struct MainWindowEndToEnd : e2e::TypingSession {
    // A first start, then a start that shows category 5, which the tutorial leaves empty; empty on failure.
    QString startOnEmptyCategory(e2e::ProgramCopy& copy, QProcess*& process) const
    {
        return startWithSettings(copy, process, [](TUser& user) { user.userColumn1.columnLastSelectedCategory = 5; });
    }
};

TEST_F(MainWindowEndToEnd, FirstStartCreatesTheDataFilesAndTheWindowStandsWhereUserXmlSays)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    ASSERT_FALSE(QFile::exists(folder + "User.xml"));
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());

    const TUser user = loadUser(folder + "User.xml", folder);
    ASSERT_EQ(user.userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(loadColumn(folder + QStringLiteral("Column%1.xml").arg(n)), defaultColumn(n)) << n;
    const TColumn first = loadColumn(folder + "Column1.xml");
    EXPECT_EQ(first.columnCategories[0], (TCategory{QStringLiteral("Tutorial"), CATEGORYRED}));
    int emptyFiles = 0;
    for (int c = 1; c <= 3; ++c) {
        for (int b = 1; b <= 20; ++b) {
            const QString name
                = QStringLiteral("%1-%2-Category.cvw").arg(c, 2, 10, QLatin1Char('0')).arg(b, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(QFile::exists(folder + name)) << name.toStdString();
            emptyFiles += bytesOf(folder + name) == newEmptyCategoryFile();
        }
    }
    EXPECT_EQ(emptyFiles, 60 - 4) << "the four tutorial categories replace empty ones";
    EXPECT_NE(bytesOf(folder + "01-01-Category.cvw"), newEmptyCategoryFile());
    EXPECT_NE(bytesOf(folder + "01-20-Category.cvw"), newEmptyCategoryFile());
    EXPECT_FALSE(QDir(folder + "Tutorial").exists());
    // The example appointment that tells a new user to make a backup.
    EXPECT_TRUE(e2e::waitForFileText(folder + "ReminderData.xml", "Make Backup! (With F9).")) << "no ReminderData.xml";

    // Without a window manager the window's inside stands where its frame would.
    const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    const std::optional<QString> screen = xdotool({QStringLiteral("getdisplaygeometry")});
    ASSERT_TRUE(geometry && screen);
    const QRegularExpressionMatch at
        = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
            QRegularExpression::DotMatchesEverythingOption)
              .match(*geometry);
    const QStringList screenSize = screen->trimmed().split(u' ');
    ASSERT_TRUE(at.hasMatch()) << geometry->toStdString();
    ASSERT_EQ(screenSize.size(), 2);
    EXPECT_EQ(at.captured(1).toInt(), user.userFormPositionLeft);
    EXPECT_EQ(at.captured(2).toInt(), user.userFormPositionTop);
    // Nine tenths of the screen each way, stored as such whatever the pixels round to.
    EXPECT_EQ(user.userZoomWindowHorizontal, 9000);
    EXPECT_EQ(user.userZoomWindowVertical, 9000);
    EXPECT_EQ(at.captured(3).toInt(), windowLengthOfZoom(screenSize[0].toInt(), user.userZoomWindowHorizontal));
    EXPECT_EQ(at.captured(4).toInt(), windowLengthOfZoom(screenSize[1].toInt(), user.userZoomWindowVertical));
    EXPECT_EQ(QPoint(user.userFormPositionLeft, user.userFormPositionTop), QPoint(20, 20));

    EXPECT_EQ(copy.close(cv, window), 0);
    EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(u' ').toStdString();
    EXPECT_EQ(loadUser(folder + "User.xml", folder).userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

TEST_F(MainWindowEndToEnd, DamagedUserXmlAsksForRepairAndWritesNothingWhenDeclined)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    const QByteArray damaged = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<CorvellumUser>\r\n<Layout>\r\n";
    QFile file(folder + "User.xml");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);

    const QString record = copy.runtimeDir() + QStringLiteral("/boxes.txt");
    ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("OK,OK,No,No"));
    EXPECT_EQ(copy.runToEnd({}), 0);

    const QString boxes = QString::fromUtf8(bytesOf(record));
    EXPECT_TRUE(boxes.startsWith(QStringLiteral("OK\tLoad Error! File damaged:\\n") + folder + "User.xml"))
        << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("No\tDo you want to repair the file \"User.xml\" automatically?")));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), before);
    EXPECT_EQ(bytesOf(folder + "User.xml"), damaged);
}

TEST_F(MainWindowEndToEnd, TypedTextKeepsItsFormatAcrossARestart)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    // A category without tutorial content, so that the first field is empty.
    QProcess* cv = nullptr;
    QString window = startOnEmptyCategory(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"p", "l", "a", "i", "n", "space", "ctrl+b", "b", "o", "l", "d"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    const QByteArray saved = bytesOf(folder + "01-05-Category.cvw");
    EXPECT_TRUE(saved.contains("plain ")) << saved.constData();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\\\b[ \\\\]")).match(QString::fromLatin1(saved)).hasMatch())
        << "no bold run in " << saved.constData();

    // Started again, the field holds the text: more typed at its end is saved behind it, still bold.
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+End", "e", "r"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    const QByteArray again = bytesOf(folder + "01-05-Category.cvw");
    EXPECT_TRUE(again.contains("plain ")) << again.constData();
    EXPECT_TRUE(again.contains("bolder")) << again.constData();
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

TEST_F(MainWindowEndToEnd, ColumnChosenWithCtrl2IsShownAfterARestart)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    QProcess* cv = nullptr;
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+2"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    EXPECT_EQ(loadUser(folder + "User.xml", folder).userSelectedColumn, 2);

    // The restarted window shows column 2: what is typed lands in its first category, and leaving
    // keeps column 2 as the shown one.
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"c", "o", "l", "2"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    const TUser user = loadUser(folder + "User.xml", folder);
    EXPECT_EQ(user.userSelectedColumn, 2);
    EXPECT_EQ(user.userColumn2.columnLastSelectedCategory, 1);
    EXPECT_TRUE(bytesOf(folder + "02-01-Category.cvw").contains("col2"));
    EXPECT_EQ(bytesOf(folder + "01-01-Category.cvw").contains("col2"), false);
}

// A category that cannot be saved stays on screen: leaving asks once more, and No keeps the program.
TEST_F(MainWindowEndToEnd, UnsaveableCategoryKeepsTheProgramAndTheTextWhenLeaving)
{
    struct Case {
        const char* what;
        QString faults;
        QString answers; // of the first close
        QString told;    // the message that says why
    };
    const Case cases[] = {
        // The full disk passes after one failure, so that the second close saves what stayed on screen.
        {"full disk", QStringLiteral("Write:01-05-Category.cvw_*:1"), QStringLiteral("No,No"),
            QStringLiteral("No\tCould not save the file ")},
        // The data folder only (%1): the notes of the locks lie elsewhere.
        {"read-only folder", QStringLiteral("Create:%1*.tmp"), QStringLiteral("OK,No,No,Yes"),
            QStringLiteral("OK\tError: Corvellum could not create any files!")},
    };
    for (const Case& k : cases) {
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        const QString folder = copy.folder() + u'/';
        QProcess* cv = nullptr;
        QString window = startAndWait(copy, cv);
        ASSERT_FALSE(window.isEmpty()) << k.what;
        ASSERT_EQ(copy.close(cv, window), 0) << k.what;
        TUser user = loadUser(folder + "User.xml", folder);
        user.userColumn1.columnLastSelectedCategory = 5;
        ASSERT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);
        const QByteArray before = bytesOf(folder + "01-05-Category.cvw");

        const QString record = copy.runtimeDir() + QStringLiteral("/boxes.txt");
        ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
        ScopedEnvironment answers("CV_MESSAGE_ANSWERS", k.answers);
        ScopedEnvironment faults("CV_FILE_FAULTS", k.faults.contains(u"%1") ? k.faults.arg(folder) : k.faults);
        window = startAndWait(copy, cv);
        ASSERT_FALSE(window.isEmpty()) << k.what;
        ASSERT_TRUE(type(window, {"k", "e", "p", "t"})) << k.what;
        ASSERT_TRUE(display->requestClose(window));
        const QString leaveQuestion = QStringLiteral("No\tThe category \"");
        e2e::waitForFileText(record, leaveQuestion.toUtf8());
        const QString boxes = QString::fromUtf8(bytesOf(record));
        EXPECT_TRUE(boxes.contains(leaveQuestion)) << k.what << boxes.toStdString();
        EXPECT_TRUE(boxes.contains(k.told)) << k.what << boxes.toStdString();
        EXPECT_FALSE(boxes.contains(u"undiscovered bug")) << k.what << boxes.toStdString();
        // Still there after the answers: it opens its main menu at a click that came after them.
        EXPECT_TRUE(opensItsMainMenu(cv, window)) << k.what;
        EXPECT_EQ(cv->state(), QProcess::Running) << k.what;
        EXPECT_TRUE(display->isMapped(window)) << k.what;
        EXPECT_EQ(bytesOf(folder + "01-05-Category.cvw"), before) << k.what;

        ASSERT_EQ(copy.close(cv, window), 0) << k.what;
        const QByteArray after = bytesOf(folder + "01-05-Category.cvw");
        if (k.faults.endsWith(u":1")) {
            EXPECT_TRUE(after.contains("kept")) << k.what << after.constData();
        } else {
            // Left without saving on the second Yes: the file is as it was and no longer locked.
            EXPECT_EQ(after, before) << k.what;
            EXPECT_FALSE(platform::isReadOnly(folder + "01-05-Category.cvw")) << k.what;
        }
        EXPECT_TRUE(leftovers(folder).isEmpty()) << k.what << leftovers(folder).join(u' ').toStdString();
    }
}

// Something other than a file under a data file's name: refused at once, named, and left as it is.
TEST_F(MainWindowEndToEnd, AFolderInPlaceOfADataFileIsNamedAndLeftAlone)
{
    for (const char* name : {"User.xml", "ReminderData.xml", "01-01-Category.cvw"}) {
        e2e::ProgramCopy copy(*display);
        ASSERT_TRUE(copy.valid());
        const QString folder = copy.folder() + u'/';
        if (QLatin1StringView(name) != QLatin1StringView("User.xml")) {
            QProcess* cv = nullptr;
            const QString window = startAndWait(copy, cv);
            ASSERT_FALSE(window.isEmpty()) << name;
            ASSERT_EQ(copy.close(cv, window), 0) << name;
            ASSERT_TRUE(QFile::remove(folder + name)) << name;
        }
        ASSERT_TRUE(QDir().mkdir(folder + name)) << name;
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);

        const QString record = copy.runtimeDir() + QStringLiteral("/boxes.txt");
        ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
        EXPECT_EQ(copy.runToEnd({}), 0) << name;
        const QString boxes = QString::fromUtf8(bytesOf(record));
        EXPECT_TRUE(
            boxes.startsWith(QStringLiteral("OK\tLoad Error! ") + folder + name + QStringLiteral(" is not a file")))
            << name << boxes.toStdString();
        EXPECT_TRUE(QFileInfo(folder + name).isDir()) << name;
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name), before) << name;
    }
}

} // namespace

// F6 previews the shown category and F6 in the preview prints it; the field's popup menu previews and
// prints that field alone. The printer writes the PDF file that CV_PRINT_PDF names.
TEST_F(MainWindowEndToEnd, F6AndTheFieldMenuPreviewAndPrintIntoThePdf)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    const QString folder = copy.folder() + u'/';
    const QString pdf = copy.runtimeDir() + "/printed.pdf";
    ScopedEnvironment printTo("CV_PRINT_PDF", pdf);
    QProcess* cv = nullptr;
    const QString window = startOnEmptyCategory(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"p", "r", "i", "n", "t", "e", "d", "space", "t", "e", "x", "t", "F6"}));
    QString preview = display->waitForWindow(cv->processId(), "Corvellum print preview");
    ASSERT_FALSE(preview.isEmpty());
    ASSERT_TRUE(display->waitForMapped(preview, true));
    ASSERT_TRUE(type(preview, {"F6"}));
    ASSERT_TRUE(display->waitForMapped(preview, false));
    const QString category = pdfText(pdf).simplified();
    EXPECT_TRUE(category.contains("[Category 5]")) << category.toStdString();
    EXPECT_TRUE(category.contains("printed text")) << category.toStdString();

    // The field's menu from the keyboard: Up from its top reaches its last entry (Play All), then the field's preview.
    QFile::remove(pdf);
    ASSERT_TRUE(type(window, {"Menu"}));
    ASSERT_FALSE(display->waitForPopup(cv->processId(), window).isEmpty()) << "no field menu";
    ASSERT_TRUE(xdotool({"key", "Up", "Up", "Return"}));
    preview = display->waitForWindow(cv->processId(), "Corvellum print preview");
    ASSERT_FALSE(preview.isEmpty());
    ASSERT_TRUE(display->waitForMapped(preview, true));
    ASSERT_TRUE(type(preview, {"F6"}));
    ASSERT_TRUE(display->waitForMapped(preview, false));
    const QString field = pdfText(pdf).simplified();
    EXPECT_TRUE(field.contains("printed text")) << field.toStdString();
    EXPECT_FALSE(field.contains("[Category 5]")) << field.toStdString();
    EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(u' ').toStdString();
    ASSERT_EQ(copy.close(cv, window), 0);
}
