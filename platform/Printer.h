#pragma once
// The printer. Every print job of the program and the library takes its printer from here, so tests and
// end-to-end runs print into a PDF file instead of onto the default printer.
#include <QPrinter>
#include <QString>
#include <functional>
#include <memory>

class QPainter;
class QWidget;

namespace platform {

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // A printer for the next job; the default one uses the system's default printer.
    virtual std::unique_ptr<QPrinter> createPrinter() = 0;
    // The printer set-up for this printer; true when the user accepted it. Nothing is printed.
    virtual bool setupPrinter(QPrinter& printer, QWidget* parent) = 0;
};

PrinterService& printerService();
// Installs a service for the whole process (not owned; nullptr: the system's printer again); returns
// the previous one. With the environment variable CV_PRINT_PDF naming a file, the system's service prints
// into that PDF file and its set-up is accepted without a dialog.
PrinterService* setPrinterService(PrinterService* service);

inline std::unique_ptr<QPrinter> createPrinter()
{
    return printerService().createPrinter();
}

// A printer that writes a PDF file; a PDF page has no unprintable border, so its printable area is the
// whole sheet.
std::unique_ptr<QPrinter> createPdfPrinter(const QString& path);

// Starts a job on the printer; false when the printer cannot be opened (no printer, not ready, an
// unwritable output file). Qt reports this by begin() alone.
bool beginPrinting(QPainter& painter, QPrinter& printer);

// For tests: installs itself for its lifetime and prints into the PDF file at path (a path in a missing
// folder makes every job fail as an unready printer would).
class PdfPrinterService : public PrinterService {
public:
    explicit PdfPrinterService(const QString& path);
    ~PdfPrinterService() override;
    PdfPrinterService(const PdfPrinterService&) = delete;
    PdfPrinterService& operator=(const PdfPrinterService&) = delete;

    QString path;
    int printersCreated = 0;
    int setupCalls = 0;
    // Runs in place of the set-up dialog; empty: accepted.
    std::function<bool(QPrinter&, QWidget* parent)> onSetup;

    std::unique_ptr<QPrinter> createPrinter() override;
    bool setupPrinter(QPrinter& printer, QWidget* parent) override;

private:
    PrinterService* previous_ = nullptr;
};

} // namespace platform
