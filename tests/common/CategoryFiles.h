#pragma once
// Category files for tests: one page per text, in a design of two fields, the text in the first field.
#include "categories/CategoryFileWriter.h"
#include "pages/DesignTables.h"
#include "platform/AnsiText.h"
#include "platform/RichEdit.h"

#include <QStringList>

inline QByteArray categoryFileWithPages(const QStringList& texts, bool descriptionsShown = true)
{
    TCategoryContent content;
    for (const QString& text : texts) {
        TCategoryPage& page = content.pages.emplace_back();
        page.tabName = QStringLiteral("Tab %1").arg(content.pages.size());
        page.designCode = TWO_FIELDS_HORIZONTAL;
        for (int k = 0; k < 2; ++k) {
            TCategoryField& field = page.fields.emplace_back();
            field.descriptionVisible = descriptionsShown;
            if (k == 0 && !text.isEmpty()) {
                platform::RichEdit rich;
                rich.setPlainText(text);
                field.rtfLines = platform::splitLines(platform::fromAnsi(rich.streamOut()));
                field.isEmpty = false;
            }
        }
    }
    return writeCategoryFile(content);
}
