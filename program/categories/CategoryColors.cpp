/*
 * Converts colour values to and from their text in category files. One table pairs names with
 * 32-bit values. categoryColorToText writes the name of the first matching row, or else "$" and
 * eight upper-case hex digits. categoryColorFromText accepts a table name in any letter case, "$"
 * with one to eight hex digits, or a decimal number, and gives nothing for any other text. Each
 * value in the table is unique and each written form reads back, so a value that is written and
 * read again comes back unchanged.
 */
#include "categories/CategoryColors.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// One table row: the name as a UTF-16 literal and its value.
struct TColorName {
    const char16_t* name;
    uint32_t value;
};

// Standard colours, then the system colours (0xFF000000 plus the system colour index).
constexpr std::array<TColorName, 52> colorNames{{
    {u"clBlack", 0x00000000},
    {u"clMaroon", 0x00000080},
    {u"clGreen", 0x00008000},
    {u"clOlive", 0x00008080},
    {u"clNavy", 0x00800000},
    {u"clPurple", 0x00800080},
    {u"clTeal", 0x00808000},
    {u"clGray", 0x00808080},
    {u"clSilver", 0x00C0C0C0},
    {u"clRed", 0x000000FF},
    {u"clLime", 0x0000FF00},
    {u"clYellow", 0x0000FFFF},
    {u"clBlue", 0x00FF0000},
    {u"clFuchsia", 0x00FF00FF},
    {u"clAqua", 0x00FFFF00},
    {u"clWhite", 0x00FFFFFF},
    {u"clMoneyGreen", 0x00C0DCC0},
    {u"clSkyBlue", 0x00F0CAA6},
    {u"clCream", 0x00F0FBFF},
    {u"clMedGray", 0x00A4A0A0},
    {u"clNone", 0x1FFFFFFF},
    {u"clDefault", 0x20000000},
    {u"clScrollBar", 0xFF000000},
    {u"clBackground", 0xFF000001},
    {u"clActiveCaption", 0xFF000002},
    {u"clInactiveCaption", 0xFF000003},
    {u"clMenu", 0xFF000004},
    {u"clWindow", 0xFF000005},
    {u"clWindowFrame", 0xFF000006},
    {u"clMenuText", 0xFF000007},
    {u"clWindowText", 0xFF000008},
    {u"clCaptionText", 0xFF000009},
    {u"clActiveBorder", 0xFF00000A},
    {u"clInactiveBorder", 0xFF00000B},
    {u"clAppWorkSpace", 0xFF00000C},
    {u"clHighlight", 0xFF00000D},
    {u"clHighlightText", 0xFF00000E},
    {u"clBtnFace", 0xFF00000F},
    {u"clBtnShadow", 0xFF000010},
    {u"clGrayText", 0xFF000011},
    {u"clBtnText", 0xFF000012},
    {u"clInactiveCaptionText", 0xFF000013},
    {u"clBtnHighlight", 0xFF000014},
    {u"cl3DDkShadow", 0xFF000015},
    {u"cl3DLight", 0xFF000016},
    {u"clInfoText", 0xFF000017},
    {u"clInfoBk", 0xFF000018},
    {u"clHotLight", 0xFF00001A},
    {u"clGradientActiveCaption", 0xFF00001B},
    {u"clGradientInactiveCaption", 0xFF00001C},
    {u"clMenuHighlight", 0xFF00001D},
    {u"clMenuBar", 0xFF00001E},
}};

} // namespace

QString categoryColorToText(uint32_t color)
{
    // A linear search; since each value appears once, each value has one name.
    const auto named = std::find_if(colorNames.begin(), colorNames.end(),
        [color](const TColorName& entry) { return entry.value == color; });
    if (named != colorNames.end())
        return QString::fromUtf16(named->name);
    // Unnamed values are padded with zeros to eight digits, so 0x00123456 becomes "$00123456".
    return u'$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<uint32_t> categoryColorFromText(const QString& text)
{
    // For example, "CLRED" matches the row "clRed" and gives 0x000000FF.
    const auto named = std::find_if(colorNames.begin(), colorNames.end(), [&text](const TColorName& entry) {
        return text.compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0;
    });
    if (named != colorNames.end())
        return named->value;

    bool ok = false;
    if (text.startsWith(u'$')) {
        // Up to eight hex digits: a longer number does not fit a colour.
        const QStringView digits = QStringView(text).mid(1);
        // Only one to eight ASCII hex digits reach toUInt. "$", "$-1" and nine digits all give
        // nothing.
        const bool plainDigits = !digits.isEmpty() && digits.size() <= 8
            && std::all_of(digits.begin(), digits.end(),
                [](QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); });
        const uint32_t value = plainDigits ? digits.toUInt(&ok, 16) : 0;
        return ok ? std::optional<uint32_t>(value) : std::nullopt;
    }
    // This filter admits only digits and minus signs, but toInt decides the rest, so "1-2" passes
    // the filter and still gives nothing.
    const bool plainNumber
        = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u'-'; });
    const int32_t value = plainNumber ? text.toInt(&ok, 10) : 0;
    // Negative numbers wrap through the cast: "-1" becomes 0xFFFFFFFF. A number outside the int
    // range fails toInt and gives nothing.
    return ok ? std::optional<uint32_t>(static_cast<uint32_t>(value)) : std::nullopt;
}
