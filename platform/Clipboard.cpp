/*
 * Routes the clipboard functions to a replaceable backend: the installed one when there is one,
 * otherwise a single Qt-backed instance. The free functions turn any exception from a backend into
 * no text or false. MemoryClipboard installs itself when constructed and puts the previous backend
 * back when destroyed, so nested instances have to be destroyed in the reverse order of their
 * creation.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

namespace {

    class QtClipboard : public ClipboardBackend {
    public:
        std::optional<QString> text() override
        {
            // The Qt clipboard exists only under a QGuiApplication; with a plain QCoreApplication
            // or none, reads give no text and the writes below return false.
            QClipboard* clipboard
                = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
            const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
            if (!data || !data->hasText())
                return std::nullopt;
            return data->text();
        }
        bool setText(const QString& text) override
        {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                return false;
            QGuiApplication::clipboard()->setText(text);
            return true;
        }
        bool setImage(const QImage& image) override
        {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                return false;
            QGuiApplication::clipboard()->setImage(image);
            return true;
        }
    };

    QtClipboard& qtClipboard()
    {
        // Constructed on first use, when no backend is installed.
        static QtClipboard instance;
        return instance;
    }

    // One process-wide pointer, replaced by setClipboardBackend without any locking.
    ClipboardBackend* installed = nullptr;

    ClipboardBackend& backend()
    {
        return installed ? *installed : qtClipboard();
    }

} // namespace

std::optional<QString> clipboardText()
{
    try {
        return backend().text();
    } catch (...) {
        return std::nullopt;
    }
}

bool setClipboardText(const QString& text)
{
    try {
        return backend().setText(text);
    } catch (...) {
        return false;
    }
}

bool setClipboardImage(const QImage& image)
{
    try {
        return backend().setImage(image);
    } catch (...) {
        return false;
    }
}

ClipboardBackend* setClipboardBackend(ClipboardBackend* next)
{
    ClipboardBackend* previous = installed;
    installed = next;
    return previous;
}

// Installing happens in the initializer, so previous_ holds whatever backend was active before
// this one.
MemoryClipboard::MemoryClipboard()
    : previous_(setClipboardBackend(this))
{
}

MemoryClipboard::~MemoryClipboard()
{
    setClipboardBackend(previous_);
}

std::optional<QString> MemoryClipboard::text()
{
    return unavailable ? std::nullopt : content;
}

bool MemoryClipboard::setText(const QString& text)
{
    if (unavailable)
        return false;
    content = text;
    image.reset();
    return true;
}

// A picture clears the text, so text() returns nothing until a text is set again.
bool MemoryClipboard::setImage(const QImage& picture)
{
    if (unavailable)
        return false;
    image = picture;
    content.reset();
    return true;
}

} // namespace platform
