/*
 * An application-wide event filter that accepts file drags over the main window when it accepts
 * drops and freeform mode is off. On a drop, it writes each dropped local file path as a line of
 * text into the text field under the mouse, or else into the shown page's first text field.
 * droppedFilePaths turns the drop data into sorted paths, eventFilter accepts the drag, and
 * WMDROPFILES places the caret and inserts the text.
 */
#include "shell/DroppedFiles.h"

#include "categories/TextCaret.h"
#include "mainwindow/MainWindowState.h"
#include "pages/ElementModel.h"
#include "pages/PagesAndTabs.h"
#include "pages/TextFieldControl.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <algorithm>

// Non-local URLs are left out. The sort is case-insensitive, with ties broken case-sensitively, so
// the order is total: "b.txt", "a.txt", "A.txt" becomes "A.txt", "a.txt", "b.txt".
QStringList droppedFilePaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        const int order = QString::compare(a, b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return paths;
}

TDroppedFiles::TDroppedFiles(QWidget* window, TPagesAndTabs& pages, const TMainWindowState& state)
    : QObject(window)
    , window_(window)
    , pages_(pages)
    , state_(state)
{
    // Installed on the application, so drag events for any child widget pass through here first.
    // The destructor removes it.
    qApp->installEventFilter(this);
}

TDroppedFiles::~TDroppedFiles()
{
    qApp->removeEventFilter(this);
}

platform::RichEdit* TDroppedFiles::dropTarget(QWidget* receiver)
{
    // Walks from the widget under the mouse up through its parents, stopping before the window
    // itself.
    for (QWidget* w = receiver; w && w != window_; w = w->parentWidget())
        if (TElementModel::isTextField(w))
            return static_cast<TTextFieldControl*>(w);
    // The fallback is field 1 of the shown page, which is created if it is missing. It is used
    // only when it is visible.
    TTextFieldControl* first = pages_.elements().getTextFieldIfMissingCreate(pages_.shownPage(), 1);
    return TElementModel::isElementVisible(first) ? first : nullptr;
}

void TDroppedFiles::WMDROPFILES(const QStringList& paths, QWidget* receiver, QPoint globalPos)
{
    try {
        TTextFieldControl* target = dropTarget(receiver);
        if (!target) {
            showError(QStringLiteral("Problem with Drag&Drop: No Drop Target found!"));
            return;
        }
        try {
            const QPoint at = target->viewport()->mapFromGlobal(globalPos);
            QTextCursor cursor = target->textCursor();
            // The caret goes to the character under the drop point, mapped into the field's
            // viewport coordinates.
            cursor.setPosition(geTJvRichEditCharIndexByPos(target, at.x(), at.y()));
            target->setTextCursor(cursor);
            target->setFocus();
            for (const QString& path : paths) {
                QTextCursor insert = target->textCursor();
                // Each path is inserted at the caret with a newline after it. Setting the cursor
                // back makes the next path follow it.
                insert.insertText(path + u'\n');
                target->setTextCursor(insert);
            }
            window_->setFocus();
        } catch (...) {
            traceMessage(QStringLiteral("Exception"));
        }
    } catch (...) {
        showGuardedException(QStringLiteral("WMDROPFILES"));
    }
}

bool TDroppedFiles::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for other windows, or arriving while drops are off or freeform mode is on, pass on
    // untouched.
    if (!widget || widget->window() != window_ || !window_->acceptDrops() || state_.freeformModeOn())
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList paths = droppedFilePaths(drop->mimeData());
    // A drag with no local files is left to the widget's own handling.
    if (paths.isEmpty())
        return false;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Drag enter and drag move are only accepted, which shows the copy cursor. Returning true
    // consumes every accepted event, so the widget does no drop handling of its own.
    if (type == QEvent::Drop)
        WMDROPFILES(paths, widget, widget->mapToGlobal(drop->position().toPoint()));
    return true;
}
