/*
 * A rich-text box whose zoom rescales its font by the new percentage over the old one.
 */
#include "pages/TextFieldControl.h"

TextFieldStandIn::TextFieldStandIn(QWidget* parent)
    : QTextEdit(parent)
{
}

void TextFieldStandIn::setZoom(int percent)
{
    if (percent <= 0 || percent == zoom_)
        return;
    QFont f = font();
    if (f.pointSizeF() > 0) {
        // From 100 to 150, 12 pt becomes 18 pt; a pixel-sized font keeps its size, but the new
        // zoom is still stored.
        f.setPointSizeF(f.pointSizeF() * percent / zoom_);
        setFont(f);
    }
    zoom_ = percent;
}
