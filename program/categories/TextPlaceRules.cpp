#include "categories/TextPlaceRules.h"

#include <algorithm>

namespace {

// The search for the shortest edit stops after this many insertions and deletions, or earlier on long
// texts, so that the first key after a reload never waits noticeably: the work grows with the length of
// the changed part times the edits.
constexpr int kMaxEdits = 1000;
constexpr qint64 kMaxWork = 20'000'000;
// Between the unchanged start and end, only runs this long count as the same text: shorter ones are
// often letters that two unrelated texts happen to share.
constexpr int kShortestRun = 4;

struct TDiagonal {
    int before;
    int after;
    int length;
};

// The unchanged runs of a and b on the shortest edit between them (Myers' greedy search, with the
// frontier of every step kept for the way back); false when it takes more than maxEdits edits.
bool sharedRuns(QStringView a, QStringView b, int maxEdits, std::vector<TDiagonal>& runs)
{
    const int n = int(a.size());
    const int m = int(b.size());
    const int most = std::min(n + m, maxEdits);
    const int off = most + 1;
    std::vector<int> v(size_t(2 * most + 3), 0); // v[off + k]: the furthest x on diagonal k = x - y
    std::vector<int> trace;                      // v[k] for k = -d-1..d+1 at the start of each step d
    int edits = -1;
    for (int d = 0; d <= most && edits < 0; ++d) {
        trace.insert(trace.end(), v.begin() + (off - d - 1), v.begin() + (off + d + 2));
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[size_t(off + k - 1)] < v[size_t(off + k + 1)]))
                ? v[size_t(off + k + 1)]
                : v[size_t(off + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && a[x] == b[y]) {
                ++x;
                ++y;
            }
            v[size_t(off + k)] = x;
            if (x >= n && y >= m) {
                edits = d;
                break;
            }
        }
    }
    if (edits < 0)
        return false;

    std::vector<TDiagonal> reversed;
    int x = n;
    int y = m;
    for (int d = edits; d >= 0; --d) {
        const int k = x - y;
        int startX = 0;
        int prevX = 0;
        int prevY = 0;
        if (d > 0) {
            const int* frontier = trace.data() + size_t(d * d + 2 * d); // this step's slice, v[k] at [k + d + 1]
            const auto at = [&](int diagonal) { return frontier[diagonal + d + 1]; };
            const bool down = k == -d || (k != d && at(k - 1) < at(k + 1)); // an insertion into a
            const int prevK = down ? k + 1 : k - 1;
            prevX = at(prevK);
            prevY = prevX - prevK;
            startX = down ? prevX : prevX + 1;
        }
        if (x > startX)
            reversed.push_back({startX, startX - k, x - startX});
        x = prevX;
        y = prevY;
    }
    runs.assign(reversed.rbegin(), reversed.rend());
    return true;
}

} // namespace

TTextVersions::TTextVersions(const QString& before, const QString& after)
    : beforeLength_(int(before.size()))
    , afterLength_(int(after.size()))
{
    const int shorter = std::min(beforeLength_, afterLength_);
    int head = 0;
    while (head < shorter && before[head] == after[head])
        ++head;
    int tail = 0;
    while (tail < shorter - head && before[beforeLength_ - 1 - tail] == after[afterLength_ - 1 - tail])
        ++tail;
    if (head > 0)
        runs_.push_back({0, 0, head});
    const QStringView oldMiddle = QStringView(before).mid(head, beforeLength_ - head - tail);
    const QStringView newMiddle = QStringView(after).mid(head, afterLength_ - head - tail);
    const qint64 length = oldMiddle.size() + newMiddle.size();
    const int maxEdits = int(std::min<qint64>(kMaxEdits, kMaxWork / std::max<qint64>(length, 1)));
    std::vector<TDiagonal> middle;
    if (!oldMiddle.isEmpty() && !newMiddle.isEmpty() && sharedRuns(oldMiddle, newMiddle, maxEdits, middle)) {
        for (const TDiagonal& run : middle)
            if (run.length >= kShortestRun)
                runs_.push_back({head + run.before, head + run.after, run.length});
    }
    if (tail > 0)
        runs_.push_back({beforeLength_ - tail, afterLength_ - tail, tail});
    // Less than half of the text left is another text (another category moved to this place): only its
    // end, and its start, are still known.
    qint64 shared = 0;
    for (const TRun& run : runs_)
        shared += run.length;
    if (2 * shared < beforeLength_)
        runs_.clear();
}

const TTextVersions::TRun* TTextVersions::runOf(int index) const
{
    const auto next
        = std::upper_bound(runs_.begin(), runs_.end(), index, [](int i, const TRun& run) { return i < run.before; });
    if (next == runs_.begin())
        return nullptr;
    const TRun& run = *std::prev(next);
    return index < run.before + run.length ? &run : nullptr;
}

std::optional<int> TTextVersions::character(int index) const
{
    if (const TRun* run = runOf(index))
        return run->after + (index - run->before);
    return std::nullopt;
}

std::optional<int> TTextVersions::caret(int position) const
{
    if (position >= beforeLength_)
        return afterLength_;
    if (const std::optional<int> following = character(position))
        return *following;
    if (position > 0) {
        if (const std::optional<int> preceding = character(position - 1))
            return *preceding + 1;
    }
    if (position <= 0)
        return 0;
    return std::nullopt;
}

std::optional<int> TTextVersions::span(int from, int to) const
{
    if (from < 0 || to > beforeLength_ || from >= to)
        return std::nullopt;
    const std::optional<int> start = character(from);
    if (!start)
        return std::nullopt;
    // Runs never overlap and keep their order: the span stands together when each of its runs continues
    // the one before in both texts.
    int at = from;
    while (at < to) {
        const TRun* run = runOf(at);
        if (!run || run->after + (at - run->before) != *start + (at - from))
            return std::nullopt;
        at = run->before + run->length;
    }
    return start;
}

std::optional<TTextPlace> placeAfterChange(const TTextVersions& versions, TTextPlace place, TTypingReach reach)
{
    if (place.hasSelection()) {
        const int from = std::min(place.anchor, place.position);
        const int to = std::max(place.anchor, place.position);
        const std::optional<int> start = versions.span(from, to);
        if (!start)
            return std::nullopt;
        const int shift = *start - from;
        return TTextPlace{place.anchor + shift, place.position + shift};
    }
    const std::optional<int> caret = versions.caret(place.position);
    if (!caret)
        return std::nullopt;
    if (reach == TTypingReach::ERASES_BEFORE && versions.character(place.position - 1) != *caret - 1)
        return std::nullopt;
    if (reach == TTypingReach::ERASES_AFTER && versions.character(place.position) != *caret)
        return std::nullopt;
    return TTextPlace{*caret, *caret};
}
