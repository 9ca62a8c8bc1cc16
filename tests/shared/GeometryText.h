#pragma once
// Layouts written as short text, so that a golden table reads like the rules and a failure
// shows exactly which value moved.
#include "shared/DesignGeometry.h"
#include "ZoomHelper.h"

#include <QRect>
#include <initializer_list>
#include <string>

inline std::string boundsText(const TBounds& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.width) + ","
        + std::to_string(b.height);
}

inline std::string rectText(const QRect& r)
{
    return boundsText({r.x(), r.y(), r.width(), r.height()});
}

// "field:left,top,width,height" with S (description shown) or H (hidden), in placing order.
inline std::string fieldsText(const TPageDesignLayout& layout)
{
    std::string text;
    for (const TFieldPlacement& p : layout.fields) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(p.field) + ":";
        text += p.fieldVisible ? boundsText(p.fieldBounds) + (p.descriptionVisible ? "S" : "H") : "hidden";
    }
    return text;
}
