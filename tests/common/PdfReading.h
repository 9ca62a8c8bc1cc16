#pragma once
// Reading printed PDF files in tests through poppler-utils: by text, page count and word positions, never by
// bytes (a PDF carries its creation time).
#include <QString>
#include <QStringList>
#include <vector>

struct TPdfWord {
    QString text;
    int page = 0;                                  // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the sheet's top-left corner
};

struct TPdfPageSize {
    double width = 0, height = 0; // points
};

// The text of the whole file (pdftotext), ligatures as their letters; empty when it cannot be read.
QString pdfText(const QString& path);
// Words of the text as lines of each page, blank lines dropped, trimmed.
QStringList pdfLines(const QString& path);
int pdfPageCount(const QString& path);
QString pdfTitle(const QString& path);         // the job title
TPdfPageSize pdfPageSize(const QString& path); // of the first page
std::vector<TPdfWord> pdfWords(const QString& path);
// The number of pictures in the file (pdfimages -list).
int pdfImageCount(const QString& path);
