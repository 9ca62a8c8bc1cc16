#pragma once
// The welcome box of the first start: a shaped picture with a few text lines and a start button; Enter,
// Esc or a click anywhere on it closes it.
#include "library/KeyClosedDialog.h"

#include <QPointer>

class QLabel;
class TPictureButton;

class TWelcomeBox : public TKeyClosedDialog {
    Q_OBJECT
public:
    TWelcomeBox();

    QLabel* imgWelcomeBackground;
    QLabel* lblText1;
    QLabel* lblText2;
    QLabel* lblText3;
    QLabel* lblText4;
    QLabel* lblText5;
    QLabel* lblText6;
    QLabel* lblText7;
    QLabel* lblText8;
    QLabel* lblText9;
    TPictureButton* imgStartButton;

    void imgStartButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The box while ShowWelcome runs.
extern QPointer<TWelcomeBox> WelcomeBox;
