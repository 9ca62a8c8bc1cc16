#include "categories/ElementColors.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char kBackgroundProperty[] = "cvBackgroundValue";
constexpr char kFontProperty[] = "cvFontValue";
constexpr uint32_t kSystemColor = 0xFF000000;

// The palette role nearest to each system colour index; indices without one show the fallback.
QColor systemColor(uint32_t index, const QColor& fallback)
{
    const QPalette pal = QApplication::palette();
    switch (index) {
    case 1:
    case 12:
    case 15:
    case 22: return pal.color(QPalette::Button);
    case 4:
    case 5:
    case 30: return pal.color(QPalette::Base);
    case 7:
    case 8:
    case 9:
    case 18:
    case 23: return pal.color(QPalette::Text);
    case 2:
    case 13:
    case 29: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 16:
    case 21: return pal.color(QPalette::Dark);
    case 17:
    case 19: return pal.color(QPalette::PlaceholderText);
    case 20: return pal.color(QPalette::Light);
    case 24: return pal.color(QPalette::ToolTipBase);
    case 26: return pal.color(QPalette::Link);
    default: return fallback;
    }
}

// The value the element was given, while its palette still shows it; else the colour shown.
uint32_t storedOrShown(const QWidget* element, const char* property, QPalette::ColorRole role, const QColor& fallback)
{
    const QColor shown = element->palette().color(role);
    const QVariant stored = element->property(property);
    if (stored.isValid()) {
        const uint32_t value = stored.toUInt();
        if (colorOfValue(value, fallback) == shown)
            return value;
    }
    return valueOfColor(shown);
}

// Gives the element the palette and remembers the value. A palette that changes nothing is not set
// again: every category switch gives every element its colours, and setting a palette is costly.
void applyElementPalette(QWidget* element, const QPalette& pal, const char* property, uint32_t value)
{
    const QPalette& current = element->palette();
    const bool same
        = element->testAttribute(Qt::WA_SetPalette) && pal == current && pal.resolveMask() == current.resolveMask();
    if (!same)
        element->setPalette(pal);
    element->setProperty(property, value);
}

} // namespace

QColor colorOfValue(uint32_t value, const QColor& fallback)
{
    if ((value & 0xFF000000) == kSystemColor)
        return systemColor(value & 0x00FFFFFF, fallback);
    if (value > 0x00FFFFFF) // clNone, clDefault and other special values
        return fallback;
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

uint32_t valueOfColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return uint32_t(rgb.red()) | uint32_t(rgb.green()) << 8 | uint32_t(rgb.blue()) << 16;
}

void setElementBackgroundValue(QWidget* element, uint32_t value)
{
    if (!element)
        return;
    const QColor color = colorOfValue(value, Qt::white);
    QPalette pal = element->palette();
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Window, color);
    applyElementPalette(element, pal, kBackgroundProperty, value);
}

uint32_t elementBackgroundValue(const QWidget* element)
{
    return element ? storedOrShown(element, kBackgroundProperty, QPalette::Base, Qt::white) : 0x00FFFFFF;
}

void setElementFontValue(QWidget* element, uint32_t value)
{
    if (!element)
        return;
    QPalette pal = element->palette();
    pal.setColor(QPalette::Text, colorOfValue(value, Qt::black));
    applyElementPalette(element, pal, kFontProperty, value);
}

uint32_t elementFontValue(const QWidget* element)
{
    return element ? storedOrShown(element, kFontProperty, QPalette::Text, Qt::black) : 0;
}
