// The user's main font and the font sizes of the layout applied to every element of the window: the
// pages' elements, the category buttons, the tab strip and the controls of the other areas by name.
#include "mainwindow/CVMainSRC.h"

#include "appointments/AppointmentsController.h"
#include "categories/CategoryStore.h"
#include "pages/ElementFonts.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/CategoryBar.h"
#include "shell/MessageRoutines.h"

#include <QStackedWidget>

namespace {

// Controls of other areas that take the main font; absent ones are skipped.
constexpr const char* kFontNameControls[]
    = {"cbtSaveButton", "edtSearchBox", "edtSearchBoxInBar", "ggpProgressBar", "sttFreeformLabel", "xpbFreeformOkay",
        "xpbFreeformCancel", "cldCalendar", "xpbMonthMiddle", "stgReminder", "PreviewDateBar"};

void setFamily(QWidget* widget, const QString& family)
{
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

void setPointSize(QWidget* widget, int size)
{
    if (!widget || size <= 0)
        return;
    QFont font = widget->font();
    font.setPointSize(size);
    widget->setFont(font);
}

// A control of another area by name, found as findChild finds it; the notes area is passed over, since its
// thousands of elements hold none of these controls and every category load comes here.
QWidget* controlOutsideNotes(const QObject* parent, QLatin1StringView name, const QObject* notes)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children)
        if (child->isWidgetType() && child->objectName() == name)
            return static_cast<QWidget*>(child);
    for (QObject* child : children)
        if (child != notes)
            if (QWidget* found = controlOutsideNotes(child, name, notes))
                return found;
    return nullptr;
}

// Holds the flag while fonts are applied, so the changes they cause count as no edits.
class ApplyingFonts {
public:
    explicit ApplyingFonts(TMainWindowState& state)
        : state_(state)
    {
        state_.setApplyingFonts(true);
    }
    ~ApplyingFonts() { state_.setApplyingFonts(false); }

private:
    TMainWindowState& state_;
};

} // namespace

void TForm1::ApplyOnlyFontName()
{
    ApplyingFonts applying(*state_);
    try {
        const QString family = userData.userFontMain;
        pages_->elements().settings.userFontMain = family;
        applyFontNameToPages(pages_->elements(), family);
        for (TCategoryButton* button : categoryBar_->buttons)
            setFamily(button, family);
        setFamily(pages_->AdvTabSet, family);
        for (const char* name : kFontNameControls)
            if (QWidget* control = controlOutsideNotes(this, QLatin1StringView(name), pages_->ntbNotebook))
                setFamily(control, family);
    } catch (...) {
        userData.userFontMain = QStringLiteral("Arial");
        userDataChanged = true;
        showGuardedException(QStringLiteral("ApplyOnlyFontName"));
    }
}

void TForm1::FormResizeOnlyFonts()
{
    ApplyingFonts applying(*state_);
    try {
        TWindowLayout& l = windowLayout_;
        l.textFieldFontSize = elementFontSize(l.metrics, u"TextField", userData.userFontSizeTextFields);
        l.titleFontSize = elementFontSize(l.metrics, u"Title", userData.userFontSizeDecriptions);
        l.descriptionFontSize = elementFontSize(l.metrics, u"Description", userData.userFontSizeDecriptions);
        applyFontSizesToPages(pages_->elements(),
            {l.textFieldFontSize, l.titleFontSize, l.descriptionFontSize, l.metrics.richEditZoom});
        l.categoryFontSize = elementFontSize(l.metrics, u"Category", userData.userFontSizeCategoryButtons);
        for (TCategoryButton* button : categoryBar_->buttons)
            setPointSize(button, l.categoryFontSize);
        setPointSize(pages_->AdvTabSet, elementFontSize(l.metrics, u"AdvTabSet", userData.userFontSizePageTabs));
        const int searchBox = elementFontSize(l.metrics, u"edtSearchBox", 0);
        const auto control = [this](const char* name) {
            return controlOutsideNotes(this, QLatin1StringView(name), pages_->ntbNotebook);
        };
        for (const char* name : {"edtSearchBox", "edtSearchBoxInBar", "sttFreeformLabel", "ggpProgressBar"})
            setPointSize(control(name), searchBox);
        setPointSize(control("cbtSaveButton"), searchBox + 1);
        appointmentsArea_->applyFontSizes();
    } catch (...) {
        userDataChanged = true;
        showGuardedException(QStringLiteral("FormResizeOnlyFonts"));
    }
}
