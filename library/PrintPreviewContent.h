#pragma once
// What the print preview of a whole category shows, read from its category file with the library's own
// reader: a list of blocks that the preview form turns into rich text. No widgets here.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

enum TPreviewSeparator { SEPARATOR_NONE, SEPARATOR_CATEGORY, SEPARATOR_PAGE, SEPARATOR_FIELD };

struct TPreviewBlock {
    enum TKind { LINE, HEADING, RTF };
    TKind kind = LINE;
    QString text = {};    // LINE and HEADING
    int sizeIncrease = 0; // HEADING: points above the preview's font (1 for fields, 3 for category and page)
    TPreviewSeparator separator = SEPARATOR_NONE; // HEADING: the picture at the end of its line
    QByteArray rtf = {};                          // RTF: one field's rich text, in the file's 8-bit code page

    bool operator==(const TPreviewBlock&) const = default;
};

struct TPreviewEvents {
    std::function<void(const QString& text)> showMessage; // required: the build reports and goes on
    std::function<void()> advanceProgress;                // may be empty
};

// "01-05-Category.cvw" for 5, "03-20-Category.cvw" for 60; empty outside 1..60.
QString previewCategoryFileName(int categoryNumber);

// The blocks of the heading line forms.
void PrintCategoryHeader(std::vector<TPreviewBlock>& out, int categoryNumber, const QString& categoryName);
void PrintPageHeader(std::vector<TPreviewBlock>& out, int pageNumber, const QString& pageName, const QString& title);
void PrintFieldHeader(std::vector<TPreviewBlock>& out, const QString& description, int fieldNumber);

// The preview of a category file's lines (modified: the reader marks what it has taken). An empty category
// gives its heading alone.
std::vector<TPreviewBlock> InhaltGenerieren(QStringList lines, int categoryNumber, const QString& categoryName,
    const TPreviewEvents& events);

// The same from the file in the data folder; nothing at all when the number lies outside 1..60 or the file
// cannot be read.
std::vector<TPreviewBlock> categoryPreview(const QString& databasePath, int categoryNumber, const QString& categoryName,
    const TPreviewEvents& events);

// A field file handed to the preview must be a bare name inside the data folder.
bool isBareFileName(const QString& name);
