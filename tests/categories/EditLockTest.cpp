// Two running copies on one data folder: the read-only attribute is the lock, the file time tells
// a copy that the other one saved.
#include "CategoryStoreTestSupport.h"
#include "common/LockOwners.h"
#include "shell/LockNoteWarning.h"

#include <gtest/gtest.h>

using namespace storetest;
using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

struct EditLockTest : StoreTest {
    std::unique_ptr<TCopy> first, second;
    void SetUp() override
    {
        StoreTest::SetUp();
        first = copy();
        first->store->LoadCategory();
        second = copy();
        second->store->LoadCategory();
    }
    QString text(const TCopy& c) const { return c.field(1, 1)->toPlainText(); }
};

// The lock is taken before a key types: the reload for the other copy's save comes first, and the key
// lands in the reloaded text where the user put the caret, between the same characters (at the end
// after Ctrl+End), or is not typed at all when the other copy changed the text right where it would act.
TEST_F(EditLockTest, FirstKeystrokeAfterTheOtherCopySavedLandsWhereTheCaretStoodInTheText)
{
    struct Case {
        const char* what;
        bool inTitle;
        QString shown;     // what both copies show at first
        int anchor, caret; // the second copy's caret and selection in it
        QString saved;     // what the first copy saves meanwhile
        int key;           // the second copy's key; text keys type "2"
        QString expected;  // the second copy's text after its key
        // Empty when the key was typed; else the text after the next key, "3", at the old caret's place.
        QString untyped;
    };
    const Case cases[] = {
        {"after Ctrl+End", false, "bravo ra7x ra8x", 15, 15, "bravo rb16x ra7x ra8x", Qt::Key_2,
            "bravo rb16x ra7x ra8x2", ""},
        {"in an empty field", false, "", 0, 0, "from first", Qt::Key_2, "from first2", ""},
        {"inside unchanged text", false, "one two", 3, 3, "one two three", Qt::Key_2, "one2 two three", ""},
        {"behind the other copy's text", false, "one two", 4, 4, "zero one two", Qt::Key_2, "zero one 2two", ""},
        {"over the selection", false, "one two three", 7, 4, "zero one two three", Qt::Key_2, "zero one 2 three", ""},
        {"over a selection the other copy changed", false, "one two three", 4, 7, "one tw0 three", Qt::Key_2,
            "one tw0 three", "one tw03 three"},
        {"Backspace at the other copy's insertion", false, "one two", 4, 4, "one NEW two", Qt::Key_Backspace,
            "one NEW two", "one NEW 3two"},
        {"Backspace elsewhere", false, "one two", 4, 4, "one two NEW", Qt::Key_Backspace, "onetwo NEW", ""},
        {"inside another category moved to this button", false, "alpha beta gamma delta", 12, 12, "bravo delta golf",
            Qt::Key_2, "bravo delta golf", "3bravo delta golf"},
        {"in a title line", true, "abcd", 2, 2, "Xabcd", Qt::Key_2, "Xab2cd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        const auto textOf
            = [&](const TCopy& each) { return c.inTitle ? each.title(1)->text() : each.field(1, 1)->toPlainText(); };
        const auto save = [&](TCopy& each, const QString& text) {
            if (c.inTitle) {
                each.title(1)->show();
                each.title(1)->setText(text);
            } else {
                each.field(1, 1)->setPlainText(text);
            }
            ASSERT_TRUE(each.store->lockActualCategory());
            each.store->SaveCategory();
            ASSERT_FALSE(platform::isReadOnly(each.path()));
        };
        auto first = copy();
        first->store->LoadCategory();
        save(*first, c.shown);
        auto second = copy();
        second->store->LoadCategory();
        ASSERT_EQ(textOf(*second), c.shown);
        save(*first, c.saved);
        QWidget* typedInto = c.inTitle ? static_cast<QWidget*>(second->title(1)) : second->field(1, 1);
        if (c.inTitle) {
            second->title(1)->setCursorPosition(c.anchor);
            second->title(1)->cursorForward(true, c.caret - c.anchor);
        } else {
            QTextCursor caret(second->field(1, 1)->document());
            caret.setPosition(c.anchor);
            caret.setPosition(c.caret, QTextCursor::KeepAnchor);
            second->field(1, 1)->setTextCursor(caret);
        }

        sendKey(typedInto, c.key, Qt::NoModifier, c.key == Qt::Key_2 ? QStringLiteral("2") : QString());
        EXPECT_EQ(textOf(*second), c.expected);
        EXPECT_EQ(second->beeps, 1); // the reload
        const bool typed = c.untyped.isEmpty();
        EXPECT_EQ(second->store->categoryChanged, typed);
        EXPECT_EQ(platform::isReadOnly(second->path()), typed);
        EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join("|").toStdString();
        if (!typed) {
            sendKey(typedInto, Qt::Key_3, Qt::NoModifier, QStringLiteral("3"));
            EXPECT_EQ(textOf(*second), c.untyped);
            EXPECT_TRUE(second->store->categoryChanged);
            EXPECT_EQ(second->beeps, 1);
        }
        second->store->SaveCategory();
        EXPECT_FALSE(platform::isReadOnly(second->path()));
    }
}

TEST_F(EditLockTest, ALockWhoseOwnerHasEndedOnThisMachineIsTakenOverWithANote)
{
    const TLockOwners owners;
    const QString notes = lockNotesFolder();
    ASSERT_TRUE(notes.startsWith(stateHome.path()));
    const auto lockedBy = [&](const TLockOwner& owner) {
        return [&, owner](const QString& path) {
            platform::setReadOnly(path, true);
            noteLockTaken(notes, path, owner);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const QString& path)> lock;
        bool takenOver;
    };
    const Case cases[] = {
        {"owner ended", lockedBy(owners.ended), true},
        {"owner still runs", lockedBy(owners.live), false},
        {"owner ran before the machine restarted", lockedBy(owners.beforeRestart), true},
        {"owner runs on another machine with the same home folder", lockedBy(owners.otherMachine), false},
        {"locked again since, by a copy we cannot tell",
            [&](const QString& path) {
                lockedBy(owners.ended)(path);
                platform::setReadOnly(path, false);
                platform::setReadOnly(path, true);
            },
            false},
        {"no note: another user", [&](const QString& path) { platform::setReadOnly(path, true); }, false},
        {"owner ended between setting the lock and its note",
            [&](const QString& path) {
                noteLockBeingTaken(notes, path, owners.ended);
                platform::setReadOnly(path, true);
            },
            true},
        {"owner still runs between setting the lock and its note",
            [&](const QString& path) {
                noteLockBeingTaken(notes, path, owners.live);
                platform::setReadOnly(path, true);
            },
            false},
        {"an old note of a lock never set, then another user's lock",
            [&](const QString& path) {
                noteLockBeingTaken(notes, path, owners.ended, QDateTime::currentSecsSinceEpoch() - 3600);
                platform::setReadOnly(path, true);
            },
            false},
    };
    for (const Case& k : cases) {
        auto c = copy();
        c->store->LoadCategory();
        const QString before = text(*c);
        k.lock(c->path());
        boxes.clear();
        boxes.answerNext(MessageAnswer::OK);
        typeText(c->field(1, 1), QStringLiteral("a"));
        ASSERT_EQ(boxes.texts().size(), 1) << k.what;
        if (k.takenOver) {
            EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::OK) << k.what;
            EXPECT_TRUE(boxes.lastText().contains(u"The lock has been taken over.")) << k.what;
            EXPECT_EQ(text(*c), QStringLiteral("a") + before) << k.what;
            EXPECT_TRUE(c->store->categoryChanged) << k.what;
        } else {
            EXPECT_TRUE(boxes.lastText().startsWith(u"This Category is write protected.")) << k.what;
            EXPECT_EQ(text(*c), before) << k.what;
            EXPECT_FALSE(c->store->categoryChanged) << k.what;
        }
        EXPECT_TRUE(platform::isReadOnly(c->path())) << k.what;
        c->store->SaveCategory();
        platform::setReadOnly(c->path(), false);
    }
}

