#pragma once
// The fixed lines of the category file that both its writer and its reader know.
#include <QString>
#include <QStringView>

inline constexpr QStringView CATEGORY_ROOT_NAME = u"CorvellumCategory";
inline constexpr QStringView CATEGORY_ROOT_END_LINE = u"</CorvellumCategory>";
inline constexpr QStringView CATEGORY_EMPTY_TAG = u"CorvellumCategoryIsEmpty";
inline constexpr QStringView CATEGORY_POSITION_LINE = u"                <FieldPositon>";
inline constexpr QStringView CATEGORY_CONTENT_END_LINE = u"                </FieldContent>";

// "        <Page id = "3" >": page blocks are numbered by tab position from 1.
inline QString categoryPageLine(int tabPosition)
{
    return QStringLiteral("        <Page id = \"%1\" >").arg(tabPosition);
}

// "            <Field id = "2" >": numbered by the visible text fields of the page from 1.
inline QString categoryFieldLine(int fieldId)
{
    return QStringLiteral("            <Field id = \"%1\" >").arg(fieldId);
}
