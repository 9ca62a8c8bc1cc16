#include "FileFaults.h"

#include <QFileInfo>
#include <mutex>
#include <vector>

namespace platform {
namespace {

struct Fault {
    FileOp op;
    QString pattern;
    int remaining; // -1: until cleared
};

std::mutex& faultMutex()
{
    static std::mutex m;
    return m;
}

std::vector<Fault>& faults()
{
    static std::vector<Fault> list;
    return list;
}

// '*' matches any run of characters, '?' exactly one; nothing else is special.
bool wildcardMatch(QStringView pattern, QStringView text)
{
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
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

void injectFileFault(FileOp op, const QString& fileNamePattern, int times)
{
    if (times == 0)
        return;
    std::lock_guard lock(faultMutex());
    faults().push_back({op, fileNamePattern, times < 0 ? -1 : times});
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
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->op != op)
            continue;
        // A pattern with a slash is matched against the whole path, else against the file name.
        const bool hit = it->pattern.contains(u'/') ? wildcardMatch(it->pattern, path)
                                                    : wildcardMatch(it->pattern, name);
        if (!hit)
            continue;
        if (it->remaining > 0 && --it->remaining == 0)
            list.erase(it);
        return true;
    }
    return false;
}

}
