#pragma once
// The printing commands of the main window: the appointment grid as a paged table, the shown page as a
// picture (also left on the clipboard), one text field and the whole category through the library's print
// preview. Questions and failures go through the program's message boxes.
#include "categories/GridPrint.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;
class TMainWindowState;
namespace platform {
class RichEdit;
class StringGrid;
} // namespace platform

// What the printing needs of the main window.
class TPrintCommandsHost {
public:
    virtual QWidget* notebook() const = 0;  // the notes area; its size is the preview's
    virtual QWidget* tabStrip() const = 0;  // takes the focus while the page is captured
    virtual QWidget* scrollBar() const = 0; // the page scroll bar, off the picture
    // The panels that may lie over the notes area (appointment panel, calendar, next-appointment bar): kept
    // off the page picture.
    virtual std::vector<QWidget*> overlayPanels() const = 0;
    // The appointment grid; nullptr while the window has none.
    virtual platform::StringGrid* reminderGrid() const = 0;
    virtual void SaveCategory() = 0;
    // The shown category: its number 1..60 over all columns and its name.
    virtual int getLinearCategoryNumber() const = 0;
    virtual QString getCategoryName() const = 0;
    // The user's settings the preview follows: the main font and whether the window stays on top.
    virtual QString userFontMain() const = 0;
    virtual bool userWindowStayOnTop() const = 0;
    // The window the preview belongs to.
    virtual uint64_t mainHandle() const = 0;
    // The heading of a field's print: its description line when shown, else the page's title line.
    virtual QString fieldHeading(QWidget* textField) const = 0;

protected:
    ~TPrintCommandsHost() = default;
};

class TPrintCommands : public QObject {
    Q_OBJECT
public:
    // state: leaving the editing modes before the preview.
    TPrintCommands(TPrintCommandsHost& host, TMainWindowState& state, const QString& dataPath,
        QObject* parent = nullptr);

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
    // Calls the library's preview with the notes area's size, the topmost state dropped and the hourglass shown.
    void callPrintIt(const QString& fieldFile, uint8_t mode, const QString& fieldTitle);

    TPrintCommandsHost& host_;
    TMainWindowState& state_;
    QString dataPath_;
    QString outTextFileName_;
};
