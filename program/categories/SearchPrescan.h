#pragma once
// The scan of other categories' files, run ahead on worker threads while the search steps through the
// shown category. The search still asks for the files one by one in its own order; a result found
// ahead is used only while the file's time and size are those it was scanned at, else the file is
// scanned again on the spot, so what the search finds does not depend on the scan running ahead.
#include "platform/FileSystem.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <atomic>
#include <future>
#include <memory>
#include <optional>

class TSearchPrescan {
public:
    TSearchPrescan();
    ~TSearchPrescan(); // waits for scans still running

    // Starts scanning paths for text, all at once, in their order; results of an earlier start for
    // the same text whose files are unchanged are kept.
    void start(const QStringList& paths, const QString& text);
    // Whether the category file at path may hold text (checkCategoryFileForSearchWord).
    bool check(const QString& path, const QString& text);
    // Waits until every scan started has ended.
    void waitForDone();
    // Scans still queued end without reading their files; waits for those that run.
    void abandon();

    struct Scan {
        std::optional<platform::FileTime> time; // before the file was read
        bool mayHold = true;
    };

private:
    static Scan scan(const QString& path, const QString& text);

    QThreadPool pool_;
    // Scans not yet ended; the last one to end gives the memory the workers freed back.
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
    // Counts the texts scanned for: a scan still queued for an earlier text ends without reading its file.
    std::shared_ptr<std::atomic<int>> generation_ = std::make_shared<std::atomic<int>>(0);
    QString text_;
    QHash<QString, std::shared_future<Scan>> scans_;
};
