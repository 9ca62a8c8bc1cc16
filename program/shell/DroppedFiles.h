#pragma once
// Files dropped onto the main window: their full paths, sorted, one a line, go into the text field
// under the pointer, or else into the first text field of the shown page.
#include <QObject>
#include <QStringList>

class QMimeData;
class QWidget;
class TMainWindowState;
class TPagesAndTabs;
namespace platform {
class RichEdit;
}

// The local files of a drag, sorted ignoring letter case; empty when it carries none.
QStringList droppedFilePaths(const QMimeData* data);

// Watches every drag over the main window (an application filter, since the text fields would take a
// file drag as text) and handles the drops of local files (WMDROPFILES).
class TDroppedFiles : public QObject {
    Q_OBJECT
public:
    // Drops are taken while the window accepts them (from the one-second start stage on) and no page
    // layout is being edited.
    TDroppedFiles(QWidget* window, TPagesAndTabs& pages, const TMainWindowState& state);
    ~TDroppedFiles() override;

    // Inserts paths at the character under globalPos of the text field there, or into field 1 of
    // the shown page; receiver is the widget under the pointer.
    void WMDROPFILES(const QStringList& paths, QWidget* receiver, QPoint globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::RichEdit* dropTarget(QWidget* receiver);

    QWidget* window_;
    TPagesAndTabs& pages_;
    const TMainWindowState& state_;
};
