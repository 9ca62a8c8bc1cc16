/*
 * Shows the print preview: a rich text view filled from a whole category file or from one field
 * file, with Print, Setup and Close buttons. Nothing is built until the window first shows.
 * showEvent hides the view and starts a one-shot timer, whose handler shows a progress bar, builds
 * the blocks and appends them. A block becomes a plain line, a bold heading with a gradient
 * separator picture, or rich text passed through a hidden second editor. printDialog creates the
 * dialog, makes it window-modal on the main window when one is found, runs it and deletes it.
 */
#include "library/PrintSRC.h"

#include "library/DialogEntries.h"
#include "library/DialogPlacement.h"
#include "library/LibraryMessages.h"
#include "platform/FileSystem.h"
#include "platform/Hourglass.h"
#include "platform/Printer.h"
#include "platform/RichEdit.h"
#include "platform/WindowTopmost.h"
#include "shared/GeneralHelperLibrary.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

// Set while printDialog runs; the QPointer turns null once the dialog is deleted.
QPointer<TPrintForm> PrintForm;

namespace {

const QString kPrintProblem
    = QStringLiteral("Problem while trying to print.\r\nPlease make sure that your printer is ready and try again.");
constexpr int kButtonWidth = 105;
constexpr int kButtonHeight = 23;
constexpr int kToolTipMs = 25000;

// A thin strip that fades from the heading's colour to white, at most as wide as a printed line.
QImage makeSeparator(int width, int height, QColor colour)
{
    // The width is held to 40..680: a 1000-wide preview asks for 970 and gets 680.
    QImage image(std::clamp(width, 40, 680), height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), 0);
    gradient.setColorAt(0, colour);
    gradient.setColorAt(1, Qt::white);
    // The gradient runs along the width only, so each column has one colour, from the heading
    // colour at the left to white at the right.
    painter.fillRect(image.rect(), gradient);
    return image;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setToolTipDuration(kToolTipMs);
    // With auto-default off, a focused button does not become the one that Enter presses.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TPrintForm::TPrintForm(const TPrintArguments& arguments)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , args_(arguments)
    , printer_(platform::createPrinter())
{
    setObjectName(QStringLiteral("PrintForm"));
    const int w = args_.PreviewWidth;
    const int h = args_.PreviewHeight;

    rtfPrintPreview = new platform::RichEdit(this);
    rtfPrintPreview->setObjectName(QStringLiteral("rtfPrintPreview"));
    rtfPrintPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rtfPrintPreview->setWantTabs(true);
    rtfJoinPuffer = new platform::RichEdit(this);
    rtfJoinPuffer->setObjectName(QStringLiteral("rtfJoinPuffer"));
    rtfJoinPuffer->setWordWrap(false);
    rtfJoinPuffer->hide();

    xpbPrint = button(this, "xpbPrint", QStringLiteral("Print"),
        QStringLiteral("Print this preview you are actually viewing"));
    xpbSetup = button(this, "xpbSetup", QStringLiteral("Setup"), QStringLiteral("Opens the printer setup"));
    xpbPrintAbort = button(this, "xpbPrintAbort", QStringLiteral("Close"), QStringLiteral("Close the preview"));
    pgbPrintProgressBar = new QProgressBar(this);
    pgbPrintProgressBar->setObjectName(QStringLiteral("pgbPrintProgressBar"));
    pgbPrintProgressBar->setTextVisible(false);
    pgbPrintProgressBar->hide();

    TimerAfterShowForm = new QTimer(this);
    TimerAfterShowForm->setObjectName(QStringLiteral("TimerAfterShowForm"));
    TimerAfterShowForm->setInterval(1);
    TimerAfterShowForm->setSingleShot(true);
    connect(TimerAfterShowForm, &QTimer::timeout, this, &TPrintForm::TimerAfterShowFormTimer);

    // The view is the given size less 40 in height. The buttons sit 30 pixels above the bottom,
    // with Close 120 pixels in from the view's right edge.
    rtfPrintPreview->setGeometry(5, 5, w, h - 40);
    xpbPrint->setGeometry(rtfPrintPreview->x() + 1, h - 30, kButtonWidth, kButtonHeight);
    xpbSetup->setGeometry(xpbPrint->x() + 140, h - 30, kButtonWidth, kButtonHeight);
    xpbPrintAbort->setGeometry(rtfPrintPreview->x() + rtfPrintPreview->width() - 120, h - 30, kButtonWidth,
        kButtonHeight);
    // The outer size is the notes area plus 18 by 45; the client holds the controls.
    setFixedSize(std::max(w + 10, 1), std::max(h, 1));

    QFont font = this->font();
    if (!args_.FontName.isEmpty())
        font.setFamily(args_.FontName);
    for (QWidget* control :
        {static_cast<QWidget*>(xpbPrint), static_cast<QWidget*>(xpbSetup), static_cast<QWidget*>(xpbPrintAbort),
            static_cast<QWidget*>(rtfPrintPreview), static_cast<QWidget*>(rtfJoinPuffer)})
        control->setFont(font);
    setWindowTitle(QStringLiteral("Corvellum print preview"));

    // The strips are 30 pixels narrower than the preview and are 7, 6 and 4 pixels high, darkest
    // for the category.
    const int stripWidth = w - 30;
    imgCategorySeperator = makeSeparator(stripWidth, 7, QColor(70, 90, 140));
    imgPageSeperator = makeSeparator(stripWidth, 6, QColor(110, 130, 170));
    imgFieldSeperator = makeSeparator(stripWidth, 4, QColor(160, 170, 190));

    connect(xpbPrint, &QPushButton::clicked, this, &TPrintForm::xpbPrintclick);
    connect(xpbSetup, &QPushButton::clicked, this, &TPrintForm::xpbSetupOnClick);
    connect(xpbPrintAbort, &QPushButton::clicked, this, &TPrintForm::xpbPrintAbortclick);
    if (args_.StayOnTop)
        platform::setTopmost(this, true);
}

TPrintForm::~TPrintForm() = default;

void TPrintForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // built_ limits the build to the first show; later shows only show the window.
    if (built_)
        return;
    rtfPrintPreview->hide();
    // Through the timer the event loop runs first, so the window is painted before the build
    // starts.
    TimerAfterShowForm->start();
}

