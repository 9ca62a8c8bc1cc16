#pragma once
// The about box: version, the maker's home page as a link and a few lines about the maker.
#include "library/KeyClosedDialog.h"

#include <QPointer>
#include <cstdint>

class QLabel;
class TPictureButton;

class TAboutBox : public TKeyClosedDialog {
    Q_OBJECT
public:
    TAboutBox(bool stayOnTop, uint64_t mainHandle);

    QLabel* imgAboutBackground;
    QLabel* lblVersion;
    QLabel* lblVersionString;
    QLabel* llaGoHome;
    QLabel* lblMaker1;
    QLabel* lblMaker2;
    QLabel* lblMaker3;
    TPictureButton* imgOKButton;

    void llaGoHomeClick();
    void llaGoHomeMouseMove();
    void imgAboutBackgroundMouseMove();
    void imgOKButtonClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkColour(const QColor& colour);

    bool StayOnTop;
    uint64_t MainHandle;
};

// The box while ShowAbout runs.
extern QPointer<TAboutBox> AboutBox;
