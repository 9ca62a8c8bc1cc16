/*
 * Keeps a process-wide list of injected file faults, seeded from CV_FILE_FAULTS on first use, and
 * a single armed crash point. FileSystem calls fileFaultHits before each operation: the first
 * fault of that kind whose pattern matches either spends one pass and lets the call through, or
 * reports a failure and counts down, and is removed when its count reaches zero. One mutex guards
 * both the fault list and the crash point.
 */
#include "platform/FileFaults.h"

#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {
namespace {

    struct Fault {
        FileOp op;
        QString pattern;
        int remaining;      // -1: until cleared
        int passesLeft = 0; // matching operations that still go through first
    };

    std::mutex& faultMutex()
    {
        static std::mutex m;
        return m;
    }

    std::optional<FileOp> opNamed(QStringView name)
    {
        static const std::pair<const char*, FileOp> names[] = {{"Read", FileOp::Read}, {"Create", FileOp::Create},
            {"Write", FileOp::Write}, {"Rename", FileOp::Rename}, {"Remove", FileOp::Remove},
            {"Attribute", FileOp::Attribute}, {"Exchange", FileOp::Exchange}, {"ExchangeError", FileOp::ExchangeError},
            {"NoReplace", FileOp::NoReplace}, {"Identity", FileOp::Identity}};
        // Names are compared without regard to case, so "read" gives FileOp::Read; an unknown name
        // gives nullopt and its entry is dropped.
        for (const auto& [text, op] : names) {
            if (name.compare(QLatin1StringView(text), Qt::CaseInsensitive) == 0)
                return op;
        }
        return std::nullopt;
    }

    // A count of the environment's faults: a number, or '*' for every call.
    std::optional<int> countNamed(const QString& text)
    {
        // '*' gives -1, the same "until cleared" value as a negative count; text that is not an
        // integer gives nullopt.
        if (text == u'*')
            return -1;
        bool ok = false;
        const int count = text.toInt(&ok);
        return ok ? std::optional<int>(count) : std::nullopt;
    }

    // Faults for a whole process, for tests that start the real program:
    // CV_FILE_FAULTS="Read:User.xml;Write:Column?.xml:2;Read:CategoryMove_*:*:1" (kind, file-name pattern,
    // optional count, optional number of matching calls that go through first).
    std::vector<Fault> faultsFromEnvironment()
    {
        std::vector<Fault> list;
        const QString faults = qEnvironmentVariable("CV_FILE_FAULTS");
        for (const QString& item : faults.split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = item.trimmed().split(u':');
            if (parts.size() < 2 || parts.size() > 4 || parts[1].isEmpty())
                continue;
            const auto op = opNamed(parts[0]);
            const std::optional<int> times = parts.size() >= 3 ? countNamed(parts[2]) : std::optional<int>(-1);
            const std::optional<int> passes = parts.size() == 4 ? countNamed(parts[3]) : std::optional<int>(0);
            // A zero count or a negative pass count drops the entry; any negative count becomes
            // -1, so "Read:a:-5" lasts until cleared.
            if (op && times && passes && *times != 0 && *passes >= 0)
                list.push_back({*op, parts[1], *times < 0 ? -1 : *times, *passes});
        }
        return list;
    }

    std::vector<Fault>& faults()
    {
        // The environment is read only on first access; clearFileFaults removes the faults it
        // supplied too.
        static std::vector<Fault> list = faultsFromEnvironment();
        return list;
    }

    // '*' matches any run of characters, '?' exactly one; nothing else is special.
    bool wildcardMatch(QStringView pattern, QStringView text)
    {
        // starP remembers the last '*' and starT where its run began; on a mismatch the star
        // absorbs one more character. For "a*c" against "abbc", the star grows from nothing to
        // "bb" before 'c' matches.
        qsizetype p = 0, t = 0, starP = -1, starT = 0;
        while (t < text.size()) {
            if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == text[t])) {
                ++p;
                ++t;
            } else if (p < pattern.size() && pattern[p] == u'*') {
                starP = p++;
                starT = t;
            } else if (starP >= 0) {
                p = starP + 1;
                t = ++starT;
            } else {
                return false;
            }
        }
        // Trailing stars match an empty rest, so "ab*" matches "ab".
        while (p < pattern.size() && pattern[p] == u'*')
            ++p;
        return p == pattern.size();
    }

} // namespace

void injectFileFault(FileOp op, const QString& fileNamePattern, int times, int passesFirst)
{
    if (times == 0)
        return;
    std::lock_guard lock(faultMutex());
    // A negative times means until cleared; a negative passesFirst counts as zero.
    faults().push_back({op, fileNamePattern, times < 0 ? -1 : times, std::max(passesFirst, 0)});
}

void clearFileFaults()
{
    std::lock_guard lock(faultMutex());
    faults().clear();
}

bool fileFaultHits(FileOp op, const QString& path)
{
    std::lock_guard lock(faultMutex());
    auto& list = faults();
    if (list.empty())
        return false;
    const QString name = QFileInfo(path).fileName();
    // Only the first fault of this kind that matches is consulted, so a later fault for the same
    // file waits until earlier ones are used up.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->op != op)
            continue;
        // A pattern with a slash is matched against the whole path, else against the file name.
        const bool hit
            = it->pattern.contains(u'/') ? wildcardMatch(it->pattern, path) : wildcardMatch(it->pattern, name);
        if (!hit)
            continue;
        if (it->passesLeft > 0) {
            --it->passesLeft;
            return false;
        }
        // A count of -1 never runs down; a counted fault is erased on its last use, and the return
        // right after leaves the erased iterator unused.
        if (it->remaining > 0 && --it->remaining == 0)
            list.erase(it);
        return true;
    }
    return false;
}

namespace {
    QString& armedCrashPoint()
    {
        static QString name;
        return name;
    }
    int& passesLeft()
    {
        static int passes = 0;
        return passes;
    }
} // namespace

void armCrashPoint(const QString& name, int passesFirst)
{
    std::lock_guard lock(faultMutex());
    armedCrashPoint() = name;
    passesLeft() = passesFirst;
}

void crashPoint(const char* name)
{
    std::lock_guard lock(faultMutex());
    if (armedCrashPoint().isEmpty() || armedCrashPoint() != QLatin1StringView(name))
        return;
    // With passesFirst 2, the first two calls pass (2 to 1, then 1 to 0) and the third throws.
    if (passesLeft()-- > 0)
        return;
    // Disarming before the throw makes the crash fire only once.
    armedCrashPoint().clear();
    throw SimulatedCrash{};
}

} // namespace platform