void TPrintForm::TimerAfterShowFormTimer()
{
    TimerAfterShowForm->stop();
    built_ = true;
    // The bar is a third of the width and centred: a 600-wide dialog gets a 200-wide bar from x =
    // 200.
    const int barWidth = qRound(width() / 3.0);
    pgbPrintProgressBar->setGeometry((width() - barWidth) / 2, (height() - 24) / 2, barWidth, 24);
    pgbPrintProgressBar->setRange(0, 100);
    pgbPrintProgressBar->setValue(0);
    pgbPrintProgressBar->show();
    if (args_.PrintMode == PRINTMODE_CATEGORY) {
        InhaltGenerieren();
        QFont font = rtfPrintPreview->font();
        if (!args_.FontName.isEmpty())
            font.setFamily(args_.FontName);
        rtfPrintPreview->setFont(font);
    } else if (args_.PrintMode == PRINTMODE_FIELD) {
        fieldPreview();
    }
    rtfPrintPreview->show();
    rtfPrintPreview->raise();
    // The caret goes to the start so that the view opens scrolled to the top.
    rtfPrintPreview->setSelection(0, 0);
    rtfPrintPreview->ensureCursorVisible();
}

void TPrintForm::InhaltGenerieren()
{
    rtfPrintPreview->clear();
    TPreviewEvents events;
    // Category errors go to the library's error box, and each progress event moves this dialog's
    // bar one step.
    events.showMessage = [this](const QString& text) { showLibraryError(this, text); };
    events.advanceProgress = [this] { advanceProgressBar(); };
    appendBlocks(categoryPreview(args_.DatabasePath, args_.CategoryNumber, args_.CategoryName, events));
    rtfPrintPreview->setSelection(0, 0);
}

