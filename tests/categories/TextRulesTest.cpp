// The widget-free rules of the text tools: tokens around the caret, their kinds, jump links, sorting
// and line breaks.
#include "categories/LaunchRules.h"
#include "categories/TextFormatting.h"

#include <gtest/gtest.h>

namespace {

// Each case gives a line, a 1-based caret position and the token that getTokenFromLine should cut
// around it. The cases cover blank-separated words, tab-separated parts, bracketed jump links and
// path lines, where only a double blank ends a name. An empty line gives an empty token, and a
// position of 40 in "word" still gives "word".
TEST(TokenFromLine, CutsAtTabsBlanksOrDoubleBlanksOnPathLines)
{
    struct Case {
        QString line;
        int position; // caret column + 1
        QString token;
    };
    const Case cases[] = {
        {"see www.example.org now", 6, "www.example.org"},
        {"see www.example.org now", 19, "www.example.org"},
        {"first\tsecond\tthird", 9, "second"},
        {"(2/1)", 1, "(2/1)"},
        {"go to (12/3) please", 8, "(12/3)"},
        // A path line: single blanks stay inside names, two blanks separate.
        {"see  C:\\My Files\\a b.txt  and more", 10, "C:\\My Files\\a b.txt"},
        {"note \\\\server\\share\\my dir", 12, "\\\\server\\share\\my dir"},
        {"open /home/me/My Notes.txt  later", 10, "/home/me/My Notes.txt"},
        {"mail a@b.org", 8, "a@b.org"},
        {"", 1, ""},
        {"word", 40, "word"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getTokenFromLine(c.line, c.position), c.token) << c.line.toStdString() << " @" << c.position;
    // The part behind the caret is read up to 255 characters.
    const QString longWord = QString(300, u'x');
    // With the caret at position 1 in 300 x's, the token has 256 characters, so the read stops
    // short of the word's end.
    EXPECT_EQ(getTokenFromLine(longWord, 1).size(), 256);
}

// classifyToken is called with true for a text field and false for a description line. Every case
// expects the same kind for both. An "@" anywhere makes a mail address, even inside brackets,
// while a leading "@" or digits without a slash give no kind.
TEST(TokenKind, DependsOnTheElementKind)
{
    using K = TTokenKind;
    struct Case {
        QString token;
        K inField;
        K inLine;
    };
    const Case cases[] = {
        {"www.example.org", K::Web, K::Web},
        {"HTTP://x.org", K::Web, K::Web},
        {"news:comp.lang", K::Web, K::Web},
        {"ftp", K::Web, K::Web}, // a web kind, but the opener starts nothing without a host
        {"\\\\server\\share", K::NetworkPath, K::NetworkPath},
        {"C:\\notes.txt", K::DrivePath, K::DrivePath},
        {"/home/me/notes.txt", K::DrivePath, K::DrivePath},
        {"a@b.org", K::Mail, K::Mail},
        {"MAILTO:a@b.org", K::Mail, K::Mail},
        {"(23/12)", K::JumpLink, K::JumpLink},
        {"[5/3]", K::JumpLink, K::JumpLink},
        {"(a@b/1)", K::Mail, K::Mail},
        {"(1@/2)", K::Mail, K::Mail},
        {"(1/2)@x", K::Mail, K::Mail},
        {"@home", K::None, K::None},
        {"(12345678)", K::None, K::None},
        {"plain", K::None, K::None},
        {"", K::None, K::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyToken(c.token, true), c.inField) << c.token.toStdString();
        EXPECT_EQ(classifyToken(c.token, false), c.inLine) << c.token.toStdString();
    }
}

// Accepted categories run from 1 to 60 and the brackets must match; 0, 61, three digits, a letter
// or a missing page give no target. A page of 0 is still accepted.
TEST(JumpLink, NamesACategoryOfTheThreeColumnsAndAPage)
{
    struct Case {
        QString link;
        int category; // 0: no jump
        int page;
    };
    const Case cases[] = {
        {"(23/12)", 23, 12},
        {"[5/3]", 5, 3},
        {"(2/1)", 2, 1},
        {"(60/50)", 60, 50},
        {"(1/0)", 1, 0}, // a category without a page
        {"(61/1)", 0, 0},
        {"(0/1)", 0, 0},
        {"(123/4)", 0, 0}, // three digits name no category
        {"(a/1)", 0, 0},
        {"(2/)", 0, 0},
        {"(2/1]", 0, 0},
        {"[2/1)", 0, 0},
    };
    for (const Case& c : cases) {
        // A missing target is read as category 0 and page 0, which is how the table marks "no
        // jump".
        const std::optional<TJumpTarget> target = parseJumpLink(c.link);
        EXPECT_EQ(target ? target->category : 0, c.category) << c.link.toStdString();
        EXPECT_EQ(target ? target->page : 0, c.page) << c.link.toStdString();
    }
    // cutJumpLink drops what follows the closing bracket, here a comma and a full stop.
    EXPECT_EQ(cutJumpLink("(2/1),"), "(2/1)");
    EXPECT_EQ(cutJumpLink("[2/1]."), "[2/1]");
}

// sortedLinesText sorts without regard to case, so "B" falls between "a" and "c". It drops empty
// and all-blank lines, keeps duplicates and joins the rest with "\n" and no trailing break. A
// single empty line gives an empty string.
TEST(SortedLines, DropBlankLinesButTheLastAndEndWithoutABreak)
{
    EXPECT_EQ(sortedLinesText({"b", "", "a"}), "a\nb");
    EXPECT_EQ(sortedLinesText({"B", "a", "c"}), "a\nB\nc");
    EXPECT_EQ(sortedLinesText({"b", "   ", "a", "a"}), "a\na\nb");
    EXPECT_EQ(sortedLinesText({""}), "");
}

TEST(LineBreaks, BecomeBlanksAndKeepTheLength)
{
    // The input has 10 characters: a, CR, LF, b, CR, c, LF, d, paragraph separator, e. Each break
    // character becomes one blank, so CR LF becomes two and the result also has 10.
    const QString text = QStringLiteral("a\r\nb\rc\nd") + QChar(QChar::ParagraphSeparator) + u'e';
    EXPECT_EQ(deleteLineBreaks(text), "a  b c d e");
}

} // namespace
