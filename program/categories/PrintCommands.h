#pragma once
// The printing commands of the main window: the appointment grid as a paged table, the shown page as a
// picture (also left on the clipboard), one text field and the whole category through the library's print
// preview. The window wires the hooks; each one is required.
#include "categories/GridPrint.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class QWidget;
class TAppointmentGrid;
namespace platform { class RichEdit; class StringGrid; }

struct TPrintHooks {
    std::function<QWidget*()> notebook;   // the notes area; its size is the preview's
    std::function<QWidget*()> tabStrip;   // takes the focus while the page is captured
    std::function<QWidget*()> scrollBar;  // the page scroll bar, off the picture
    // The panels that may lie over the notes area (appointment panel, calendar, next-appointment bar): kept
    // off the page picture. Only those that exist.
    std::function<std::vector<QWidget*>()> overlayPanels;
    // The appointment grid; nullptr while the window has none.
    std::function<platform::StringGrid*()> reminderGrid;
    std::function<bool(const QString& question)> askYesNo;
    std::function<void(const QString& message)> showError;
    std::function<void()> leaveSpecialModes;
    std::function<void()> SaveCategory;
    std::function<int()> getLinearCategoryNumber;
    std::function<QString()> getCategoryName;
    std::function<QString()> userFontMain;
    std::function<bool()> userWindowStayOnTop;
    std::function<uint64_t()> mainHandle;
    // The heading of a field's print: its description line when shown, else the page's title line.
    std::function<QString(QWidget* textField)> fieldHeading;
};

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    TPrintCommands(const QString& dataPath, QObject* parent = nullptr);

    TPrintHooks hooks;

    static QString printProblemText();

    // The appointment grid, after a Yes.
    void mnuReminderPrintPortraitClick() { printReminder(false); }
    void mnuReminderPrintLandscapeClick() { printReminder(true); }
    void printReminder(bool landscape);
    // The shown page as a picture, after a Yes.
    void mnuPrintPageColorClick() { askThenPrintPage(false); }
    void mnuPrintPageGreyscaleClick() { askThenPrintPage(true); }
    // Captures the shown page, leaves it on the clipboard and prints it; false after a failure (reported).
    bool PrintPage(bool greyScale);
    // The field's text in the print preview.
    void mnuFeldDruckenClick(platform::RichEdit* textField);
    // The whole shown category in the print preview.
    void mnuShowPrintPreviewClick();

    // "OutText_" + a GUID + ".tmp", one name for the whole run; its file is deleted at exit.
    QString GetOutTextFileName();
    void deleteOutTextFile();

private:
    void askThenPrintPage(bool greyScale);
    QString dataPath_;
    QString outTextFileName_;
};

// The appointment panel's grid is what "Print Portrait" and "Print Landscape" print.
void connectGridPrinting(TAppointmentGrid& grid, TPrintCommands& printing);
