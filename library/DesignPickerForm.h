#pragma once
// The form both design pickers share: thumbnails of the designs with a hidden highlight twin each, OK
// (enabled once a thumbnail is selected) and Cancel. A click selects, a double click chooses at once,
// Enter and OK close with the selection, Esc and Cancel return the design the picker was opened with.
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <cstdint>
#include <vector>

class QPushButton;

// A thumbnail: its normal and hover pictures; presses go to the form.
class TDesignThumbnail : public QLabel {
    Q_OBJECT
public:
    TDesignThumbnail(QWidget* parent, const QImage& normal, const QImage& hover, uint8_t design);
    const uint8_t design;

signals:
    void clicked(TDesignThumbnail* self);
    void doubleClicked(TDesignThumbnail* self);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap normal_;
    QPixmap hover_;
};

struct TDesignThumbnailPlace {
    const char* name; // the thumbnail's component name; its twin adds "b"
    QRect bounds;
    uint8_t design;
};

class TDesignPickerForm : public QDialog {
    Q_OBJECT
public:
    enum class Kind { CATEGORY, PAGE };
    TDesignPickerForm(Kind kind, uint8_t currentDesign, const QString& fontName);

    QLabel* imgBackground;
    QPushButton* xpbOkButton;
    QPushButton* xpbCancelButton;
    std::vector<TDesignThumbnail*> thumbnails;
    std::vector<QLabel*> twins; // the pressed pictures, one per thumbnail
    uint8_t result;

    TDesignThumbnail* thumbnail(const QString& name) const;
    // The twin shown now, or null.
    QLabel* shownTwin() const { return shownTwin_; }

    void ImgageClick(TDesignThumbnail* thumbnail);
    void ImageDoubleClick(TDesignThumbnail* thumbnail);
    void xpbOKButtonclick() { accept(); }
    void xpbCancelButtonclick() { CancelThisDialog(); }
    void CancelThisDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override; // Esc and a close by the window manager cancel
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const uint8_t currentDesign_;
    QLabel* shownTwin_ = nullptr;
};

// The picker while one of the two exports runs.
extern QPointer<TDesignPickerForm> DesignPickerForm;
