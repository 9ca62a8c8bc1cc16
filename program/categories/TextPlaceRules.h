#pragma once
// Where a caret and a selection stand after their text was replaced by a later version of it (another
// copy of the program saved the category): between the same characters as before, never by their number.
#include <QString>
#include <optional>
#include <vector>

// The characters that two versions of a text share, in order: the unchanged start and end, and between
// them the runs of the shortest edit from one to the other that are not just a few letters. That edit is
// looked for only up to a limit of work; texts that differ more between their unchanged start and end
// share nothing there. When less than half of the earlier text is left, the later one is taken for
// another text, which shares nothing with it.
class TTextVersions {
public:
    TTextVersions(const QString& before, const QString& after);

    // Where character index of before stands in after; none when it was removed or replaced.
    std::optional<int> character(int index) const;
    // Where a caret at position of before stands in after: just before the character that followed it,
    // else just after the one that preceded it. The end stays the end, and the start the start when
    // neither neighbour is left. None when both neighbours of a caret inside the text are gone.
    std::optional<int> caret(int position) const;
    // Where the characters from..to - 1 of before stand, unchanged and together, in after.
    std::optional<int> span(int from, int to) const;

private:
    struct TRun {
        int before; // the first character in before
        int after;  // the same character in after
        int length;
    };
    const TRun* runOf(int index) const;

    int beforeLength_ = 0;
    int afterLength_ = 0;
    std::vector<TRun> runs_; // in order of both texts
};

// A caret and its selection as a text control keeps them; no selection when both are equal.
struct TTextPlace {
    int anchor = 0;
    int position = 0;
    bool hasSelection() const { return anchor != position; }
    friend bool operator==(const TTextPlace&, const TTextPlace&) = default;
};

// What a key typed at a place does to the text there.
enum class TTypingReach {
    INSERTS,       // types at the caret, or over the selection
    ERASES_BEFORE, // Backspace: the selection, or the character before the caret
    ERASES_AFTER,  // Delete: the selection, or the character after the caret
};

// The place of after where a key typed at place in before acts on the same text: the selection stands
// there unchanged, and a key that erases one character finds the same character beside the caret. None
// when it would act on text the user did not have there.
std::optional<TTextPlace> placeAfterChange(const TTextVersions& versions, TTextPlace place, TTypingReach reach);
