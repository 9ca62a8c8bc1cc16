#pragma once
// The category behind golden/category.cvw, as the editor holds it and as it reads back.
#include "categories/CategoryContent.h"
#include "pages/DesignTables.h"
#include "platform/AnsiText.h"
#include "shared/GeneralHelperLibrary.h"

#include <QFile>

inline QByteArray goldenBytes(const char* name)
{
    QFile file(QStringLiteral(CV_SOURCE_DIR "/tests/categories/golden/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The lines as the loader hands them over: behind the root start line.
inline QStringList linesAfterRoot(const QByteArray& bytes)
{
    QStringList lines = platform::splitLines(platform::fromAnsi(bytes));
    const int root = findLineIndex(lines, QStringLiteral("<CorvellumCategory>"));
    lines.erase(lines.begin(), lines.begin() + root + 1);
    return lines;
}

inline TCategoryField textField(const QString& description, uint32_t color, const QStringList& rtf)
{
    TCategoryField field;
    field.descriptionText = description;
    field.color = color;
    field.isEmpty = rtf.isEmpty();
    field.rtfLines = rtf;
    return field;
}

// Page 1: hidden title, fields 1, 3 and 4 visible of five (field 5 lies beyond the design's four).
// Page 2: FREEFORM with positions. Page 3: no design, so no fields are stored.
inline TCategoryContent goldenCategory()
{
    TCategoryContent category;
    category.name = QStringLiteral("Projekte \u00DCbersicht");

    TCategoryPage plans;
    plans.tabName = QStringLiteral("Plans");
    plans.titleVisible = false;
    plans.titleText = QStringLiteral("not stored while hidden");
    plans.designCode = FOUR_FIELDS_SQUARES;
    plans.fields.push_back(textField(QStringLiteral("Montag"), 0x00F0FBFF,
        {QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"),
            QStringLiteral("\\f0\\fs20 Hello \\b world\\b0\\par"), QStringLiteral("}")}));
    plans.fields.front().descriptionColor = 0x0000FFFF;
    TCategoryField hidden = textField(QStringLiteral("hidden"), 0x00FFFFFF, {QStringLiteral("{\\rtf1 hidden}")});
    hidden.visible = false;
    plans.fields.push_back(hidden);
    TCategoryField noDescription = textField(QStringLiteral("not stored either"), 0x00FFFFFF, {});
    noDescription.descriptionVisible = false;
    plans.fields.push_back(noDescription);
    plans.fields.push_back(textField(QString(), 0xFF000005, {QStringLiteral("{\\rtf1 x}")}));
    plans.fields.back().descriptionFontColor = 0x00123456;
    plans.fields.push_back(textField(QStringLiteral("beyond the design"), 0x00FFFFFF, {}));
    category.pages.push_back(plans);

    TCategoryPage sketch;
    sketch.tabName = QStringLiteral("Sketch");
    sketch.titleText = QStringLiteral("Ideen f\u00FCr sp\u00E4ter");
    sketch.titleFontColor = 0x00800000;
    sketch.titleColor = 0xFF00000F;
    sketch.designCode = FREEFORM;
    sketch.fields.push_back(textField(QStringLiteral("A"), 0x00E0F0FF, {QStringLiteral("{\\rtf1 a}")}));
    sketch.fields.back().position = {100, 200, 3000, 4000};
    sketch.fields.push_back(textField(QString(), 0x00FFFFFF, {}));
    sketch.fields.back().descriptionVisible = false;
    sketch.fields.back().position = {0, 0, 10000, 10000};
    category.pages.push_back(sketch);

    TCategoryPage undefined;
    undefined.tabName = QStringLiteral("-");
    undefined.fields.push_back(textField(QStringLiteral("no design, not stored"), 0x00FFFFFF, {}));
    category.pages.push_back(undefined);
    return category;
}

// What reading golden/category.cvw gives: only what the file holds, fields renumbered.
inline TCategoryContent goldenCategoryAsRead()
{
    TCategoryContent category = goldenCategory();
    category.name.clear(); // the column files own the name
    TCategoryPage& plans = category.pages[0];
    plans.titleText.clear();
    plans.fields = {plans.fields[0], plans.fields[2], plans.fields[3]};
    plans.fields[1].descriptionText.clear();
    category.pages[2].fields.clear();
    return category;
}
