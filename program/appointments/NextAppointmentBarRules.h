#pragma once
// Widget-free rules of the next-appointment bar: the text and colours for the first appointment of the
// list, and the bar's geometry.
#include "appointments/ReminderEntry.h"
#include "shared/Bounds.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <cstdint>

// Colours are 0x00BBGGRR values, as the settings and skins store them.
QColor colorFromBgr(uint32_t bgr);

struct TPreviewDateLook {
    QString text;
    uint32_t background = 0xC0C0C0;
    uint32_t hover = 0xD7D7D7;
    uint32_t textColor = 0x808080;
    bool bold = false;
    bool blinking = false;  // missed or due now
    bool attention = false; // counts towards the appointment: refreshed at every tick
    friend bool operator==(const TPreviewDateLook&, const TPreviewDateLook&) = default;
};

// first: the list's first appointment (null: the list is empty). Its date is repaired on a copy.
TPreviewDateLook previewDateLook(const TReminderEntry* first, const QDateTime& now);

// How long from now until just after the clock turns to the next minute: the bar's texts change only then.
int msToNextMinute(const QTime& now);

constexpr int32_t PREVIEW_DATE_HEIGHT = 30;
constexpr int32_t PREVIEW_DATE_MIN_WIDTH = 100;

// The stored relative bounds in pixels of the window's outer size, moved (and narrowed when needed) to lie
// whole on the client area.
TBounds getPreviewDateBounds(const TBounds& relative, QSize outerSize, int32_t layoutClientWidth,
    int32_t layoutClientHeight);

// The bar moved off the page tabs drawn at tabs and off the button that deletes a page (each empty: none),
// which it would hide otherwise.
TBounds keepPreviewDateOffTabs(TBounds bar, const TBounds& tabs, const TBounds& deleteTab, int32_t layoutClientWidth);

struct TPreviewDateBarLayout {
    TBounds icon;
    TBounds text;
    TBounds background;
    TBounds close;
    TBounds rightBorder;
};
TPreviewDateBarLayout previewDateBarLayout(int32_t barWidth);

// 8 (drag of the left edge) when the press is on the icon within 10 pixels of its left edge, else 0.
int getPreviewDateDragState(bool onIcon, int x);
