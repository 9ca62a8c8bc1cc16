/*
 * Builds the bytes of a category file for benchmarks. generateCategoryFile fills a
 * TCategoryContent with the asked number of pages, each of two-field horizontal design, and
 * writeCategoryFile encodes it. The RTF of each field comes from fieldRtfLines, which types
 * formatted words into a QTextDocument until its written RTF reaches the requested byte size, then
 * splits it into lines. A planted word goes only into the first field of the chosen page.
 */
#include "CategoryFolderGenerator.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileWriter.h"
#include "pages/DesignTables.h"
#include "platform/AnsiText.h"
#include "platform/rtf/RtfWriter.h"

#include <QTextCursor>
#include <algorithm>
#include <QTextDocument>

namespace {

// Paragraphs of plain, bold, coloured and italic words until the RTF reaches the size asked for.
QStringList fieldRtfLines(int bytes, int seed, const QString& planted)
{
    static const char* const words[] = {"meeting", "Monday", "notes", "project", "call", "budget", "Järvi", "draft",
        "review", "plan", "idea", "list", "order", "invoice", "garden", "travel"};
    QTextDocument doc;
    QTextCursor c(&doc);
    QByteArray rtf;
    if (!planted.isEmpty())
        c.insertText(planted + u' ');
    // The RTF is written again only where the paragraphs written so far say the size may be reached.
    int nextCheck = 0;
    for (int p = 0; rtf.size() < bytes; ++p) {
        if (p > 0)
            c.insertBlock();
        for (int w = 0; w < 12; ++w) {
            QTextCharFormat f;
            f.setFontPointSize(10);
            // pick cycles over the 16 words. For example, seed 3, paragraph 0 and word 0 give 21 %
            // 16 = 5, which is "budget".
            const int pick = (seed * 7 + p * 5 + w * 3) % 16;
            // Of the 12 words, 1 and 6 are bold, 3 and 10 are coloured, and 4 and 10 are italic.
            // Word 10 is therefore both coloured and italic.
            if (w % 5 == 1)
                f.setFontWeight(QFont::Bold);
            if (w % 7 == 3)
                f.setForeground(QColor::fromHsv((pick * 23) % 360, 200, 160));
            if (w % 6 == 4)
                f.setFontItalic(true);
            c.insertText(QString::fromUtf8(words[pick]) + u' ', f);
        }
        if (p < nextCheck)
            continue;
        rtf = platform::rtf::writeRtf(doc);
        // The remaining paragraphs are estimated from the average size so far. For example, 4
        // paragraphs (p = 3) giving 1200 bytes against a target of 2000: perParagraph is 300, (800
        // / 300) - 1 = 1, so the next check comes at p = 4. The floor of 1 always moves the check
        // forward, and the loop ends only after a write shows rtf.size() >= bytes.
        const qsizetype perParagraph = std::max<qsizetype>(1, rtf.size() / (p + 1));
        nextCheck = p + std::max<int>(1, int((bytes - rtf.size()) / perParagraph) - 1);
    }
    // Latin-1 maps each RTF byte to one character before the text is split into lines.
    return platform::splitLines(QString::fromLatin1(rtf));
}

} // namespace

QByteArray generateCategoryFile(const TGeneratedCategory& category)
{
    TCategoryContent content;
    content.name = QStringLiteral("Generated %1").arg(category.seed);
    for (int p = 1; p <= category.pages; ++p) {
        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = QStringLiteral("Page %1").arg(p);
        page.titleText = QStringLiteral("Title of page %1").arg(p);
        page.designCode = TWO_FIELDS_HORIZONTAL;
        for (int k = 1; k <= 2; ++k) {
            TCategoryField& field = page.fields.emplace_back();
            field.descriptionText = QStringLiteral("Field %1").arg(k);
            field.isEmpty = false;
            // A plantedPage outside 1..pages plants nothing.
            const bool planted = k == 1 && p == category.plantedPage;
            // Each field gets its own seed: with seed 1, page 1 gives 4 and 5, and page 2 gives 6
            // and 7.
            field.rtfLines = fieldRtfLines(category.fieldRtfBytes, category.seed + p * 2 + k,
                planted ? category.plantedWord : QString());
        }
    }
    return writeCategoryFile(content);
}
