/*
 * Implements the font colour tool button. Pressing the button part emits the current colour, while
 * the drop-down lists the fourteen colours of kFontColors with swatches, plus a colour dialog
 * entry. Picking a colour either way stores it, tints the "A" with it and emits applyColor.
 */
#include "categories/FontColorButton.h"

#include "categories/ElementColors.h"
#include "platform/ColorChooser.h"
#include "shell/StayOnTop.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

// Values are 00BBGGRR, so red is 0x0000FF, and Dark Red 0x000080 becomes QColor(128, 0, 0) through
// colorOfValue.
const TFontColorRow kFontColors[14] = {
    {"Red", "&Red", 0x0000FF},
    {"Blue", "&Blue", 0xFF0000},
    {"Lime", "&Lime", 0x00FF00},
    {"Yellow", "&Yellow", 0x00FFFF},
    {"Pink", "&Pink", 0xFF00FF},
    {"Silver", "&Silver", 0xC0C0C0},
    {"Black", "Bla&ck", 0x000000},
    {"Maroon", "&Dark Red", 0x000080},
    {"Navy", "Dark Bl&ue", 0x800000},
    {"Green", "&Green", 0x008000},
    {"Aqua", "&Aqua", 0xFFFF00},
    {"Purple", "&Purple", 0x800080},
    {"Gray", "Gr&ay", 0x808080},
    {"White", "&White", 0xFFFFFF},
};

namespace {

QIcon swatch(uint32_t color)
{
    // A 14×14 square of the colour. The grey rectangle from 0,0 to 13,13 outlines its outer
    // pixels, so light colours such as White stay visible.
    QPixmap picture(14, 14);
    picture.fill(colorOfValue(color, Qt::black));
    QPainter painter(&picture);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(picture);
}

} // namespace

TFontColorButton::TFontColorButton(QWidget* parent)
    : QToolButton(parent)
    , list_(new QMenu(this))
{
    setObjectName(QStringLiteral("cbtFontColor"));
    list_->setObjectName(QStringLiteral("cobFontColorButton"));
    setText(QStringLiteral("A"));
    setPopupMode(QToolButton::MenuButtonPopup);
    setMenu(list_);
    for (const TFontColorRow& row : kFontColors) {
        QAction* item = list_->addAction(swatch(row.color), QString::fromLatin1(row.caption));
        // Each entry captures its own colour value, so the table is not read again when the entry
        // is triggered.
        connect(item, &QAction::triggered, this, [this, color = row.color] { pick(color); });
    }
    list_->addSeparator();
    QAction* other = list_->addAction(QStringLiteral("&Other..."));
    connect(other, &QAction::triggered, this, [this] {
        // The dialog starts at the current colour, and stay-on-top is suspended while it is open.
        // A cancelled dialog changes nothing.
        const QColor current = colorOfValue(color_, Qt::red);
        suspendStayOnTop();
        const QColor chosen = platform::chooseColor(current, this); // invalid: cancelled
        resumeStayOnTop();
        if (chosen.isValid())
            pick(valueOfColor(chosen));
    });
    // The list may open over a window that stays on top.
    connect(list_, &QMenu::aboutToShow, this, [] { suspendStayOnTop(); });
    connect(list_, &QMenu::aboutToHide, this, [] { resumeStayOnTop(); });
    // The button part applies the stored colour without changing it.
    connect(this, &QToolButton::clicked, this, [this] { emit applyColor(color_); });
    // Called once, so the "A" shows the starting red before any pick.
    setColorValue(color_);
}

void TFontColorButton::setColorValue(uint32_t color)
{
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::ButtonText, colorOfValue(color, Qt::red));
    setPalette(palette);
    setToolTip(QStringLiteral("Font color"));
}

void TFontColorButton::pick(uint32_t color)
{
    setColorValue(color);
    emit applyColor(color);
}

void TFontColorButton::mousePressEvent(QMouseEvent* event)
{
    // A right click opens the list instead of pressing the button, so it does not apply the
    // colour.
    if (event->button() == Qt::RightButton) {
        showMenu();
        return;
    }
    QToolButton::mousePressEvent(event);
}
