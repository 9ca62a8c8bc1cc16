#pragma once
// What the save indicator needs of the main window: the save itself, the category's changed state and
// the indicator's place and look from the layout and the skin.
#include "shell/SaveIndicator.h"

#include <QObject>

class TForm1;

class TSaveIndicatorHostOfWindow : public QObject, public TSaveIndicatorHost {
    Q_OBJECT
public:
    explicit TSaveIndicatorHostOfWindow(TForm1& form);

    void SaveCategory() override;
    bool categoryChanged() const override;
    QRect buttonRect() const override;
    QImage buttonPicture(QSize size) const override;

private:
    TForm1& form_;
};
