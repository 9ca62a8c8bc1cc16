#include "categories/SearchPrescan.h"

#include "categories/SearchMatcher.h"

#include <chrono>
#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

using TScanFuture = std::shared_future<TSearchPrescan::Scan>;

// The result of a scan that ended (waiting for it when wait is set); none while it runs or when it failed.
std::optional<TSearchPrescan::Scan> resultOf(const TScanFuture& future, bool wait)
{
    if (!wait && future.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
    try {
        return future.get();
    } catch (...) {
        return std::nullopt;
    }
}

// Each worker thread allocates from an arena of its own, which keeps what the scans freed: give it back
// once no scan runs.
void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

TSearchPrescan::TSearchPrescan()
{
    pool_.setExpiryTimeout(0); // idle workers end at once, and their stacks go with them
}

TSearchPrescan::~TSearchPrescan()
{
    pool_.waitForDone();
}

TSearchPrescan::Scan TSearchPrescan::scan(const QString& path, const QString& text)
{
    Scan result;
    result.time = platform::fileTime(path);
    result.mayHold = checkCategoryFileForSearchWord(path, text, fieldContentHolds);
    return result;
}

void TSearchPrescan::start(const QStringList& paths, const QString& text)
{
    if (text != text_) {
        generation_->fetch_add(1);
        scans_.clear();
        text_ = text;
    }
    const int generation = generation_->load();
    for (const QString& path : paths) {
        if (const auto known = scans_.constFind(path); known != scans_.cend()) {
            // Still running, or done on the file as it is now: nothing to scan again.
            if (known->wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                continue;
            if (const auto done = resultOf(*known, false); done && done->time == platform::fileTime(path))
                continue;
        }
        auto task = std::make_shared<std::packaged_task<Scan()>>([path, text, generation, current = generation_] {
            return current->load() == generation ? scan(path, text) : Scan{};
        });
        scans_.insert(path, task->get_future().share());
        running_->fetch_add(1);
        pool_.start([task, running = running_] {
            (*task)();
            if (running->fetch_sub(1) == 1)
                releaseFreedMemory();
        });
    }
}

bool TSearchPrescan::check(const QString& path, const QString& text)
{
    if (text == text_) {
        if (const auto known = scans_.constFind(path); known != scans_.cend()) {
            if (const auto ahead = resultOf(*known, true); ahead && ahead->time == platform::fileTime(path))
                return ahead->mayHold;
        }
    }
    return scan(path, text).mayHold;
}

void TSearchPrescan::waitForDone()
{
    pool_.waitForDone();
}

void TSearchPrescan::abandon()
{
    generation_->fetch_add(1);
    scans_.clear();
    text_.clear();
    pool_.waitForDone();
}
