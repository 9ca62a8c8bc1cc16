// Two copies of the real program on one data folder, typing, switching, minimizing and moving
// categories in turn: a word that reached the disk is never lost, and a word typed after Ctrl+End
// stands at the end of the text even when its first key reloaded what the other copy saved.
#include "TwoCopies.h"
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "shared/FileOperations.h"

#include <gtest/gtest.h>

namespace {

using e2e::TwoCopies;

struct TwoCopiesEndToEnd : e2e::ManagedTypingSession {
    std::unique_ptr<TwoCopies> copies;

    void SetUp() override
    {
        ManagedTypingSession::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        copies = std::make_unique<TwoCopies>(*display);
        QString whyNot;
        ASSERT_TRUE(copies->start(&whyNot)) << whyNot.toStdString();
    }
};

enum class Act { TYPE, MOVE_DOWN, SHOW_1, SHOW_2, MINIMIZE };
struct Step {
    char copy; // 'A' or 'B'
    Act act;
};

// A run in which the copies take turns around a move of category 1 by copy B; the words are numbered by
// their step. Copy A's moves are refused while B holds a lock.
TEST_F(TwoCopiesEndToEnd, NoWordOnDiskIsLostAroundMovesAndEachLandsAtTheEnd)
{
    const Step steps[] = {
        {'B', Act::TYPE}, {'B', Act::TYPE}, {'A', Act::MOVE_DOWN}, {'A', Act::MOVE_DOWN}, //  0..3
        {'A', Act::TYPE}, {'A', Act::TYPE}, {'B', Act::MOVE_DOWN}, {'A', Act::TYPE},      //  4..7
        {'A', Act::TYPE}, {'B', Act::SHOW_1}, {'B', Act::TYPE}, {'B', Act::MINIMIZE},     //  8..11
        {'B', Act::TYPE}, {'A', Act::SHOW_2}, {'A', Act::TYPE}, {'A', Act::TYPE},         // 12..15
        {'B', Act::TYPE}, {'A', Act::TYPE}, {'A', Act::TYPE}, {'A', Act::MOVE_DOWN},      // 16..19
        {'A', Act::TYPE}, {'A', Act::TYPE}, {'A', Act::TYPE}, {'A', Act::TYPE},           // 20..23
        {'B', Act::TYPE}, {'B', Act::TYPE}, {'A', Act::MOVE_DOWN}, {'A', Act::MOVE_DOWN}, // 24..27
        {'A', Act::SHOW_1}, {'B', Act::SHOW_2}, {'B', Act::TYPE}, {'A', Act::TYPE},       // 28..31
        {'A', Act::MINIMIZE},                                                             // 32
    };
    int step = 0;
    for (const Step& s : steps) {
        TwoCopies::Copy& copy = s.copy == 'A' ? copies->a : copies->b;
        bool done = false;
        switch (s.act) {
        case Act::TYPE: done = copies->type(copy, copies->wordFor(copy, step)); break;
        case Act::MOVE_DOWN: done = copies->move(copy, true); break;
        case Act::SHOW_1: done = copies->show(copy, 1); break;
        case Act::SHOW_2: done = copies->show(copy, 2); break;
        case Act::MINIMIZE: done = copies->minimizeAndRestore(copy); break;
        }
        ASSERT_TRUE(done) << "step " << step;
        copies->noteWordsOnDisk();
        EXPECT_EQ(copies->lostWords().join(u' ').toStdString(), "") << "after step " << step << "\n"
                                                                    << copies->whatTheFilesShow().toStdString();
        ++step;
    }
    ASSERT_TRUE(copies->closeBoth());
    copies->noteWordsOnDisk();
    EXPECT_EQ(copies->lostWords().join(u' ').toStdString(), "") << copies->whatTheFilesShow().toStdString();
    EXPECT_EQ(copies->wordsOutOfOrder().join(u' ').toStdString(), "") << copies->whatTheFilesShow().toStdString();
    EXPECT_GT(copies->wordsSeen(), 10);
}

// The key that reloads what the other copy saved stays in the element the user typed into, here the page's
// title line: the reload shows the first field, but the caret goes back to the title, and so do the keys
// after the first one.
TEST_F(TwoCopiesEndToEnd, TheWordThatReloadsStaysInTheLineItWasTypedInto)
{
    ASSERT_TRUE(copies->type(copies->b, QStringLiteral("rb0x")));
    ASSERT_TRUE(copies->minimizeAndRestore(copies->b)); // saves
    ASSERT_TRUE(copies->press(copies->a, {"Up", "ctrl+End", "space", "r", "a", "1", "x"}));
    ASSERT_TRUE(copies->minimizeAndRestore(copies->a));
    ASSERT_TRUE(copies->closeBoth());

    const TXmlLoadResult file = loadXmlLines(copies->categoryFile(1), CATEGORY_ROOT_NAME.toString(), 1);
    TCategoryContent content;
    ASSERT_EQ(parseCategoryFile(file.xmlLines, content), RESULT_LOADSAVEOKAY);
    ASSERT_EQ(content.pages.size(), 1u);
    EXPECT_EQ(content.pages[0].titleText, QStringLiteral(" ra1x"));
    ASSERT_FALSE(content.pages[0].fields.empty());
    const QString field = content.pages[0].fields[0].rtfLines.join(u'\n');
    EXPECT_TRUE(field.contains(u"alpha rb0x")) << field.toStdString();
    EXPECT_FALSE(field.contains(u"ra1x")) << field.toStdString();
}

} // namespace
