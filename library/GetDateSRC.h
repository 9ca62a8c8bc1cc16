#pragma once
// The appointment editor: a modal dialog filled from one appointment record that returns the edited record;
// the subject "*Cancel*" marks a cancelled dialog. Date list and time rules: AppointmentDates.h.
#include "library/AppointmentDates.h"
#include "shared/ReminderDataRecord.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TGetDateForm : public QDialog {
    Q_OBJECT
public:
    // Takes its own copy of the record; the caller's record is never written.
    TGetDateForm(uint8_t entryMode, const QString& fontName, bool stayOnTop, uint64_t mainHandle,
        const TReminderDataRecord& entry);
    ~TGetDateForm() override;

    // German control names: Betreff subject, Datum date, Uhrzeit time, Ort place, Prioritaet priority,
    // Erinnern remind (the alarm's frame and check box), Art kind.
    QLabel* sttBetreff;
    QLineEdit* edtBetreff;
    QLabel* sttDatum;
    QComboBox* cmbDatum;
    QLabel* sttUhrzeit;
    QComboBox* cmbUhrzeit;
    QLabel* sttOrt;
    QComboBox* cmbOrt;
    QLabel* sttPriority;
    QComboBox* cmbPriortaet;
    QFrame* bvlErinnern;
    QCheckBox* cbxErinnern;
    QComboBox* cmbAlarmArt;
    QComboBox* cmbAlarmRepeat;
    QComboBox* cmbAlarmCount;
    QComboBox* cmbAlarmCountArt;
    QFrame* bvlWiederholung;
    QCheckBox* cbxWiederholung;
    QComboBox* cmbRepetitionTerm;
    QCheckBox* cbxBirthday;
    QComboBox* cmbBirthyear;
    // Monday to Sunday.
    std::array<QCheckBox*, 7> weekdayBoxes;
    QFrame* pnlButtons;
    QPushButton* xpbOkayDate;
    QPushButton* xpbCancelDate;
    QComboBox* cmbReminderDetail;

    void loadReminderRecordToDialog();
    void saveDialogToReminderRecord();
    // A copy of the working record; its texts belong to the caller.
    TReminderDataRecord resultRecord() const;
    const TReminderDataRecord& workingRecord() const { return working; }

    void imgOKButtonclick();
    void xpbCancelDateClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Internationalization();
    void applyFonts();
    void positionDialogElements();
    void checkTodaysWeekday();
    void fillDateList();
    // The time box made valid, and into the working record; see normalizedTime.
    void normalizeTimeText(bool notInThePast);
    // The time box's text made valid; with notInThePast, a one-time appointment today is not before now.
    TNormalizedTime normalizedTime(bool notInThePast) const;
    // Shows the time that OK would take when it is not the one in the box; true when it did.
    bool showTimeMovedToNow();
    void edtBetreffChange();
    void cbxErinnernClick();
    void cmbAlarmRepeatChange();
    void cmbAlarmCountChange();
    void cmbAlarmCountArtChange();
    void cbxWiederholungClick();
    void cmbRepetitionTermChange();
    void cmbReminderDetailChange();
    void cbxDayClick(QCheckBox* box);
    void cbxBirthdayClick();
    void showCountAndUnit(bool show);
    void followMonday();
    bool enterClosesAsOk();
    bool isTimeBox(const QObject* watched) const;

    QWidget* client_; // the client area below the caption: every control is on it
    uint8_t EntryMode;
    QString FontName;
    bool StayOnTop;
    uint64_t MainHandle;
    TReminderDataRecord working;
    QDateTime dateListStart;
    bool subjectClickSelects = true;
};

// The dialog while GetDate runs.
extern QPointer<TGetDateForm> GetDateForm;
