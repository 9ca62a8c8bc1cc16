#pragma once
// The hatched frame the freeform editor lays over a text field: it takes the mouse for the field,
// which is disabled meanwhile, and shows by its pen whether it is idle, pressed or was just dragged.
#include <QColor>
#include <QWidget>

class TFreeformFrame : public QWidget {
    Q_OBJECT
public:
    enum Pen { PEN_IDLE, PEN_PRESSED, PEN_DRAGGED };

    // Frame number k belongs to text field k of the page.
    TFreeformFrame(int number, QWidget* page);

    int number() const { return number_; }
    Pen pen() const { return pen_; }
    void setPen(Pen pen);
    static QColor penColor(Pen pen);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    Pen pen_ = PEN_IDLE;
};
