/*
 * Builds and runs the about box: a fixed 300 x 330 picture under a caption, gray text labels, a
 * link label and a picture OK button. The constructor lays out the controls and makes the box the
 * event filter of the link and the background, and eventFilter turns their mouse events into the
 * link's hover colour, its click and a window drag. The link turns black while the pointer moves
 * over it and back to gray when it moves over the background, so its colour follows whichever of
 * the two last saw the pointer. showAboutDialog creates the box, publishes it through AboutBox
 * while it runs and deletes it afterwards, also when running it throws.
 */
#include "library/ShowAboutSRC.h"

#include "library/CongruencySRC.h"
#include "library/ConfigWidgets.h"
#include "library/DialogArtwork.h"
#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"
#include "library/PictureButton.h"
#include "platform/WindowTopmost.h"
#include "shared/GeneralHelperLibrary.h"
#include "shared/MakerAddresses.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

QPointer<TAboutBox> AboutBox;

namespace {

// Makes one gray, transparent label at bounds; font and style are set before fitLabelToText, so
// the fit measures the text in its final font.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect bounds, int pixels, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(bounds);
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128); background: transparent;"));
    // A font standing in for Verdana may need a pixel more: the lines are transparent and may overlap.
    fitLabelToText(label);
    return label;
}

} // namespace

TAboutBox::TAboutBox(bool stayOnTop, uint64_t mainHandle)
    : TKeyClosedDialog(nullptr, kWindowWithoutButtons)
    , StayOnTop(stayOnTop)
    , MainHandle(mainHandle)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("About Corvellum"));
    QWidget* client = addCaptionAndSingleBorder(this, {300, 330});
    setToolTipDuration(25000);

    imgAboutBackground = new QLabel(client);
    imgAboutBackground->setObjectName(QStringLiteral("imgAboutBackground"));
    imgAboutBackground->setGeometry(0, 0, 300, 330);
    imgAboutBackground->setPixmap(QPixmap::fromImage(aboutBackground()));
    // Mouse tracking delivers moves with no button held, which the background's part of the hover
    // colouring in eventFilter needs; the link label below is set up the same way.
    imgAboutBackground->setMouseTracking(true);
    imgAboutBackground->installEventFilter(this);

    lblVersion = makeLabel(client, "lblVersion", QStringLiteral("Version:"), {16, 206, 100, 14}, 12, true);
    lblVersionString
        = makeLabel(client, "lblVersionString", QString::fromLatin1(CV_VERSION_TEXT), {85, 206, 200, 14}, 12, true);
    lblMaker1 = makeLabel(client, "lblMaker1", QStringLiteral("Corvellum is made by a small team of"),
        {17, 226, 250, 12}, 10, false);
    lblMaker2 = makeLabel(client, "lblMaker2", QStringLiteral("volunteers who keep their own notes in it."),
        {17, 238, 250, 12}, 10, false);
    lblMaker3 = makeLabel(client, "lblMaker3",
        QStringLiteral("Questions: ") + QString::fromUtf16(CORVELLUM_SUPPORT_ADDRESS), {17, 250, 250, 12}, 10, false);

    llaGoHome = makeLabel(client, "llaGoHome", QString::fromUtf16(CORVELLUM_HOME_PAGE), {17, 262, 250, 14}, 12, false);
    llaGoHome->setCursor(Qt::PointingHandCursor);
    llaGoHome->setToolTip(QStringLiteral("Click here to launch the Corvellum - Homepage where you can get the\r\n"
                                         "latest updates of Corvellum and new Skins!"));
    llaGoHome->setMouseTracking(true);
    llaGoHome->installEventFilter(this);

    imgOKButton = new TPictureButton(client);
    imgOKButton->setObjectName(QStringLiteral("imgOKButton"));
    imgOKButton->setGeometry(220, 294, 66, 23);
    const QColor face(120, 170, 220);
    imgOKButton->setPictures(pictureButtonFace({66, 23}, face, 0), pictureButtonFace({66, 23}, face, 1),
        pictureButtonFace({66, 23}, face, 2));
    imgOKButton->setCaption(QStringLiteral("OK"));
    connect(imgOKButton, &TPictureButton::clicked, this, &TAboutBox::imgOKButtonClick);
}

// A style sheet replaces the widget's previous one, so the transparent background from makeLabel
// is restated here along with the new colour.
void TAboutBox::setLinkColour(const QColor& colour)
{
    llaGoHome->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

void TAboutBox::llaGoHomeClick()
{
    openWithShell(QString::fromUtf16(CORVELLUM_HOME_PAGE));
}

void TAboutBox::llaGoHomeMouseMove()
{
    setLinkColour(Qt::black);
}

void TAboutBox::imgAboutBackgroundMouseMove()
{
    setLinkColour(QColor(128, 128, 128));
}

void TAboutBox::imgOKButtonClick()
{
    accept();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == llaGoHome) {
        // Enter as well as MouseMove, so the link turns black as soon as the pointer enters it.
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter)
            llaGoHomeMouseMove();
        else if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            llaGoHomeClick();
    } else if (watched == imgAboutBackground) {
        if (event->type() == QEvent::MouseMove)
            imgAboutBackgroundMouseMove();
        else if (event->type() == QEvent::MouseButtonPress)
            return dragByBackground(this, static_cast<QMouseEvent*>(event));
    }
    return TKeyClosedDialog::eventFilter(watched, event);
}

void showAboutDialog(bool stayOnTop, uint64_t mainHandle)
{
    // Published through the QPointer AboutBox, which becomes null once the box is deleted below.
    auto* box = new TAboutBox(stayOnTop, mainHandle);
    AboutBox = box;
    try {
        runLibraryDialog(box, mainHandle, box->size(), [&] {
            if (stayOnTop) {
                // winId() creates the native window, so setTopmost has a window to act on before
                // the box is shown.
                box->winId();
                platform::setTopmost(box, true);
            }
        });
    } catch (...) {
        // The box is deleted on the way out of an exception too, then the exception goes on to the
        // caller.
        delete box;
        throw;
    }
    delete box;
}
