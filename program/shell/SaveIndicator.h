#pragma once
// The save indicator on the category bar: "Save" while the shown category holds unsaved changes,
// "Saving" for a moment after it was written, then hidden. A click saves. The tool bar's save button is
// the same command (cbtSaveButtonClick) and follows the same state.
#include <QImage>
#include <QObject>
#include <functional>

class QTimer;
class QWidget;
class TCommandRegistry;
class TQWColorButton;

class TSaveIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr int HIDE_DELAY_MS = 700;

    TSaveIndicator(QWidget* parent, TCommandRegistry& commands);

    TQWColorButton* const cbtSaveButton;
    QTimer* const tmrHideSavingImage;

    // What the indicator needs of the window.
    std::function<void()> SaveCategory;          // saves the shown category
    std::function<bool()> categoryChanged;       // the shown category holds unsaved changes
    std::function<QRect()> buttonRect;           // the indicator's place on the category bar
    std::function<QImage(QSize)> buttonPicture;  // the skin's save-indicator look at a size

    void displaySaveButton();
    void hideSaveButton();
    void tmrhideSavingImageOnTimer();
    void cbtSaveButtonClick();
    // Gives the visible indicator its place and look again (after a relayout or a new skin).
    void refreshLook();
    bool savingShown() const { return savingShown_; }

signals:
    // The tool button shows its saving picture while true.
    void savingShownChanged(bool saving);

private:
    void updateCommandStates();
    void setSavingShown(bool saving);

    TCommandRegistry& commands_;
    bool savingShown_ = false;
};
