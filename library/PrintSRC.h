#pragma once
// The print preview: a whole category, built from its category file, or one text field, read from the field
// file that the program has just written. The user prints it with half-inch margins, opens the printer
// set-up or closes it.
#include "library/PrintPreviewContent.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <cstdint>
#include <memory>

class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;
namespace platform {
class RichEdit;
}

enum : uint8_t { PRINTMODE_CATEGORY = 0, PRINTMODE_FIELD = 1 };

struct TPrintArguments {
    int PreviewWidth = 0;
    int PreviewHeight = 0;
    QString DatabasePath; // with a trailing delimiter
    QString FieldFile;
    uint8_t CategoryNumber = 0;
    QString CategoryName;
    uint8_t PrintMode = PRINTMODE_CATEGORY;
    QString FontName;
    bool StayOnTop = false;
    QString FieldTitle;
    uint64_t MainHandle = 0;
};

class TPrintForm : public QDialog {
    Q_OBJECT
public:
    explicit TPrintForm(const TPrintArguments& arguments);
    ~TPrintForm() override;

    platform::RichEdit* rtfPrintPreview;
    platform::RichEdit* rtfJoinPuffer; // hidden; one field's rich text on its way into the preview
    QPushButton* xpbPrint;
    QPushButton* xpbSetup;
    QPushButton* xpbPrintAbort;
    QProgressBar* pgbPrintProgressBar;
    QImage imgCategorySeperator, imgPageSeperator, imgFieldSeperator;
    QTimer* TimerAfterShowForm;

    const TPrintArguments& arguments() const { return args_; }
    QPrinter& printer() { return *printer_; }
    bool isBuilt() const { return built_; }

    void TimerAfterShowFormTimer();
    void InhaltGenerieren(); // "generate content": the preview of the whole category
    void xpbPrintclick();
    void xpbSetupOnClick();
    void xpbPrintAbortclick() { reject(); }
    void cbtPrintHelpOnClick();
    void advanceProgressBar();
    // The job title: "Corvellum " + the category name + " (Category " + number + ")".
    QString jobTitle() const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fieldPreview();
    void appendBlocks(const std::vector<TPreviewBlock>& blocks);
    QTextCursor newParagraph();
    QTextCharFormat plainFormat() const;
    double baseSize() const;
    void appendLine(const QString& text);
    void appendHeading(const TPreviewBlock& heading);
    void CopyRTF(const QByteArray& rtf);
    const QImage& separator(TPreviewSeparator kind) const;

    TPrintArguments args_;
    std::unique_ptr<QPrinter> printer_;
    bool built_ = false;
};

// The preview while PrintIt runs.
extern QPointer<TPrintForm> PrintForm;
