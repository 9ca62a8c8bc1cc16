/*
 * Two builders fill category field and page records with the values the print tests vary, leaving
 * every other member at its default.
 */
#pragma once
// Category files for the print tests, written by the program's own category writer.
#include "categories/CategoryContent.h"
#include "categories/CategoryFileWriter.h"
#include "common/TestFiles.h"

#include <QFile>
#include <QString>

inline TCategoryField textField(const QString& description, const QString& text, bool descriptionVisible = true)
{
    TCategoryField field;
    field.descriptionVisible = descriptionVisible;
    field.descriptionText = description;
    // Emptiness follows the text alone; a field with only a description is empty.
    field.isEmpty = text.isEmpty();
    if (!text.isEmpty())
        field.rtfLines = {QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}"),
            QStringLiteral("\\f0\\fs20 %1\\par").arg(text), QStringLiteral("}")};
    return field;
}

inline TCategoryPage page(const QString& tab, const QString& title, uint8_t design, std::vector<TCategoryField> fields,
    bool titleVisible = true)
{
    TCategoryPage p;
    p.tabName = tab;
    p.titleVisible = titleVisible;
    p.titleText = title;
    // The design code is stored unchanged; the tests pass one of their named layout codes.
    p.designCode = design;
    p.fields = std::move(fields);
    return p;
}
