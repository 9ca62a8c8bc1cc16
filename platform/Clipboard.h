#pragma once
// The system clipboard's plain text, behind a seam so tests never touch the desktop's clipboard.
#include <QString>
#include <optional>

namespace platform {

class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    // The text on offer; nothing when the clipboard offers no text or cannot be opened.
    virtual std::optional<QString> text() = 0;
    // False when the clipboard cannot be written.
    virtual bool setText(const QString& text) = 0;
};

std::optional<QString> clipboardText();
bool setClipboardText(const QString& text);

// Installs a backend for the whole process (nullptr: the application's clipboard again); returns the
// previous one.
ClipboardBackend* setClipboardBackend(ClipboardBackend* backend);

// For tests: installs itself for its lifetime and keeps the text in memory.
class MemoryClipboard : public ClipboardBackend {
public:
    MemoryClipboard();
    ~MemoryClipboard() override;
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    std::optional<QString> content;
    bool unavailable = false; // the clipboard cannot be opened: reads and writes fail

    std::optional<QString> text() override;
    bool setText(const QString& text) override;

private:
    ClipboardBackend* previous_ = nullptr;
};

} // namespace platform
