/*
 * Runs poppler-utils programs as child processes and parses their standard output into text,
 * lines, page counts, titles, page sizes, positioned words and image counts. Every reader goes
 * through run. A tool that is missing, crashes, takes over 30 seconds or exits non-zero gives
 * empty output, which the parsers turn into an empty list, zero or an empty string.
 */
#include "PdfReading.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString infoValue(const QString& path, const QString& key)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // MultilineOption anchors ^ and $ at each line, so for a line "Pages:   3" the capture,
    // trimmed, is "3".
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    const auto match = line.match(info);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

} // namespace

QString pdfText(const QString& path)
{
    // Compatibility form: the ligatures of the printed font ("fi") read as their letters.
    return run(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).normalized(QString::NormalizationForm_KC);
}

QStringList pdfLines(const QString& path)
{
    QStringList lines;
    // A form feed also ends a line, so "a\n\fb" gives the lines "a" and "b".
    for (const QString& line : pdfText(path).split(QRegularExpression(QStringLiteral("[\\n\\f]")))) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    return lines;
}

int pdfPageCount(const QString& path)
{
    return infoValue(path, QStringLiteral("Pages")).toInt();
}

QString pdfTitle(const QString& path)
{
    return infoValue(path, QStringLiteral("Title"));
}

TPdfPageSize pdfPageSize(const QString& path)
{
    // For a value like "595.276 x 841.89 pts (A4)" the captures give width 595.276 and height
    // 841.89; no match gives a zero size.
    const auto match = QRegularExpression(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"))
                           .match(infoValue(path, QStringLiteral("Page size")));
    return match.hasMatch() ? TPdfPageSize{match.captured(1).toDouble(), match.captured(2).toDouble()} : TPdfPageSize{};
}

std::vector<TPdfWord> pdfWords(const QString& path)
{
    const QString html = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    std::vector<TPdfWord> words;
    const QRegularExpression pageStart(QStringLiteral("<page "));
    const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (const QString& line : html.split(u'\n')) {
        // Counting each page tag numbers pages from 1; a word before any page tag would get page
        // 0.
        if (line.contains(pageStart))
            ++page;
        const auto match = word.match(line);
        if (match.hasMatch())
            words.push_back(
                {match.captured(5).normalized(QString::NormalizationForm_KC), page, match.captured(1).toDouble(),
                    match.captured(2).toDouble(), match.captured(3).toDouble(), match.captured(4).toDouble()});
    }
    return words;
}

int pdfImageCount(const QString& path)
{
    const QStringList lines = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(u'\n');
    int count = 0;
    // The first two lines of the -list output are headings, so each non-blank line after them
    // counts as one image.
    for (const QString& line : lines.mid(2))
        count += line.trimmed().isEmpty() ? 0 : 1;
    return count;
}
