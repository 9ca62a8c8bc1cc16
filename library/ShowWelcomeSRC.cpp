#include "library/ShowWelcomeSRC.h"

#include "library/ConfigWidgets.h"
#include "library/DialogArtwork.h"
#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/PictureButton.h"
#include "platform/WindowTopmost.h"

#include <QApplication>
#include <QBitmap>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

QPointer<TWelcomeBox> WelcomeBox;

TWelcomeBox::TWelcomeBox()
    : TKeyClosedDialog(nullptr, kWindowWithoutButtons)
{
    setObjectName(QStringLiteral("WelcomeBox"));
    // Invisible without a border, but it lets window managers and tests find the box.
    setWindowTitle(QStringLiteral("Welcome to Corvellum"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setFixedSize(559, 340);

    const QImage background = welcomeBackground();
    imgWelcomeBackground = new QLabel(this);
    imgWelcomeBackground->setGeometry(0, 0, 560, 340);
    imgWelcomeBackground->setPixmap(QPixmap::fromImage(background));
    // The picture's transparent parts are not part of the window.
    setMask(QPixmap::fromImage(background).mask());

    const QString texts[9] = {QStringLiteral("Welcome to Corvellum!"), QStringLiteral("Corvellum is your new"),
        QStringLiteral("information database and organizer."), QString(),
        QStringLiteral("Use it to store all your notes, dates,"), QStringLiteral("bookmarks,.. everything!"), QString(),
        QStringLiteral("Thank you for testing Corvellum!"), QString()};
    const int tops[9] = {47, 66, 86, 106, 122, 142, 162, 181, 201};
    QLabel** lines[9]
        = {&lblText1, &lblText2, &lblText3, &lblText4, &lblText5, &lblText6, &lblText7, &lblText8, &lblText9};
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(17);
    for (int i = 0; i < 9; ++i) {
        QLabel* line = new QLabel(texts[i], this);
        line->setObjectName(QStringLiteral("lblText%1").arg(i + 1));
        line->setGeometry(39, tops[i], 450, 20);
        line->setFont(font);
        line->setStyleSheet(QStringLiteral("color: black; background: transparent;"));
        // A font standing in for Verdana may need a pixel more: the lines are transparent and may overlap.
        fitLabelToText(line);
        line->installEventFilter(this);
        *lines[i] = line;
    }
    imgWelcomeBackground->installEventFilter(this);

    imgStartButton = new TPictureButton(this);
    imgStartButton->setObjectName(QStringLiteral("imgStartButton"));
    imgStartButton->setGeometry(491, 220, 41, 41);
    imgStartButton->setPictures(welcomeStartButton(0), welcomeStartButton(1), welcomeStartButton(2));
    connect(imgStartButton, &TPictureButton::clicked, this, &TWelcomeBox::imgStartButtonClick);
}

void TWelcomeBox::imgStartButtonClick()
{
    accept();
}

bool TWelcomeBox::eventFilter(QObject* watched, QEvent* event)
{
    // The background and every text line close the box like the start button.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        imgStartButtonClick();
        return true;
    }
    return TKeyClosedDialog::eventFilter(watched, event);
}

namespace {
// The program's visible main window, when there is one.
QWidget* visibleMainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return widget;
    return nullptr;
}
} // namespace

void showWelcomeDialog()
{
    auto* box = new TWelcomeBox;
    WelcomeBox = box;
    try {
        // Window-modal on the main window keeps alarm popups working; without one, modal to the application.
        if (QWidget* main = visibleMainWindow()) {
            box->setParent(main, box->windowFlags());
            box->setWindowModality(Qt::WindowModal);
        } else {
            box->setWindowModality(Qt::ApplicationModal);
        }
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            box->move(area.left() + qRound(area.width() / 2.0 - 559 / 2.0),
                area.top() + qRound(area.height() / 2.0 - 340 / 2.0));
        }
        box->winId();
        platform::setTopmost(box, true);
        box->exec();
    } catch (...) {
        delete box;
        throw;
    }
    delete box;
}
