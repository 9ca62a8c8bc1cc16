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
class TQWColorButton;

// What the indicator needs of the window.
class TSaveIndicatorHost {
public:
    // Saves the shown category.
    virtual void SaveCategory() = 0;
    // The shown category holds unsaved changes.
    virtual bool categoryChanged() const = 0;
    // The indicator's place on the category bar.
    virtual QRect buttonRect() const = 0;
    // The skin's save-indicator look at a size.
    virtual QImage buttonPicture(QSize size) const = 0;

protected:
    ~TSaveIndicatorHost() = default;
};

class TSaveIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr int HIDE_DELAY_MS = 700;

    TSaveIndicator(TSaveIndicatorHost& host, QWidget* parent, TCommandRegistry& commands);

    TQWColorButton* const cbtSaveButton;
    QTimer* const tmrHideSavingImage;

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

    TSaveIndicatorHost& host_;
    TCommandRegistry& commands_;
    bool savingShown_ = false;
};
