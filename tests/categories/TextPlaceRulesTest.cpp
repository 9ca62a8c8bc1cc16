// Where a caret and a selection stand after another copy's save replaced their text: between the same
// characters, never by number.
#include "categories/TextPlaceRules.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

std::string show(const std::optional<TTextPlace>& place)
{
    return place ? std::to_string(place->anchor) + ".." + std::to_string(place->position) : std::string("none");
}

TEST(TextPlaceAfterChange, KeepsTheCaretBetweenTheSameCharacters)
{
    using R = TTypingReach;
    struct Case {
        const char* what;
        QString before;
        TTextPlace place;
        QString after;
        R reach;
        std::optional<TTextPlace> expected;
    };
    const std::optional<TTextPlace> none;
    const Case cases[] = {
        // Ctrl+End, then the other copy wrote before and after the old end (the run).
        {"end stays end", "bravo ra7x ra8x", {15, 15}, "bravo rb16x ra7x ra8x rb24x rb25x", R::INSERTS, {{33, 33}}},
        {"empty text: its end", "", {0, 0}, "from the other copy", R::INSERTS, {{19, 19}}},
        {"change behind the caret", "one two three", {3, 3}, "one two three four", R::INSERTS, {{3, 3}}},
        {"change before the caret", "one two", {4, 4}, "zero one two", R::INSERTS, {{9, 9}}},
        {"changes on both sides", "aaa bbb ccc", {5, 5}, "X aaa bbb ccc Y", R::INSERTS, {{7, 7}}},
        {"paragraphs", QStringLiteral("first\u2029second"), {8, 8},
            QStringLiteral("new\u2029first\u2029second\u2029end"), R::INSERTS, {{12, 12}}},
        {"inserted at the caret: before the caret", "one two", {4, 4}, "one NEW two", R::INSERTS, {{8, 8}}},
        {"both neighbours gone", "abcdef", {3, 3}, "abef", R::INSERTS, none},
        {"start stays start", "abc", {0, 0}, "xbc", R::INSERTS, {{0, 0}}},
        {"whole text replaced: only the end is known", "abc", {3, 3}, "xyz", R::INSERTS, {{3, 3}}},
        // Another category moved to this place: letters it happens to share with the old text are no place.
        {"another text", "alpha beta gamma delta", {12, 12}, "bravo delta golf ta gamma", R::INSERTS, none},
        {"another text, at its end", "alpha beta gamma delta", {22, 22}, "bravo delta golf", R::INSERTS, {{16, 16}}},
        {"another text, a selection", "alpha beta gamma delta", {11, 16}, "bravo gamma golf", R::INSERTS, none},
        {"most of the text deleted", "one two three four five six", {14, 14}, "one six", R::INSERTS, none},
        // A selection is kept only whole and unchanged, with its direction.
        {"selection moved", "one two three", {7, 4}, "zero one two three", R::INSERTS, {{12, 9}}},
        {"selection changed inside", "one two three", {4, 7}, "one tw0 three", R::INSERTS, none},
        {"selection grown inside", "one two three", {4, 7}, "one twXo three", R::ERASES_BEFORE, none},
        // A key that erases one character erases only the one the user had beside the caret.
        {"Backspace after the other copy appended", "abc", {3, 3}, "abc more", R::ERASES_BEFORE, none},
        {"Backspace after the other copy prepended", "abc", {3, 3}, "more abc", R::ERASES_BEFORE, {{8, 8}}},
        {"Backspace after an insertion at the caret", "one two", {4, 4}, "one NEW two", R::ERASES_BEFORE, none},
        {"Delete after an insertion at the caret", "one two", {4, 4}, "one NEW two", R::ERASES_AFTER, {{8, 8}}},
        {"Delete where the next character changed", "one two", {4, 4}, "one Two", R::ERASES_AFTER, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(show(placeAfterChange(TTextVersions(c.before, c.after), c.place, c.reach)), show(c.expected))
            << c.what;
}

// Long notes changed in a few places map every unchanged character.
TEST(TextPlaceAfterChange, LongTextsMapTheirUnchangedCharacters)
{
    QRandomGenerator random(40);
    QString before;
    for (int i = 0; i < 200000; ++i)
        before += QChar(u'a' + random.bounded(26));
    QString after = before;
    after.insert(150000, QStringLiteral("INSERTED"));
    after.remove(90000, 5);
    after.insert(100, QStringLiteral("START"));
    const TTextVersions versions(before, after);
    EXPECT_EQ(versions.caret(50), 50);
    EXPECT_EQ(versions.caret(120000), 120000 + 5 - 5);
    EXPECT_EQ(versions.character(160000), 160000 + 5 - 5 + 8);
    EXPECT_EQ(versions.span(100, 200), 105);
    EXPECT_EQ(versions.caret(200000), int(after.size()));

    // Texts that differ too much to compare share nothing but their ends.
    QString other;
    for (int i = 0; i < 200000; ++i)
        other += QChar(u'a' + random.bounded(26));
    const TTextVersions far(before, other);
    EXPECT_EQ(far.caret(2), std::nullopt);
    EXPECT_EQ(far.character(100), std::nullopt);
    EXPECT_EQ(far.caret(200000), 200000);
}

} // namespace
