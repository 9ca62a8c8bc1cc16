#pragma once
// The save indicator on the category bar: "Save" while the shown category holds unsaved changes,
// "Saving" for a moment after it was written, then hidden. A click saves. The tool bar's save button is
// the same command (cbtSaveButtonClick) and follows the same state.
#include <QImage>
#include <QObject>
#include <QRect>

class QTimer;
class QWidget;
class TCommandRegistry;
class TCategoryStore;
class TMainWindowState;
class TQWColorButton;
class TSkin;
struct TWindowLayout;

class TSaveIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr int HIDE_DELAY_MS = 700;

    // The store tells whether the shown category holds unsaved changes, the state whether a settings file
    // could not be written; the skin gives the look and the window's layout the place.
    TSaveIndicator(TCategoryStore& store, const TMainWindowState& state, TSkin& skin, const TWindowLayout& layout,
        QWidget* parent, TCommandRegistry& commands);

    TQWColorButton* const cbtSaveButton;
    QTimer* const tmrHideSavingImage;

    void displaySaveButton();
    void hideSaveButton();
    // Hidden at once, without the "Saving" moment: nothing was written.
    void withdrawSaveButton();
    void tmrhideSavingImageOnTimer();
    void cbtSaveButtonClick();
    // Gives the visible indicator its place and look again (after a relayout or a new skin).
    void refreshLook();
    bool savingShown() const { return savingShown_; }

signals:
    // A click (or the save command) asks for the shown category to be saved.
    void saveRequested();
    // The tool button shows its saving picture while true.
    void savingShownChanged(bool saving);

private:
    void updateCommandStates();
    void setSavingShown(bool saving);

    TCategoryStore& store_;
    const TMainWindowState& state_;
    TSkin& skin_;
    const TWindowLayout& layout_;
    TCommandRegistry& commands_;
    bool savingShown_ = false;
};
