/*
 * Decides which printer each print job gets. printerService() returns the installed service, or a
 * process-wide system service when none is installed. The system service prints into a PDF file
 * when CV_PRINT_PDF names one, and it then skips the set-up dialog. PdfPrinterService installs
 * itself when constructed and puts the previous service back when destroyed, so nested instances
 * restore each other when they end in reverse order.
 */
#include "platform/Printer.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

    class SystemPrinterService : public PrinterService {
    public:
        std::unique_ptr<QPrinter> createPrinter() override
        {
            // A non-empty CV_PRINT_PDF sends every job into that file, with the same zero-margin
            // PDF set-up that tests get.
            const QString pdf = qEnvironmentVariable("CV_PRINT_PDF");
            if (!pdf.isEmpty())
                return createPdfPrinter(pdf);
            return std::make_unique<QPrinter>(QPrinter::HighResolution);
        }

        bool setupPrinter(QPrinter& printer, QWidget* parent) override
        {
            // This checks the same variable as createPrinter: with a PDF target there is nothing
            // to choose, so the set-up counts as accepted.
            if (!qEnvironmentVariableIsEmpty("CV_PRINT_PDF"))
                return true;
            QPrintDialog dialog(&printer, parent);
            dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
            return dialog.exec() == QDialog::Accepted;
        }
    };

    SystemPrinterService& systemService()
    {
        static SystemPrinterService instance;
        return instance;
    }

    // Not owned; nullptr selects the system service.
    PrinterService* installed = nullptr;

} // namespace

PrinterService& printerService()
{
    return installed ? *installed : systemService();
}

PrinterService* setPrinterService(PrinterService* service)
{
    PrinterService* previous = installed;
    installed = service;
    return previous;
}

std::unique_ptr<QPrinter> createPdfPrinter(const QString& path)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    return printer;
}

bool beginPrinting(QPainter& painter, QPrinter& printer)
{
    if (!printer.isValid())
        return false;
    // Both begin() and the printer's state must report success, so a start that fails either way
    // answers false.
    return painter.begin(&printer) && printer.printerState() != QPrinter::Error;
}

PdfPrinterService::PdfPrinterService(const QString& path)
    : path(path)
    , previous_(setPrinterService(this))
{
}

PdfPrinterService::~PdfPrinterService()
{
    setPrinterService(previous_);
}

std::unique_ptr<QPrinter> PdfPrinterService::createPrinter()
{
    // These counters let a test check how many jobs asked for a printer and how many set-ups ran.
    ++printersCreated;
    return createPdfPrinter(path);
}

bool PdfPrinterService::setupPrinter(QPrinter& printer, QWidget* parent)
{
    ++setupCalls;
    return onSetup ? onSetup(printer, parent) : true;
}

} // namespace platform
