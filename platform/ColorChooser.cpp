/*
 * Sends every colour request to one process-wide chooser pointer: an installed chooser answers
 * when there is one, otherwise Qt's colour dialog does. A scripted chooser installs itself when
 * built and puts back the previous one when destroyed, so nested instances must be destroyed in
 * reverse order.
 */
#include "platform/ColorChooser.h"

#include <QColorDialog>

namespace platform {

namespace {

    ColorChooser*& installed()
    {
        static ColorChooser* chooser = nullptr;
        return chooser;
    }

} // namespace

QColor chooseColor(const QColor& current, QWidget* parent)
{
    if (ColorChooser* chooser = installed())
        return chooser->choose(current, parent);
    return QColorDialog::getColor(current, parent);
}

ColorChooser* setColorChooser(ColorChooser* chooser)
{
    ColorChooser* previous = installed();
    installed() = chooser;
    return previous;
}

ScriptedColorChooser::ScriptedColorChooser()
    : previous_(setColorChooser(this))
{
}

ScriptedColorChooser::~ScriptedColorChooser()
{
    setColorChooser(previous_);
}

QColor ScriptedColorChooser::choose(const QColor&, QWidget*)
{
    ++asked_;
    if (answers_.empty())
        return {};
    const QColor answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace platform