// A word typed into a category that the other copy holds gives one box, not one per key; Ignore in a
// later box lets the next key through.
TEST_F(EditLockTest, CategoryLockedByTheOtherCopyAsksOncePerRefusal)
{
    typeText(first->field(1, 1), QStringLiteral("mine"));
    ASSERT_TRUE(platform::isReadOnly(first->path()));

    boxes.answerNext(MessageAnswer::OK);
    typeText(second->field(1, 1), QStringLiteral("abcde"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::OK_IGNORE);
    EXPECT_TRUE(boxes.lastText().startsWith(u"This Category is write protected."));
    EXPECT_EQ(second->beeps, 4);
    EXPECT_FALSE(second->store->categoryChanged);
    EXPECT_TRUE(text(*second).isEmpty()); // no refused key reached the text
    EXPECT_TRUE(platform::isReadOnly(second->path()));

    // Typing elsewhere is a new attempt: its box offers Ignore again, which removes the stale lock but
    // still refuses this key; the next one goes through.
    boxes.answerNext(MessageAnswer::IGNORE);
    typeText(second->title(1), QStringLiteral("b"));
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_FALSE(second->store->categoryChanged);
    EXPECT_FALSE(platform::isReadOnly(second->path()));
    EXPECT_TRUE(second->title(1)->text().isEmpty());

    typeText(second->field(1, 1), QStringLiteral("c"));
    EXPECT_EQ(boxes.shown().size(), 2u);
    EXPECT_TRUE(second->store->categoryChanged);
    EXPECT_EQ(text(*second), QStringLiteral("c"));
    EXPECT_TRUE(platform::isReadOnly(second->path()));
}

// While the copy that holds the category runs, keys into the field whose typing was refused only beep;
// once it has ended, the next key there takes its lock over, as a key in another field would, and types.
TEST_F(EditLockTest, TheNextKeyInTheRefusedFieldTakesOverTheLockOnceItsHolderHasEnded)
{
    TLockHolder holder;
    holder.lock(second->path());
    boxes.answerNext(MessageAnswer::OK);
    typeText(second->field(1, 1), QStringLiteral("ab"));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.lastText().startsWith(u"This Category is write protected."));
    EXPECT_EQ(second->beeps, 1);
    EXPECT_TRUE(text(*second).isEmpty());

    holder.end();
    boxes.answerNext(MessageAnswer::OK);
    typeText(second->field(1, 1), QStringLiteral("cd"));
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1].buttons, MessageButtons::OK);
    EXPECT_TRUE(boxes.lastText().contains(u"The lock has been taken over."));
    EXPECT_EQ(second->beeps, 1);
    EXPECT_EQ(text(*second), QStringLiteral("cd"));
    EXPECT_TRUE(second->store->categoryChanged);
    EXPECT_TRUE(platform::isReadOnly(second->path()));
    second->store->SaveCategory();
    EXPECT_TRUE(bytesOf(second->path()).contains("cd"));
    EXPECT_FALSE(platform::isReadOnly(second->path()));
}

