/*
 * Builds the alarm popup: a modeless, self-deleting window of fixed 400 x 210 with a painted frame
 * and caption, and a 392 x 165 client area holding two alternative background pictures, the title,
 * time, date and two subject lines, and a picture OK button. alarmPopupTexts decides, apart from
 * any widget, what the labels say for a kind and a subject, and the constructor applies it after
 * laying the labels out. A 500 ms timer alerts for the window while the last call of
 * showAlarmPopup asked for flashing. Each call of showAlarmPopup makes a new window and records it
 * in ShowAlarmDialog, so several popups can stand at once.
 */
#include "library/ShowAlarmSRC.h"

#include "library/DialogEntries.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"
#include "library/PictureButton.h"
#include "platform/WindowTopmost.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

QPointer<TShowAlarmDialog> ShowAlarmDialog;

namespace {

// The flashing of every open popup follows the last call.
bool lastFlash = false;

// The window: a single border around the client area, the caption strip above it.
constexpr QSize kWindowSize(400, 210);
constexpr QSize kClientSize(392, 165);
// With these sizes kBorder is (400 - 392) / 2 = 4 and kCaptionBottom is 210 - 165 - 4 = 41: the
// client area starts at (4, 41) and the caption strip spans y 4 to 41.
constexpr int kBorder = (400 - 392) / 2;
constexpr int kCaptionBottom = 210 - 165 - kBorder;

// A subject is split after 30 characters and shows at most 90: 30 on the first line, 60 on the
// second; the rest is dropped.
constexpr int kSubjectLine = 30;
constexpr int kSubjectShown = 90;

// The family is replaced by fontName in the constructor's loop, so only size, weight and the style
// hint set here last.
QLabel* makeLabel(QWidget* parent, const char* name, int pixelSize, bool bold, bool serif)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    if (serif)
        font.setStyleHint(QFont::Serif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// The popup's pictures, built into the library.
QImage picture(const char* name)
{
    return QImage(QStringLiteral(":/librarypictures/") + QLatin1String(name));
}

} // namespace

TAlarmPopupTexts alarmPopupTexts(const QString& alarmKind, const QString& subject, int repeatCount)
{
    TAlarmPopupTexts t;
    // Any kind other than the three named gets "Repetition", and only "REPETITION" also switches
    // to the repetition picture and text below.
    if (alarmKind == u"VORALARM")
        t.title = QStringLiteral("Advance Warning");
    else if (alarmKind == u"ALARM")
        t.title = QStringLiteral("Reminder");
    else if (alarmKind == u"MISSED")
        t.title = QStringLiteral("Missed");
    else
        t.title = QStringLiteral("Repetition");

    if (alarmKind == u"REPETITION") {
        t.repetition = true;
        // A count of 0 or 1 gives the plain sentence; 3 gives "A date will be repeated 3×:", with
        // the subject on the second line.
        t.line1 = repeatCount <= 1 ? QStringLiteral("A date will be repeated: ")
                                   : QStringLiteral("A date will be repeated %1\u00D7:").arg(repeatCount);
        t.line2 = subject;
    } else if (subject.size() <= kSubjectLine) {
        t.line1Visible = false;
        t.line2 = subject;
        t.line2Top = 70;
    } else {
        t.line1 = subject.left(kSubjectLine);
        t.line2 = subject.mid(kSubjectLine, kSubjectShown - kSubjectLine);
    }
    return t;
}

TShowAlarmDialog::TShowAlarmDialog(const QString& alarmKind, const QString& subject, const QString& dateText,
    const QString& timeText, int repeatCount, const QString& fontName)
    : QDialog(nullptr, kWindowWithoutButtons)
{
    setObjectName(QStringLiteral("ShowAlarmDialog"));
    // With WA_DeleteOnClose, closing deletes the window, its timer and its controls, and
    // ShowAlarmDialog turns null.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFixedSize(kWindowSize);
    client_ = new QWidget(this);
    client_->setGeometry(QRect(QPoint(kBorder, kCaptionBottom), kClientSize));
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    client_->setPalette(pal);

    imgRepetition = makeLabel(client_, "imgRepetition", 12, false, false);
    imgAlarm = makeLabel(client_, "imgAlarm", 12, false, false);
    imgRepetition->setPixmap(QPixmap::fromImage(picture("AlarmRepetitionBackground.png")));
    imgAlarm->setPixmap(QPixmap::fromImage(picture("AlarmBackground.png")));
    // Both pictures fill the client area; the texts later decide which one is visible.
    for (QLabel* background : {imgRepetition, imgAlarm})
        background->setGeometry(0, 0, 392, 165);

    lblDefinitionTermin = makeLabel(client_, "lblDefinitionTermin", 16, true, true);
    lblUhrzeit = makeLabel(client_, "lblUhrzeit", 16, true, false);
    lblPoint = makeLabel(client_, "lblPoint", 12, false, false);
    lblDatum = makeLabel(client_, "lblDatum", 16, false, false);
    lblTermin1 = makeLabel(client_, "lblTermin1", 16, false, false);
    lblTermin2 = makeLabel(client_, "lblTermin2", 16, false, false);
    imgOKButton = new TPictureButton(client_);
    imgOKButton->setObjectName(QStringLiteral("imgOKButton"));
    imgOKButton->setPictures(picture("AlarmOK.png"), picture("AlarmOKHot.png"), picture("AlarmOKPressed.png"));
    connect(imgOKButton, &TPictureButton::clicked, this, &TShowAlarmDialog::closeDialog);

    tmrAlarmTimer = new QTimer(this);
    tmrAlarmTimer->setObjectName(QStringLiteral("tmrAlarmTimer"));
    tmrAlarmTimer->setInterval(500);
    connect(tmrAlarmTimer, &QTimer::timeout, this, &TShowAlarmDialog::tmrAlarmTimerTimer);
    tmrAlarmTimer->start();

    QFont captionFont = font();
    captionFont.setFamily(fontName);
    setFont(captionFont);
    // Runs after every control is created, so each child widget gets fontName as its family while
    // keeping the size and weight makeLabel gave it.
    for (QWidget* control : findChildren<QWidget*>()) {
        QFont font = control->font();
        font.setFamily(fontName);
        control->setFont(font);
    }

    imgOKButton->setGeometry(311, 129, 66, 23);
    lblDefinitionTermin->setGeometry(100, 5, 197, 19);
    lblUhrzeit->setGeometry(300, 5, 93, 19);
    lblDatum->setGeometry(100, 34, 290, 24);
    lblTermin1->setGeometry(100, 61, 290, 24);
    lblTermin2->setGeometry(100, 89, 290, 24);

    const TAlarmPopupTexts texts = alarmPopupTexts(alarmKind, subject, repeatCount);
    lblDefinitionTermin->setText(texts.title);
    setWindowTitle(texts.title);
    imgRepetition->setVisible(texts.repetition);
    imgAlarm->setVisible(!texts.repetition);
    lblTermin1->setText(texts.line1);
    lblTermin1->setVisible(texts.line1Visible);
    lblTermin2->setText(texts.line2);
    // Only the vertical position changes: 89 by default, 70 for a short subject on its own.
    lblTermin2->move(lblTermin2->x(), texts.line2Top);
    lblUhrzeit->setText(timeText);
    lblDatum->setText(dateText);
}

void TShowAlarmDialog::closeDialog()
{
    // Stops the alerts; the close then deletes the window because of WA_DeleteOnClose.
    tmrAlarmTimer->stop();
    close();
}

void TShowAlarmDialog::keyPressEvent(QKeyEvent* event)
{
    // Return, the keypad's Enter and Escape close the popup; any other key goes on to QDialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        closeDialog();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TShowAlarmDialog::mousePressEvent(QMouseEvent* event)
{
    // The caption, the border and the background drag the window.
    if (!dragByBackground(this, event))
        QDialog::mousePressEvent(event);
}

void TShowAlarmDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The frame picture is drawn under the children; the title goes in white bold into the caption
    // strip at x 12, y 4, 376 wide and 37 high (2 * 4 + 4, 400 - 16 - 8, 41 - 4).
    painter.drawImage(0, 0, picture("AlarmFrame.png"));
    QFont font = this->font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(2 * kBorder + 4, kBorder, width() - 4 * kBorder - 8, kCaptionBottom - kBorder),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, windowTitle());
}

