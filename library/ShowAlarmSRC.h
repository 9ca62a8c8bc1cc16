#pragma once
// The alarm popup: a small modeless, topmost window about one appointment (advance warning, alarm,
// missed alarm or repetition). It draws its own single border and caption (no window buttons), flashes,
// can be dragged by its background, closes with OK, Enter or Esc and deletes itself; several can stand
// at once.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLabel;
class QTimer;
class TPictureButton;

// What the popup shows for a kind and a subject, apart from the widgets.
struct TAlarmPopupTexts {
    QString title;           // also the window caption
    bool repetition = false; // the repetition picture instead of the alarm picture
    QString line1;           // lblTermin1
    bool line1Visible = true;
    QString line2; // lblTermin2
    int line2Top = 89;
};
TAlarmPopupTexts alarmPopupTexts(const QString& alarmKind, const QString& subject, int repeatCount);

class TShowAlarmDialog : public QDialog {
    Q_OBJECT
public:
    TShowAlarmDialog(const QString& alarmKind, const QString& subject, const QString& dateText, const QString& timeText,
        int repeatCount, const QString& fontName);

    // German control names: Termin appointment (the definition line and the two subject lines),
    // Uhrzeit time, Datum date.
    QLabel* lblDefinitionTermin;
    QLabel* lblUhrzeit;
    QLabel* imgRepetition;
    QLabel* lblPoint;
    QTimer* tmrAlarmTimer;
    QLabel* imgAlarm;
    QLabel* lblDatum;
    QLabel* lblTermin1;
    QLabel* lblTermin2;
    TPictureButton* imgOKButton;

    void closeDialog();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void tmrAlarmTimerTimer();
    QWidget* client_; // the 392 x 165 area inside the border and caption; the controls' parent
};

// The window last created (null once it is closed).
extern QPointer<TShowAlarmDialog> ShowAlarmDialog;