TEST_F(EditLockTest, PageOperationsAskTheLockAndAChangedFileBeatsUnsavedEdits)
{
    typeText(first->field(1, 1), QStringLiteral("mine"));
    // The other copy cannot insert a page while the first holds the lock.
    boxes.answerNext(MessageAnswer::OK);
    second->pages->InsertPage();
    EXPECT_EQ(second->pages->numberOfPages(), 1);

    first->store->SaveCategory();
    // A copy whose edits were made on an older file is told, and the file wins.
    second->store->categoryChanged = true; // as after an Ignore that broke the first copy's lock
    boxes.clear();
    EXPECT_TRUE(second->store->lockActualCategory());
    EXPECT_EQ(boxes.lastText(),
        QStringLiteral("Error in lockActualCategory: Category is changed but the timestamp is also changed!"));
    EXPECT_EQ(text(*second), QStringLiteral("mine"));
}

TEST_F(EditLockTest, EmergencyExitKeepsLocksAndReportsOnce)
{
    typeText(first->field(1, 1), QStringLiteral("unsaved"));
    first->pages->renamePage();
    first->pages->edtRename->setText(QStringLiteral("Named"));

    first->store->NotfallExitNixSpeichern(true);
    EXPECT_TRUE(first->store->emergencyExit());
    EXPECT_FALSE(first->store->categoryChanged);
    EXPECT_EQ(first->otherFlagsCleared, 1);
    EXPECT_EQ(first->exits, 1);
    EXPECT_TRUE(first->pages->edtRename->isHidden());
    EXPECT_EQ(first->pages->AdvTabSet->tabCaption(0), QStringLiteral("Named")); // the open rename was committed
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.lastText().startsWith(u"A File Error has occured! Corvellum will exit to prevent data loss."));
    EXPECT_TRUE(platform::isReadOnly(first->path())); // the lock stays

    // Shown at most once; and not at all after a failed save was reported, or when the caller says so.
    first->store->NotfallExitNixSpeichern(true);
    second->store->NotfallExitNixSpeichern(false);
    second->saveErrorReported.on = true;
    second->store->NotfallExitNixSpeichern(true);
    EXPECT_EQ(boxes.texts().size(), 1);
    // Leaving writes nothing.
    first->store->SaveCategory();
    EXPECT_FALSE(bytesOf(first->path()).contains("unsaved"));
}

// A lock whose note cannot be written (the notes folder full or write protected) is said once, naming the
// folder; the lock is still taken and given back by the save.
TEST_F(EditLockTest, ALockNoteThatCannotBeWrittenIsSaidOnce)
{
    const QString notes = lockNotesFolder();
    for (const platform::FileOp op : {platform::FileOp::Create, platform::FileOp::Write})
        platform::injectFileFault(op, notes + QStringLiteral("/*"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        typeText(first->field(1, 1), QStringLiteral("ab"));
        EXPECT_TRUE(first->store->categoryChanged);
        EXPECT_TRUE(platform::isReadOnly(first->path()));
        first->store->SaveCategory();
        EXPECT_FALSE(first->store->categoryChanged);
        EXPECT_FALSE(platform::isReadOnly(first->path()));
    }
    ASSERT_EQ(boxes.texts().size(), 1) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.lastText(), unwrittenLockNoteText(notes));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Corvellum could not write to the folder %1,").arg(notes)));
    EXPECT_EQ(text(*first), QStringLiteral("abab"));
    EXPECT_TRUE(bytesOf(first->path()).contains("abab"));
}

} // namespace
