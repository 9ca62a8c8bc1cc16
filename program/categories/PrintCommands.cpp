/*
 * Connects the main window's print commands to the print routines. The appointment grid is copied
 * cell by cell into a TGridCells for PrintStringGrid. The shown page is grabbed as an image, with
 * its overlays hidden, and sent to PrintBitmap. A text field or the whole category goes to the
 * library's PrintIt preview by file path. Each path shows the hourglass while it works and reports
 * a failure with the same problem text. A field's print writes its text to one temporary file in
 * the data directory, so deleteOutTextFile can remove that file later.
 */
#include "categories/PrintCommands.h"

#include "categories/PagePrint.h"
#include "mainwindow/MainWindowState.h"
#include "library/CvExports.h"
#include "platform/Clipboard.h"
#include "platform/FileSystem.h"
#include "platform/Hourglass.h"
#include "platform/RichEdit.h"
#include "platform/StringGrid.h"
#include "shared/GeneralHelperLibrary.h"
#include "shell/MessageRoutines.h"
#include "shell/StayOnTop.h"

#include <QApplication>
#include <QWidget>

namespace {

// Hands the string's UTF-16 buffer to the library as char16_t without copying it, so the pointer
// is valid only while s lives; every caller passes a member, parameter or local that outlives the
// PrintIt call.
const char16_t* text(const QString& s)
{
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// Copies all column widths first, then each row as a list of colCount texts in column order; a
// 3-column, 2-row grid gives three widths and two lists of three cells.
TGridCells cellsOf(const platform::StringGrid& grid)
{
    TGridCells cells;
    for (int col = 0; col < grid.colCount(); ++col)
        cells.colWidths.push_back(grid.colWidth(col));
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList line;
        for (int col = 0; col < grid.colCount(); ++col)
            line << grid.cell(col, row);
        cells.rows.push_back(line);
    }
    return cells;
}

} // namespace

TPrintCommands::TPrintCommands(TPrintCommandsHost& host, TMainWindowState& state, const QString& dataPath,
    QObject* parent)
    : QObject(parent)
    , host_(host)
    , state_(state)
    , dataPath_(dataPath)
{
    setObjectName(QStringLiteral("printCommands"));
}

// Stay-on-top is suspended and the hourglass is shown before PrintIt; the Restore destructor
// resumes and hides them in that order even when PrintIt throws. Mode 0 is used for the category
// preview and 1 for a single field.
void TPrintCommands::callPrintIt(const QString& fieldFile, uint8_t mode, const QString& fieldTitle)
{
    QWidget* notebook = host_.notebook();
    const QString name = host_.getCategoryName();
    const QString font = host_.userFontMain();
    platform::showHourglass();
    suspendStayOnTop();
    struct Restore {
        ~Restore()
        {
            resumeStayOnTop();
            platform::hideHourglass();
        }
    } restore;
    // The notes area's current width and height size the preview, and the topmost setting is
    // passed as 1 or 0.
    PrintIt(notebook->width(), notebook->height(), text(dataPath_), text(fieldFile),
        uint8_t(host_.getLinearCategoryNumber()), text(name), mode, text(font), host_.userWindowStayOnTop() ? 1 : 0,
        text(fieldTitle), host_.mainHandle());
}

QString TPrintCommands::printProblemText()
{
    return QStringLiteral(
        "Problem while trying to print.\r\nPlease make sure that your printer is ready and try again.");
}

// Does nothing at all when the window has no grid or the user answers No; the hourglass is hidden
// before any error box appears.
void TPrintCommands::printReminder(bool landscape)
{
    platform::StringGrid* grid = host_.reminderGrid();
    if (!grid)
        return;
    if (!askYesNo(QStringLiteral("Do you want to print the reminder dates now?\r\nIt is no print preview possible!")))
        return;
    platform::showHourglass();
    const bool printed = PrintStringGrid(cellsOf(*grid), QStringLiteral("Corvellum Reminder"),
        landscape ? GRIDPRINT_LANDSCAPE : GRIDPRINT_PORTRAIT);
    platform::hideHourglass();
    // Qt raises nothing when the printer cannot be opened; say so instead of failing silently.
    if (!printed)
        showError(printProblemText());
}

