/*
 * Answers emptiness on the plain description, without widgets. A category is empty when its
 * trimmed name is blank and each of its pages is empty. A page is empty when its visible title is
 * blank, its tab caption is blank or "-", and each of its fields is empty.
 */
#include "categories/CategoryContent.h"

#include <algorithm>

QString trimBlanksAndControls(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Every character up to U+0020 counts as blank, so "\t a \r\n" trims to "a".
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

bool checkIfFieldContentIsEmpty(const TCategoryField& field)
{
    // A hidden description line does not count, whatever text it holds.
    return field.isEmpty && (!field.descriptionVisible || trimBlanksAndControls(field.descriptionText).isEmpty());
}

bool checkIfPageContentIsEmpty(const TCategoryPage& page)
{
    if (page.titleVisible && !trimBlanksAndControls(page.titleText).isEmpty())
        return false;
    const QString caption = trimBlanksAndControls(page.tabName);
    if (!caption.isEmpty() && caption != u"-")
        return false;
    // Fields beyond MAX_FIELDS_PER_PAGE are not looked at.
    const auto count = std::min<std::size_t>(page.fields.size(), MAX_FIELDS_PER_PAGE);
    return std::all_of(page.fields.begin(), page.fields.begin() + count, checkIfFieldContentIsEmpty);
}

bool checkIfCategoryContentIsEmpty(const TCategoryContent& content)
{
    return trimBlanksAndControls(content.name).isEmpty()
        && std::all_of(content.pages.begin(), content.pages.end(), checkIfPageContentIsEmpty);
}
