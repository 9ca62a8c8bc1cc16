#pragma once
// Colours of the page elements as the category file stores them: 32-bit colour values (00BBGGRR for
// plain RGB, 0xFF000000 + index for a system colour). An element shows the colour through its
// palette and keeps the value it was given, so that a system colour is written back as itself.
#include <QColor>
#include <cstdint>

class QWidget;

// The colour a value shows as; system colours follow the application's palette.
QColor colorOfValue(uint32_t value, const QColor& fallback);
uint32_t valueOfColor(const QColor& color);

// Background of a title line, description line or text field.
void setElementBackgroundValue(QWidget* element, uint32_t value);
uint32_t elementBackgroundValue(const QWidget* element);
// Font colour of a whole title or description line.
void setElementFontValue(QWidget* element, uint32_t value);
uint32_t elementFontValue(const QWidget* element);
