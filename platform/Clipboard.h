#pragma once
// The system clipboard's plain text and pictures, behind a seam so tests never touch the desktop's clipboard.
#include <QImage>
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
    // Replaces the clipboard by a picture; false when the clipboard cannot be written.
    virtual bool setImage(const QImage& image) = 0;
};

std::optional<QString> clipboardText();
bool setClipboardText(const QString& text);
bool setClipboardImage(const QImage& image);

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
    std::optional<QImage> image; // the last picture put on it; a text clears it
    bool unavailable = false;    // the clipboard cannot be opened: reads and writes fail

    std::optional<QString> text() override;
    bool setText(const QString& text) override;
    bool setImage(const QImage& image) override;

private:
    ClipboardBackend* previous_ = nullptr;
};

} // namespace platform