void TPrintCommands::askThenPrintPage(bool greyScale)
{
    if (askYesNo(QStringLiteral("Do you want to print this Corvellum Page now?\r\nIt is no print preview possible!")))
        PrintPage(greyScale);
}

// Any exception, including the runtime_error for a null capture, ends in the catch and is reported
// exactly like a failed print. The inner block ends before PrintBitmap, so ShowAgain restores the
// panels and the scroll bar before printing starts.
bool TPrintCommands::PrintPage(bool greyScale)
{
    bool printed = false;
    try {
        QImage picture;
        {
            // Whatever happens, the panels and the scroll bar come back.
            std::vector<QWidget*> hidden;
            for (QWidget* panel : host_.overlayPanels()) {
                // Only panels that were visible are recorded, so ShowAgain never shows a panel
                // that was hidden before.
                if (panel && !panel->isHidden()) {
                    panel->hide();
                    hidden.push_back(panel);
                }
            }
            QWidget* scrollBar = host_.scrollBar();
            const bool scrollBarShown = scrollBar && !scrollBar->isHidden();
            struct ShowAgain {
                std::vector<QWidget*>& panels;
                QWidget* scrollBar;
                bool scrollBarShown;
                ~ShowAgain()
                {
                    for (QWidget* panel : panels)
                        panel->show();
                    if (scrollBar && scrollBarShown)
                        scrollBar->show();
                }
            } showAgain{hidden, scrollBar, scrollBarShown};
            // Hidden only after its visibility is recorded in scrollBarShown, which decides
            // whether it comes back.
            if (scrollBar)
                scrollBar->hide();
            if (QWidget* tabs = host_.tabStrip())
                tabs->setFocus();
            QWidget* notebook = host_.notebook();
            // A synchronous repaint of the whole window after the hides, done before the grab.
            notebook->window()->repaint();
            const QImage page = notebook->grab().toImage();
            if (page.isNull())
                throw std::runtime_error("the page could not be captured");
            // The clipboard gets the converted picture before printing, so it stays there even
            // when PrintBitmap fails.
            picture = greyScale ? sixteenGreys(page) : page.convertToFormat(QImage::Format_RGB32);
            platform::setClipboardImage(picture);
        }
        printed = PrintBitmap(picture, QStringLiteral("Corvellum"));
    } catch (...) {
        printed = false;
    }
    if (!printed)
        showError(printProblemText());
    return printed;
}

// Every field print overwrites the same temporary file, whose name comes from GetOutTextFileName;
// if the write fails, the error is shown and no preview opens.
void TPrintCommands::mnuFeldDruckenClick(platform::RichEdit* textField)
{
    if (!textField)
        return;
    const QString fileName = GetOutTextFileName();
    if (!platform::writeFileBytes(dataPath_ + fileName, textField->streamOut())) {
        showError(printProblemText());
        return;
    }
    callPrintIt(fileName, 1, host_.fieldHeading(textField));
}

// Modes are left before saving, so the saved category file that the preview reads holds the
// current edits; the empty file and title select the whole category.
void TPrintCommands::mnuShowPrintPreviewClick()
{
    state_.leaveSpecialModes();
    // The preview reads the category file.
    host_.SaveCategory();
    callPrintIt(QString(), 0, QString());
}

QString TPrintCommands::GetOutTextFileName()
{
    // The name is created only on the first call; every later call returns the same one.
    if (outTextFileName_.isEmpty())
        outTextFileName_ = QStringLiteral("OutText_") + newGuidString() + QStringLiteral(".tmp");
    return outTextFileName_;
}

// Nothing happens when no name was ever made, and only an existing file is removed.
void TPrintCommands::deleteOutTextFile()
{
    if (outTextFileName_.isEmpty())
        return;
    const QString path = dataPath_ + outTextFileName_;
    if (platform::fileExists(path))
        platform::removeFile(path);
}
