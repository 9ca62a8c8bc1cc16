#pragma once
// The font colour button of the formatting tool bar: "A" applies the current colour, its drop-down
// (also opened by a right click) picks another one from the menu's colours or "&Other...". The main
// window's topmost state is given up while the list is open.
#include <QColor>
#include <QToolButton>
#include <cstdint>

class QMenu;

class TFontColorButton : public QToolButton {
    Q_OBJECT
public:
    explicit TFontColorButton(QWidget* parent = nullptr);

    uint32_t colorValue() const { return color_; } // 00BBGGRR, red at start
    void setColorValue(uint32_t color);
    QMenu* cobFontColorButton() const { return list_; }

signals:
    // A click on "A" or a colour picked from the list: apply this colour.
    void applyColor(uint32_t color);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void pick(uint32_t color);
    uint32_t color_ = 0x0000FF;
    QMenu* list_;
};

// The fourteen font colours of the element menu, in its order: handler name stem, caption, 00BBGGRR.
struct TFontColorRow {
    const char* name; // "Red" for mnuColorRedClick
    const char* caption;
    uint32_t color;
};
extern const TFontColorRow kFontColors[14];
