// Links in notes in the real program: a jump link double-clicked shows its category and page, and
// nothing typed into a note starts a program (the launches are recorded, never made).
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "shared/DesignGeometry.h"
#include "pages/DesignTables.h"
#include "shared/LoadSaveUser.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start

struct TextToolsEndToEnd : e2e::FirstStartedSession {
    TextToolsEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
    }

    // Starts the program; the point of the screen where the first field's text begins.
    QPoint startAtFirstField()
    {
        window = startAndWait(*copy, cv);
        if (window.isEmpty())
            return {};
        const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
        if (!placed)
            return {};
        const uint8_t code = getCategoryDesignPages(EMPTY_CATEGORY_DESIGN)[0];
        for (const TFieldPlacement& p : fixedPageDesignLayout(placed->layout.grid, code).fields)
            if (p.field == 1)
                return placed->notebookOnScreen + QPoint(p.fieldBounds.left + 12, p.fieldBounds.top + 10);
        return {};
    }
    // From elsewhere, so that the synchronous move always sees the pointer move.
    bool doubleClick(QPoint at) const
    {
        return mouse({QStringLiteral("mousemove 0 0"), moveTo(at), QStringLiteral("click --repeat 2 --delay 80 1")});
    }
};

TEST_F(TextToolsEndToEnd, JumpLinkDoubleClickedShowsCategoryTwoPageOne)
{
    const QPoint link = startAtFirstField();
    ASSERT_FALSE(link.isNull());
    ASSERT_TRUE(type(window, {"parenleft", "2", "slash", "1", "parenright"}));
    ASSERT_TRUE(doubleClick(link));
    ASSERT_EQ(copy->close(cv, window), 0);

    const TUser user = loadUser(folder + "User.xml", folder);
    EXPECT_EQ(user.userSelectedColumn, 1);
    EXPECT_EQ(user.userColumn1.columnLastSelectedCategory, 2);
    EXPECT_EQ(user.userColumn1.columnLastSelectedPage, 1);
    // The category left behind was saved with its link.
    EXPECT_TRUE(bytesOf(folder + "01-05-Category.cvw").contains("(2/1)"));
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

TEST_F(TextToolsEndToEnd, WordsScriptsAndPathsInANoteStartNothing)
{
    const QString record = copy->runtimeDir() + "/launches.txt";
    ScopedEnvironment recorded("CV_SHELL_RECORD", record);
    const QString boxes = copy->runtimeDir() + "/boxes.txt";
    ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", boxes);
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("OK,OK,OK"));
    const QString script = folder + "tool.sh";
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\ntouch ran\n");
    }
    QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner | QFile::ExeUser);

    const QPoint word = startAtFirstField();
    ASSERT_FALSE(word.isNull());
    for (const QString& text : {QStringLiteral("ftp"), QStringLiteral("www"), script, QStringLiteral("#!/bin/sh")}) {
        ASSERT_TRUE(type(window, {"ctrl+a", "Delete"}));
        ASSERT_TRUE(xdotool({"type", "--delay", "30", text}));
        ASSERT_TRUE(doubleClick(word));
    }
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_FALSE(QFile::exists(folder + "ran"));
    EXPECT_FALSE(bytesOf(record).contains("program")) << bytesOf(record).constData();
    // The script exists but is a program: the user is told it is no document, not that its path is wrong.
    EXPECT_TRUE(bytesOf(boxes).contains("The file " + script.toUtf8() + " is not a document and is not opened."))
        << bytesOf(boxes).constData();
    EXPECT_FALSE(bytesOf(boxes).contains("Cannot start")) << bytesOf(boxes).constData();
}

// Lines typed below an address are no part of it: the double click opens the address alone.
TEST_F(TextToolsEndToEnd, AddressEndsAtATypedLineBreak)
{
    const QString record = copy->runtimeDir() + "/launches.txt";
    ScopedEnvironment recorded("CV_SHELL_RECORD", record);
    const QPoint address = startAtFirstField();
    ASSERT_FALSE(address.isNull());
    for (const QString& line : {QStringLiteral("me@example.org"), QStringLiteral("path /some/file")}) {
        ASSERT_TRUE(xdotool({"type", "--delay", "30", line}));
        ASSERT_TRUE(type(window, {"Return"}));
    }
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "gone /x"}));
    ASSERT_TRUE(doubleClick(address));
    EXPECT_TRUE(e2e::waitUntil([&] { return bytesOf(record).contains("mailto:"); }));
    ASSERT_EQ(copy->close(cv, window), 0);
    EXPECT_EQ(bytesOf(record).toStdString(), "url\tmailto:me@example.org\n");
}

// The bold button of the formatting tool bar: the twelfth item of the small bar (buttons 26 pixels wide,
// separators 8, one pixel between items).
TEST_F(TextToolsEndToEnd, BoldFromTheToolBarSurvivesARestart)
{
    ASSERT_FALSE(startAtFirstField().isNull());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    const QRect smallBar = elementRectExtra(placed->layout, u"tbrSmallToolBar");
    ASSERT_FALSE(smallBar.isEmpty()) << "the tool bars are hidden";
    const QPoint windowCorner = placed->notebookOnScreen - elementRect(placed->layout, u"ntbNotebook").topLeft();
    const int boldLeft = 2 + 8 * 27 + 3 * 9;
    const QPoint bold = windowCorner + smallBar.topLeft() + QPoint(boldLeft + 13, smallBar.height() / 2);

    ASSERT_TRUE(type(window, {"p", "l", "a", "i", "n", "space", "b", "o", "l", "d", "shift+ctrl+Left"}));
    ASSERT_TRUE(mouse({QStringLiteral("mousemove 0 0"), moveTo(bold), QStringLiteral("click 1")}));
    ASSERT_EQ(copy->close(cv, window), 0);
    const QByteArray saved = bytesOf(folder + "01-05-Category.cvw");
    const QRegularExpression boldRun(QStringLiteral("\\\\b[ \\\\][^}]*bold"));
    EXPECT_TRUE(boldRun.match(QString::fromLatin1(saved)).hasMatch()) << saved.constData();

    // Started again, more typed at the end is saved behind it and the bold stays.
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+End", "e", "r"}));
    ASSERT_EQ(copy->close(cv, window), 0);
    const QByteArray again = bytesOf(folder + "01-05-Category.cvw");
    EXPECT_TRUE(boldRun.match(QString::fromLatin1(again)).hasMatch()) << again.constData();
    EXPECT_TRUE(again.contains("bolder")) << again.constData();
}

} // namespace