void TShowAlarmDialog::tmrAlarmTimerTimer()
{
    // A duration of 0 alerts until the window is activated; the check on lastFlash makes one call
    // of showAlarmPopup switch the flashing of every open popup.
    if (lastFlash && isVisible())
        QApplication::alert(this, 0);
}

void showAlarmPopup(const QString& alarmKind, const QString& subject, const QString& dateText, const QString& timeText,
    const QString& location, int repeatCount, bool reserved, bool flash, const QString& fontName, uint64_t mainHandle)
{
    Q_UNUSED(location)
    Q_UNUSED(reserved)
    lastFlash = flash;
    // The tooltip palette is application-wide, so this colour applies to every tooltip from here
    // on.
    QPalette tips = QToolTip::palette();
    tips.setColor(QPalette::ToolTipBase, QColor(201, 227, 253));
    QToolTip::setPalette(tips);

    auto* dialog = new TShowAlarmDialog(alarmKind, subject, dateText, timeText, repeatCount, fontName);
    ShowAlarmDialog = dialog;

    centreOnMonitorOf(dialog, mainHandle, kWindowSize);
    dialog->show();
    // Made topmost after show, once the native window exists, then raised and activated.
    platform::setTopmost(dialog, true);
    dialog->raise();
    dialog->activateWindow();
}
