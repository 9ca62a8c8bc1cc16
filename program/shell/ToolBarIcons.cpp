#include "shell/ToolBarIcons.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <map>

namespace {

struct TSign {
    const char16_t* text;
    QColor tile;
    int fontWeight = QFont::Bold;
    bool italic = false, underline = false, strikeOut = false;
};

const QColor BLUE(0x3A, 0x6E, 0xA5), GREEN(0x3C, 0x8D, 0x4F), GREY(0x6B, 0x72, 0x80), ORANGE(0xC8, 0x6A, 0x1D),
    RED(0xB0, 0x3A, 0x2E);

const std::map<QString, TSign>& signs()
{
    static const std::map<QString, TSign> table = {
        {QStringLiteral("tbnOpenMainMenu"), {u"\u2261", GREY}},
        {QStringLiteral("tbnSave"), {u"S", GREEN}},
        {QStringLiteral("tbnReminder"), {u"\u23F0", BLUE}},
        {QStringLiteral("tbnCalendar"), {u"31", BLUE}},
        {QStringLiteral("tbnFreeformModeStart"), {u"\u25A6", ORANGE}},
        {QStringLiteral("tbnBackup"), {u"\u21BB", GREEN}},
        {QStringLiteral("tbnPrintPreview"), {u"P", GREY}},
        {QStringLiteral("tbnConfig"), {u"\u2699", GREY}},
        {QStringLiteral("tbnSkins"), {u"\u25D0", ORANGE}},
        {QStringLiteral("tbnFeldVergroessern"), {u"\u2922", BLUE}},
        {QStringLiteral("tbnFeldVerkleinern"), {u"\u2921", BLUE}},
        {QStringLiteral("tbnHelp"), {u"?", BLUE}},
        {QStringLiteral("tbnAboutCV"), {u"i", BLUE}},
        {QStringLiteral("tbnFind"), {u"\u2315", GREY}},
        {QStringLiteral("tbnUndo"), {u"\u21B6", GREY}},
        {QStringLiteral("tbnRedo"), {u"\u21B7", GREY}},
        {QStringLiteral("tbnCut"), {u"\u2702", GREY}},
        {QStringLiteral("tbnCopy"), {u"\u2750", GREY}},
        {QStringLiteral("tbnPaste"), {u"\u2398", GREY}},
        {QStringLiteral("tbnPasteTextOnly"), {u"T", GREY}},
        {QStringLiteral("tbnNormalize"), {u"N", GREY}},
        {QStringLiteral("tbnCopyFormat"), {u"\u270E", ORANGE}},
        {QStringLiteral("tbnBoldEnglish"), {u"B", GREY}},
        {QStringLiteral("tbnBoldGerman"), {u"F", GREY}},
        {QStringLiteral("tbnItalicEnglish"), {u"I", GREY, QFont::Normal, true}},
        {QStringLiteral("tbnItalicGerman"), {u"K", GREY, QFont::Normal, true}},
        {QStringLiteral("tbnUnderlined"), {u"U", GREY, QFont::Normal, false, true}},
        {QStringLiteral("tbnStrikeoutEnglish"), {u"S", GREY, QFont::Normal, false, false, true}},
        {QStringLiteral("tbnStrikeoutGerman"), {u"D", GREY, QFont::Normal, false, false, true}},
        {QStringLiteral("tbnInsertDate"), {u"D", BLUE}},
        {QStringLiteral("tbnInsertImage"), {u"\u25A3", BLUE}},
        {QStringLiteral("tbnInsertLink"), {u"\u221E", BLUE}},
        {QStringLiteral("tbnLeftIndent"), {u"\u2261", GREY}},
        {QStringLiteral("tbnCenter"), {u"\u2630", GREY}},
        {QStringLiteral("tbnBullets"), {u"\u2022", GREY}},
        {QStringLiteral("tbnIndent"), {u"\u21E5", GREY}},
        {QStringLiteral("tbnUnIndent"), {u"\u21E4", GREY}},
        {QStringLiteral("tbnFontBigger"), {u"A+", GREY}},
        {QStringLiteral("tbnFontSmaller"), {u"A-", GREY}},
        {QStringLiteral("tbnSort"), {u"AZ", GREY}},
        {QStringLiteral("tbnSelectAll"), {u"\u2B1A", GREY}},
    };
    return table;
}

QPixmap tile(const TSign& sign, int side)
{
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 5.0, side / 5.0);
    QLinearGradient shade(0, 0, 0, side);
    shade.setColorAt(0, sign.tile.lighter(140));
    shade.setColorAt(1, sign.tile);
    painter.fillPath(outline, shade);
    painter.setPen(sign.tile.darker(140));
    painter.drawPath(outline);
    QFont font;
    font.setPixelSize(side * (QString::fromUtf16(sign.text).size() > 1 ? 2 : 3) / 5);
    font.setWeight(QFont::Weight(sign.fontWeight));
    font.setItalic(sign.italic);
    font.setUnderline(sign.underline);
    font.setStrikeOut(sign.strikeOut);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(picture.rect(), Qt::AlignCenter, QString::fromUtf16(sign.text));
    return picture;
}

QIcon iconOf(const TSign& sign)
{
    QIcon icon;
    for (int side : {16, 24, 32})
        icon.addPixmap(tile(sign, side));
    return icon;
}

} // namespace

QIcon toolBarIcon(const QString& button)
{
    const auto& table = signs();
    auto it = table.find(button);
    return iconOf(it == table.end() ? TSign{u"", GREY} : it->second);
}

QIcon stayOnTopIcon(bool on)
{
    return iconOf(on ? TSign{u"\u2191", RED} : TSign{u"\u2191", GREY, QFont::Normal});
}

QPixmap toolBarSwitchPicture(bool open)
{
    QPixmap picture(12, 72);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x6B, 0x72, 0x80));
    painter.setPen(Qt::NoPen);
    // A small triangle: down to open the bars, up to close them.
    const QPolygonF arrow = open ? QPolygonF({QPointF(2, 32), QPointF(10, 32), QPointF(6, 40)})
                                 : QPolygonF({QPointF(2, 40), QPointF(10, 40), QPointF(6, 32)});
    painter.drawPolygon(arrow);
    return picture;
}
