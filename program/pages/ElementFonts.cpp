#include "pages/ElementFonts.h"

#include "pages/ElementModel.h"
#include "pages/PageTable.h"

#include <QTextCursor>

namespace {

// Fewer than two lines and nothing but blanks: the field has no fonts of its own worth keeping.
bool takesStandardFont(const TTextFieldControl* field)
{
    // A field whose text is not read yet holds text; reading it here would undo the deferral.
    return !field->hasDeferredRtf() && field->lineCount() < 2 && field->toPlainText().trimmed().isEmpty();
}

// The font of the field, of its whole text and of what is typed next.
void setFieldFont(TTextFieldControl* field, const QTextCharFormat& format, const QFont& font)
{
    field->setFont(font);
    QTextCursor all(field->document());
    all.select(QTextCursor::Document);
    all.mergeCharFormat(format);
    field->mergeCurrentCharFormat(format);
}

template <class Each> void forEveryPage(TElementModel& elements, Each&& each)
{
    for (int page = 1; page <= MAX_PAGES; ++page)
        if (elements.notebookPage(page))
            each(page);
}

} // namespace

void applyFontNameToPages(TElementModel& elements, const QString& fontName)
{
    QTextCharFormat format;
    format.setFontFamilies({fontName});
    forEveryPage(elements, [&](int page) {
        for (TTextFieldControl* field : elements.textFieldsOfPage(page)) {
            if (!takesStandardFont(field))
                continue;
            QFont font = field->font();
            font.setFamily(fontName);
            setFieldFont(field, format, font);
        }
        if (QLineEdit* title = elements.findTitleLine(page)) {
            QFont font = title->font();
            font.setFamily(fontName);
            title->setFont(font);
        }
        for (QLineEdit* line : elements.descriptionLinesOfPage(page)) {
            QFont font = line->font();
            font.setFamily(fontName);
            line->setFont(font);
        }
    });
}

void applyFontSizesToPages(TElementModel& elements, const TElementFontSizes& sizes)
{
    QTextCharFormat format;
    if (sizes.textField > 0)
        format.setFontPointSize(sizes.textField);
    forEveryPage(elements, [&](int page) {
        for (TTextFieldControl* field : elements.textFieldsOfPage(page)) {
            // Every resize comes here: a field is laid out again only for a real change.
            if (field->zoom() != sizes.zoom)
                field->setZoom(sizes.zoom);
            if (sizes.textField <= 0 || field->font().pointSize() == sizes.textField || !takesStandardFont(field))
                continue;
            QFont font = field->font();
            font.setPointSize(sizes.textField);
            setFieldFont(field, format, font);
        }
        const auto sizeLine = [](QLineEdit* line, int size) {
            if (!line || size <= 0 || line->font().pointSize() == size)
                return;
            QFont font = line->font();
            font.setPointSize(size);
            line->setFont(font);
        };
        sizeLine(elements.findTitleLine(page), sizes.title);
        for (QLineEdit* line : elements.descriptionLinesOfPage(page))
            sizeLine(line, sizes.description);
    });
}
