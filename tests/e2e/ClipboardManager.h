#pragma once
// A desktop clipboard manager for end-to-end tests: it owns CLIPBOARD_MANAGER on an X server, and when a
// program that owns the clipboard ends and asks it to save the clipboard (SAVE_TARGETS), it fetches the
// clipboard's text from that program, as a real manager keeps it after the program has gone.
#include <QByteArray>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace e2e {

class ClipboardManager {
public:
    explicit ClipboardManager(const QString& display);
    ~ClipboardManager();
    ClipboardManager(const ClipboardManager&) = delete;
    ClipboardManager& operator=(const ClipboardManager&) = delete;

    // Whether it owns CLIPBOARD_MANAGER and runs.
    bool running() const { return running_; }
    // The text fetched on the last request to save the clipboard; empty while none came.
    QByteArray savedText() const;

private:
    struct Connection;
    void serve();

    std::unique_ptr<Connection> x_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    QByteArray saved_;
    std::thread thread_;
};

} // namespace e2e
