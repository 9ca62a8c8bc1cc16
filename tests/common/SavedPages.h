#pragma once
// What a category file holds, page by page in tab order, for tests that look at what was saved.
#include "categories/CategoryFileReader.h"
#include "shared/FileOperations.h"

#include <QString>
#include <utility>
#include <vector>

// Each page's tab name and its first field's RTF; empty when the file cannot be read.
inline std::vector<std::pair<QString, QString>> savedPages(const QString& categoryFile)
{
    const TXmlLoadResult loaded = loadXmlLines(categoryFile, QStringLiteral("CorvellumCategory"), 1);
    TCategoryContent read;
    std::vector<std::pair<QString, QString>> pages;
    if (loaded.xmlLoadState == RESULT_LOADSAVEOKAY && parseCategoryFile(loaded.xmlLines, read) == RESULT_LOADSAVEOKAY)
        for (const TCategoryPage& page : read.pages)
            pages.emplace_back(page.tabName, page.fields.empty() ? QString() : page.fields[0].rtfLines.join(u' '));
    return pages;
}
