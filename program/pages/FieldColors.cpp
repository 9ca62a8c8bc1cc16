/*
 * Colours page elements from the element menu's background sub-menu. addBackgroundColorMenu makes
 * one action per BACKGROUND_COLORS entry, and each action keeps its own colour value. When
 * triggered, an action asks the model for the element the menu was opened for and passes it to
 * setElementBackgroundColor. That function takes the edit lock, stores the colour, and for a text
 * field also removes any text highlight and puts the caret back.
 */
#include "pages/FieldColors.h"

#include "pages/ElementModel.h"
#include "categories/ElementColors.h"
#include "shell/Trace.h"

#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// Takes the text background off every run of the field. The runs are collected before any is
// changed: changing one merges it with its neighbours and would disturb a walk over them.
void removeHighlight(TTextFieldControl* field)
{
    // Fragments are runs of one character format, so the walk only reads; the format of each run
    // with a background brush is kept whole, with its document positions.
    QTextDocument* doc = field->document();
    struct TRun {
        int start, end;
        QTextCharFormat format;
    };
    QList<TRun> runs;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().hasProperty(QTextFormat::BackgroundBrush))
                runs.append({fragment.position(), fragment.position() + fragment.length(), fragment.charFormat()});
        }
    }
    QTextCursor cursor(doc);
    // The edit block groups every change of the walk into one undo step.
    cursor.beginEditBlock();
    for (TRun& run : runs) {
        // setCharFormat replaces the whole format of the selection, so the run's own format goes
        // back with only the background taken off; font and text colour stay.
        run.format.clearBackground();
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    cursor.endEditBlock();
}
} // namespace

void setElementBackgroundColor(QWidget* element, uint32_t color, const std::function<bool()>& lockActualCategory)
{
    // A null element happens when the menu's popup element was never set or has been destroyed.
    if (!element)
        return;
    try {
        // A refused lock leaves the element untouched.
        if (!lockActualCategory())
            return;
        // Text fields are tried first; a widget that is neither a text field nor a line edit is
        // left as it is, although the lock has already been taken.
        if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
            setElementBackgroundValue(field, color);
            // The caret is read before the runs are rewritten and is set back afterwards.
            const int caret = field->selStart();
            removeHighlight(field);
            field->setSelection(caret, 0);
        } else if (qobject_cast<QLineEdit*>(element)) {
            setElementBackgroundValue(element, color);
        }
    } catch (...) {
        traceMessage(QStringLiteral("Exception"));
    }
}

QMenu* addBackgroundColorMenu(QMenu* elementMenu, TElementModel& elements, std::function<bool()> lockActualCategory)
{
    QMenu* sub = elementMenu->addMenu(QStringLiteral("&Background Color"));
    sub->setObjectName(QStringLiteral("mnuBackgroundColor"));
    for (int i = 0; i < int(BACKGROUND_COLORS.size()); ++i) {
        // With BACKGROUND_COLOR_LIGHT_GROUP at 8, the separator goes in just before index 8,
        // "Silver", and so follows the eight light colours.
        if (i == BACKGROUND_COLOR_LIGHT_GROUP)
            sub->addSeparator();
        const TBackgroundColorItem& item = BACKGROUND_COLORS[size_t(i)];
        QAction* action = sub->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.handler));
        const uint32_t color = item.color;
        // The model is the connection's context, so the connection ends with it. The lock function
        // and colour are captured by value. The popup element is read when the action fires, not
        // when the menu is built.
        QObject::connect(action, &QAction::triggered, &elements, [&elements, lockActualCategory, color] {
            setElementBackgroundColor(elements.popupElement(), color, lockActualCategory);
        });
    }
    return sub;
}
