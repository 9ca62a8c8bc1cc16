/*
 * Builds and reads the component names of page elements, which are "page", a page number, an infix
 * and an optional field number, and it provides the identity tab-to-page map. The builders write
 * the digits straight into a fixed buffer. The readers take the page number from fixed character
 * positions and the element number from the trailing digits. The partner-name helpers turn one
 * element's name into its partner's by replacing the first infix.
 */
#include "pages/PageTable.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <numeric>
#include <optional>
#include <string_view>

TTabToPage identityTabToPage()
{
    TTabToPage map{};
    // Tab t shows notebook page t, for every position 0..MAX_PAGES-1.
    std::iota(map.begin(), map.end(), 0);
    return map;
}

namespace {
// "page" N infix [M]: the elements are looked up by these names a few thousand times while a category
// loads, so they are written directly rather than through the formatter.
QString pageElementName(int32_t page, std::string_view infix, std::optional<int32_t> field = std::nullopt)
{
    // 48 characters hold "page", two int32 values of up to 11 characters each and the short
    // infixes used here.
    std::array<char, 48> text{};
    char* end = text.data() + text.size();
    char* at = std::copy_n("page", 4, text.data());
    at = std::to_chars(at, end, page).ptr;
    at = std::copy(infix.begin(), infix.end(), at);
    // A title line has no field number, so its name ends with the infix.
    if (field)
        at = std::to_chars(at, end, *field).ptr;
    return QString::fromLatin1(text.data(), at - text.data());
}
} // namespace

QString titleLineName(int32_t page)
{
    return pageElementName(page, "Title");
}

QString descriptionLineName(int32_t page, int32_t field)
{
    return pageElementName(page, "de", field);
}

QString textFieldName(int32_t page, int32_t field)
{
    return pageElementName(page, "rich", field);
}

QString backgroundImageName(int32_t page)
{
    return QStringLiteral("page%1BackgroundImage").arg(page);
}

namespace {
// Digit value of the character at a 0-based index, -1 when it is missing or no digit.
int32_t digitAt(QStringView name, qsizetype index)
{
    // Indices outside the name give -1, so short names are read without running past the end.
    if (index < 0 || index >= name.size())
        return -1;
    const QChar c = name[index];
    return (c >= u'0' && c <= u'9') ? c.unicode() - u'0' : -1;
}
} // namespace

int32_t getPageNumberOfCorvellumElement(QStringView name)
{
    // "page12rich3" reads '1' and '2', giving 12; "page9Title" reads '9' and 'T', giving 9.
    const int32_t d1 = digitAt(name, 4);
    const int32_t d2 = digitAt(name, 5);
    if (d1 >= 0 && d2 >= 0)
        return d1 * 10 + d2;
    return d1;
}

int32_t getNumberOfCorvellumElement(QStringView name, uint8_t typeCode)
{
    // A title line is always element 1, whatever its name ends with.
    if (typeCode == ELEMENT_TITLE)
        return 1;
    const qsizetype n = name.size();
    // "page1de64" reads '4', '6' and 'e', giving 64; "page12rich3" stops at 'h', giving 3.
    const int32_t d1 = digitAt(name, n - 1);
    const int32_t d2 = digitAt(name, n - 2);
    const int32_t d3 = digitAt(name, n - 3);
    if (d1 < 0)
        return -1;
    if (d2 < 0)
        return d1;
    if (d3 < 0)
        return d2 * 10 + d1;
    return d3 * 100 + d2 * 10 + d1;
}

uint8_t getTypeOfCorvellumElement(QStringView name, bool isRichTextField)
{
    if (isRichTextField)
        return ELEMENT_TEXTFIELD;
    return name.contains(u"Title") ? ELEMENT_TITLE : ELEMENT_DESCRIPTION;
}

namespace {
QString replaceFirst(QString text, QStringView from, QStringView to)
{
    // Only the first occurrence is replaced; a name without it is returned unchanged.
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), to.toString());
    return text;
}
} // namespace

QString descriptionNameOfTextFieldName(QStringView name)
{
    return replaceFirst(name.toString(), u"rich", u"de");
}

QString textFieldNameOfDescriptionOrTitleName(QStringView name)
{
    // "de" is replaced before "Title": "page1de64" becomes "page1rich64", and "page9Title" has no
    // "de", so it becomes "page9rich1".
    return replaceFirst(replaceFirst(name.toString(), u"de", u"rich"), u"Title", u"rich1");
}