void TPrintForm::fieldPreview()
{
    // Only a bare name inside the data folder is read and deleted; anything else leaves the preview empty.
    if (!isBareFileName(args_.FieldFile))
        return;
    const QString path = args_.DatabasePath + args_.FieldFile;
    pgbPrintProgressBar->setValue(50);
    QByteArray rtf;
    const bool loaded = platform::readFileBytes(path, rtf);
    pgbPrintProgressBar->setValue(75);
    // The file is removed whenever it exists, also when reading it failed.
    if (platform::fileExists(path))
        platform::removeFile(path);
    // A blank line, the bold title with the page separator, a blank line, then the field.
    std::vector<TPreviewBlock> blocks;
    if (!args_.FieldTitle.isEmpty()) {
        blocks.push_back({TPreviewBlock::LINE, QStringLiteral(" ")});
        blocks.push_back({TPreviewBlock::HEADING, args_.FieldTitle, 1, SEPARATOR_PAGE});
        blocks.push_back({TPreviewBlock::LINE, QStringLiteral(" ")});
    }
    // An unreadable file still gives the title blocks, but no field.
    if (loaded)
        blocks.push_back({TPreviewBlock::RTF, QString(), 0, SEPARATOR_NONE, rtf});
    appendBlocks(blocks);
}

void TPrintForm::appendBlocks(const std::vector<TPreviewBlock>& blocks)
{
    for (const TPreviewBlock& block : blocks) {
        switch (block.kind) {
        case TPreviewBlock::LINE: appendLine(block.text); break;
        case TPreviewBlock::HEADING: appendHeading(block); break;
        case TPreviewBlock::RTF: CopyRTF(block.rtf); break;
        }
    }
}

QTextCursor TPrintForm::newParagraph()
{
    QTextCursor c(rtfPrintPreview->document());
    c.movePosition(QTextCursor::End);
    // Only a non-empty document gets a new block, so the first line fills the existing first block
    // instead of leaving an empty one above it.
    if (!rtfPrintPreview->document()->isEmpty())
        c.insertBlock(QTextBlockFormat(), plainFormat());
    return c;
}

QTextCharFormat TPrintForm::plainFormat() const
{
    QTextCharFormat format;
    format.setFontFamilies({rtfPrintPreview->font().family()});
    format.setFontPointSize(baseSize());
    format.setForeground(Qt::black);
    return format;
}

double TPrintForm::baseSize() const
{
    const double size = rtfPrintPreview->font().pointSizeF();
    // A font sized in pixels reports a point size of -1; the base is then 10 points.
    return size > 0 ? size : 10;
}

void TPrintForm::appendLine(const QString& text)
{
    QTextCursor c = newParagraph();
    c.insertText(text, plainFormat());
}

// ZeileFett and ZeileMittelFett: the line just added, bold and black, one or three points larger, with its
// separator picture at the end.
void TPrintForm::appendHeading(const TPreviewBlock& heading)
{
    QTextCursor c = newParagraph();
    QTextCharFormat format = plainFormat();
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(baseSize() + heading.sizeIncrease);
    c.insertText(heading.text, format);
    // The view's cursor is placed at the heading's end so that the separator picture follows the
    // text on the same line.
    rtfPrintPreview->setTextCursor(c);
    if (heading.separator != SEPARATOR_NONE)
        rtfPrintPreview->insertPicture(separator(heading.separator));
}

void TPrintForm::CopyRTF(const QByteArray& rtf)
{
    // The rich text is loaded into the hidden editor and streamed out again. That editor's output
    // is what goes into a fresh paragraph at the end of the preview.
    rtfJoinPuffer->streamIn(rtf);
    const QByteArray joined = rtfJoinPuffer->streamOut();
    rtfPrintPreview->setTextCursor(newParagraph());
    rtfPrintPreview->streamInSelection(joined);
}

