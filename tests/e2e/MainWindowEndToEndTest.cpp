// The real program on a fresh copy of its folder: first start, a damaged User.xml, and what survives
// leaving and starting again.
#include "ProgramCopy.h"

#include "categories/CategoryFileWriter.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");

using e2e::bytesOf;
using e2e::ScopedEnvironment;

struct MainWindowEndToEnd : e2e::PrivateDisplayTest {
    std::optional<QString> xdotool(const QStringList& arguments) const
    {
        return e2e::runTool(QStringLiteral("xdotool"), arguments, display->name());
    }
    // Gives the window the keyboard (there is no window manager to do it) and types the keys.
    bool type(const QString& window, const QStringList& keys) const
    {
        if (!xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}))
            return false;
        QThread::msleep(300);
        return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} + keys)
            .has_value();
    }
    // Starts the copy, waits until the start has finished (the one-second stage) and returns the window.
    QString startAndWait(e2e::ProgramCopy& copy, QProcess*& process) const
    {
        process = copy.start();
        const QString window = copy.waitForMainWindow(process, kTitle);
        if (!window.isEmpty())
            display->waitForMapped(window, true);
        if (!copy.waitForStarted())
            return QString();
        return window;
    }
    static QStringList leftovers(const QString& folder)
    {
        return QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files);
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
            const QString name = QStringLiteral("%1-%2-Category.cvw").arg(c, 2, 10, QLatin1Char('0')).arg(b, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(QFile::exists(folder + name)) << name.toStdString();
            emptyFiles += bytesOf(folder + name) == newEmptyCategoryFile();
        }
    }
    EXPECT_EQ(emptyFiles, 60 - 3) << "the three tutorial categories replace empty ones";
    EXPECT_NE(bytesOf(folder + "01-01-Category.cvw"), newEmptyCategoryFile());
    EXPECT_FALSE(QDir(folder + "Tutorial").exists());

    // Without a window manager the window's inside stands where its frame would.
    const std::optional<QString> geometry = xdotool({QStringLiteral("getwindowgeometry"), window});
    const std::optional<QString> screen = xdotool({QStringLiteral("getdisplaygeometry")});
    ASSERT_TRUE(geometry && screen);
    const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("Position: (\\d+),(\\d+).*Geometry: (\\d+)x(\\d+)"),
        QRegularExpression::DotMatchesEverythingOption).match(*geometry);
    const QStringList screenSize = screen->trimmed().split(u' ');
    ASSERT_TRUE(at.hasMatch()) << geometry->toStdString();
    ASSERT_EQ(screenSize.size(), 2);
    EXPECT_EQ(at.captured(1).toInt(), user.userFormPositionLeft);
    EXPECT_EQ(at.captured(2).toInt(), user.userFormPositionTop);
    EXPECT_EQ(at.captured(3).toInt() * 10000 / screenSize[0].toInt(), user.userZoomWindowHorizontal);
    EXPECT_EQ(at.captured(4).toInt() * 10000 / screenSize[1].toInt(), user.userZoomWindowVertical);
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
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(copy.close(cv, window), 0);
    TUser user = loadUser(folder + "User.xml", folder);
    user.userColumn1.columnLastSelectedCategory = 5;
    ASSERT_EQ(saveUser(user, folder + "User.xml", true), RESULT_LOADSAVEOKAY);

    window = startAndWait(copy, cv);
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
    QThread::msleep(300);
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

} // namespace
