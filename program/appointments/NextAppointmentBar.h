#pragma once
// The next-appointment bar that floats over the main window: one line about the list's first appointment,
// coloured by how near it is, blinking while one is missed or due. It can be moved by its text, widened at
// its right border and at the left edge of its icon, and closed. The appointments controller owns one and is its host.
#include "appointments/NextAppointmentBarRules.h"
#include "pages/FrameZones.h"
#include "shared/LoadSaveReminder.h"

#include <QPoint>
#include <QWidget>

struct TWindowLayout;
class QLabel;
class QTimer;

// What the bar needs of the main window.
class TNextAppointmentBarHost {
public:
    virtual TReminderConfig& barConfig() = 0;
    // The list's first appointment; null when the list is empty.
    virtual const TReminderEntry* firstAppointment() const = 0;
    // The main window's outer size, the reference of the stored position.
    virtual QSize outerSize() const = 0;
    virtual void barConfigChanged() = 0;
    // Where the page tabs are drawn, in the coordinates of the bar's parent; empty when there are none.
    virtual QRect pageTabsRect() const = 0;
    // Where the button that deletes the shown page lies, in the same coordinates; empty when hidden.
    virtual QRect deletePageButtonRect() const = 0;
    // The appointment panel: toggled, shown when hidden (row 1 selected), and its menu at a global point.
    virtual void toggleAppointmentPanel() = 0;
    virtual void showAppointmentPanelIfHidden() = 0;
    virtual void openReminderMenu(QPoint globalPos) = 0;

protected:
    ~TNextAppointmentBarHost() = default;
};

class TNextAppointmentBar : public QWidget {
    Q_OBJECT
public:
    TNextAppointmentBar(TNextAppointmentBarHost& host, const TWindowLayout& layout, QWidget* parent);
    bool previewDateBlinking = false;
    bool previewDateAttention = false;

    void PreviewDateEin(); // "next appointment on": show the bar
    void PreviewDateAus(); // "next appointment off": hide it
    // Text and colours for the clock's minute; while the bar is shown, it refreshes itself again as soon as
    // the clock turns to the next minute, whether the watcher ticks or not.
    void RefreshPreviewDate();
    // One tick of the watcher: colours swapped while blinking, the hover colour while the pointer is on it.
    void blinkPreviewDate();
    // The watcher rests: no tick will swap the colours back, so the bar shows its own.
    void restPreviewDate();
    TBounds getPreviewDateBounds() const;
    void layoutPreviewDateBar();
    // The page tabs changed (added, removed, renamed, scrolled): laid out again, off the tabs, once the
    // changes of this turn of the event loop are done.
    void followPageTabs();
    void applyPreviewDateFontSize();
    void SetPreviewDateFirstStartPosition();
    void PutPreviewDatePositionToCoordinates();

    const TPreviewDateLook& look() const { return look_; }
    // The text as drawn: ended with "..." where the bar is too narrow for it.
    QString shownText() const;
    QLabel* PreviewDateBar() const { return text_; }
    QLabel* imgPreviewDateIcon() const { return icon_; }
    QLabel* imgPreviewDateClose() const { return close_; }
    QLabel* imgPreviewDateRightBorder() const { return rightBorder_; }
    QLabel* imgPreviewDateBackground() const { return background_; }
    QTimer* minuteTimer() const { return minuteTimer_; }
    int dragState() const { return dragState_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNextAppointmentBarHost& host;
    const TWindowLayout& layout_;
    enum { DRAG_NONE = ZONE_OUTSIDE, DRAG_RIGHT = ZONE_RIGHT, DRAG_LEFT = ZONE_LEFT, DRAG_MOVE = ZONE_INSIDE };
    void paintColors(uint32_t background, uint32_t text);
    // The look's colours: hover, or swapped in the second half of a blink.
    void paintLook();
    void placeChildren(int width);
    void endDrag();
    uint8_t showMode() const;

    QLabel* icon_;
    QLabel* background_;
    QLabel* text_;
    QLabel* close_;
    QLabel* rightBorder_;
    QTimer* minuteTimer_;
    QTimer* tabsTimer_;
    TPreviewDateLook look_;
    bool blinkSwapped_ = false;
    bool hovered_ = false;
    int dragState_ = DRAG_NONE;
    QPoint dragStartPoint_; // global pointer at the press
    QRect dragStartGeometry_;
    bool iconPressed_ = false;
};