const QImage& TPrintForm::separator(TPreviewSeparator kind) const
{
    switch (kind) {
    case SEPARATOR_CATEGORY: return imgCategorySeperator;
    case SEPARATOR_PAGE: return imgPageSeperator;
    default: return imgFieldSeperator;
    }
}

void TPrintForm::advanceProgressBar()
{
    // The bar stops at its maximum of 100. repaint draws at once, since the build runs inside the
    // timer handler without returning to the event loop.
    if (pgbPrintProgressBar->value() < pgbPrintProgressBar->maximum())
        pgbPrintProgressBar->setValue(pgbPrintProgressBar->value() + 1);
    pgbPrintProgressBar->repaint();
}

QString TPrintForm::jobTitle() const
{
    return QStringLiteral("Corvellum %1 (Category %2)").arg(args_.CategoryName).arg(args_.CategoryNumber);
}

void TPrintForm::xpbPrintclick()
{
    platform::showHourglass();
    // Half an inch on every side of the printable area.
    const int marginX = printer_->logicalDpiX() / 2;
    const int marginY = printer_->logicalDpiY() / 2;
    const QRect printable = printer_->pageRect(QPrinter::DevicePixel).toRect();
    const QRect page(QPoint(marginX, marginY),
        QPoint(printable.width() - marginX - 1, printable.height() - marginY - 1));
    const bool printed = rtfPrintPreview->print(*printer_, page, jobTitle());
    platform::hideHourglass();
    if (!printed) {
        // The preview stays open, so the user can make the printer ready and try again.
        showLibraryError(this, kPrintProblem);
        return;
    }
    accept();
}

void TPrintForm::xpbSetupOnClick()
{
    platform::showHourglass();
    // Topmost is lifted while the setup dialog is open, then restored, and the preview is brought
    // back to the front.
    if (args_.StayOnTop)
        platform::setTopmost(this, false);
    platform::hideHourglass();
    platform::printerService().setupPrinter(*printer_, this);
    if (args_.StayOnTop) {
        platform::setTopmost(this, true);
        raise();
        activateWindow();
    }
}

void TPrintForm::cbtPrintHelpOnClick()
{
    openManual(args_.DatabasePath, QStringLiteral("Print"));
}

void TPrintForm::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1: cbtPrintHelpOnClick(); return;
    case Qt::Key_F6: xpbPrintclick(); return;
    // F12 and Esc both close through the Close handler, and F6 prints as the Print button does.
    case Qt::Key_F12:
    case Qt::Key_Escape: xpbPrintAbortclick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void printDialog(int previewWidth, int previewHeight, const QString& databasePath, const QString& fieldFile,
    uint8_t categoryNumber, const QString& categoryName, uint8_t printMode, const QString& fontName, bool stayOnTop,
    const QString& fieldTitle, uint64_t mainHandle)
{
    TPrintArguments arguments{previewWidth, previewHeight, databasePath, fieldFile, categoryNumber, categoryName,
        printMode, fontName, stayOnTop, fieldTitle, mainHandle};
    // File names are appended to the data folder directly, so it gets a trailing slash; an empty
    // path stays empty.
    if (!arguments.DatabasePath.isEmpty() && !arguments.DatabasePath.endsWith(u'/'))
        arguments.DatabasePath += u'/';
    auto* dialog = new TPrintForm(arguments);
    PrintForm = dialog;
    try {
        // Window-modal on the main window, so that alarm popups raised meanwhile still work.
        if (QWidget* main = mainHandle ? QWidget::find(WId(mainHandle)) : nullptr) {
            // Passing the dialog's own flags keeps it a separate window and not a child widget of
            // the main window.
            dialog->setParent(main->window(), dialog->windowFlags());
            dialog->setWindowModality(Qt::WindowModal);
        }
        // Centring uses the outer size, which is the preview size plus 18 by 45.
        centreOnMonitorOf(dialog, mainHandle, QSize(previewWidth + 18, previewHeight + 45));
        dialog->exec();
    } catch (...) {
        delete dialog;
        throw;
    }
    delete dialog;
}
