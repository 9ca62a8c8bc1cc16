/*
 * Shows one text field over its page's field area and moves the field's description line into the
 * title line's place; ending the view lays every page out again. The on_ flag and the guarded
 * field_ pointer carry the state from MaximizeFieldToFullScreen to TurnMaximizeModeOff, and
 * modeChanged reports each change. The floating panel and its button exist from construction but
 * are shown only while the tool bars are hidden; clicking the button ends the view.
 */
#include "pages/FullPageView.h"

#include "pages/ElementModel.h"
#include "pages/FreeformGeometry.h"
#include "pages/FreeformPictures.h"
#include "pages/PagesAndTabs.h"
#include "mainwindow/MainWindowState.h"
#include "shell/MessageRoutines.h"

#include <QToolButton>

namespace {
const QString kMinimizeHint = QStringLiteral("Minimize back from full Page view  [CTRL + Space]");
} // namespace

TFullPageView::TFullPageView(TPagesAndTabs& pages, TMainWindowState& state, QWidget* client)
    : QObject(client)
    , pnlMinimizeField(new QWidget(client))
    , imgMinimizeField(new QToolButton(pnlMinimizeField))
    , pages_(pages)
    , state_(state)
{
    pnlMinimizeField->setObjectName(QStringLiteral("pnlMinimizeField"));
    pnlMinimizeField->setToolTip(kMinimizeHint);
    pnlMinimizeField->setAutoFillBackground(true);
    pnlMinimizeField->hide();
    imgMinimizeField->setObjectName(QStringLiteral("imgMinimizeField"));
    imgMinimizeField->setToolTip(kMinimizeHint);
    imgMinimizeField->setAutoRaise(true);
    imgMinimizeField->setFocusPolicy(Qt::NoFocus);
    imgMinimizeField->setIconSize(QSize(40, 40));
    imgMinimizeField->setIcon(pageIcon(PICTURE_FIELD_BACK, QSize(40, 40)));
    imgMinimizeField->setGeometry(2, 2, 40, 40);
    connect(imgMinimizeField, &QToolButton::clicked, this, [this] { TurnMaximizeModeOff(); });
}

void TFullPageView::TurnMaximizeModeOn(QWidget* element)
{
    TElementModel& elements = pages_.elements();
    if (!element)
        return;
    if (auto* field = qobject_cast<TTextFieldControl*>(element)) {
        MaximizeFieldToFullScreen(field);
        return;
    }
    if (elements.getTypeOfCorvellumElement(element) == ELEMENT_DESCRIPTION)
        MaximizeFieldToFullScreen(elements.getTextFieldByDescriptionOrTitleIfMissingCreate(element));
}

void TFullPageView::tbnFeldVergroessernClick(QWidget* activeElement)
{
    // Elements that are not visible start nothing.
    if (!TElementModel::isElementVisible(activeElement))
        return;
    if (qobject_cast<TTextFieldControl*>(activeElement)
        || pages_.elements().getTypeOfCorvellumElement(activeElement) == ELEMENT_DESCRIPTION)
        TurnMaximizeModeOn(activeElement);
}

void TFullPageView::MaximizeFieldToFullScreen(TTextFieldControl* field)
{
    if (!field)
        return;
    if (on_)
        showError(withReportRequest(QStringLiteral("Error! Maximize Mode already on! ")));
    const TLayoutGrid& grid = pages_.elements().layout().metrics.grid;
    const QRect area(grid.fieldAreaLeft, grid.fieldAreaTop, grid.fieldAreaWidth, grid.fieldAreaHeight);
    // Nothing starts while the freeform editor is on, or when the field already lies exactly on
    // the field area; on_ stays as it was.
    if (state_.freeformModeOn() || field->geometry() == area)
        return;
    try {
        if (!on_) {
            on_ = true;
            emit modeChanged(true);
        }
        field_ = field;
        field->raise();
        // The field starts two grid steps below the title line and grows two steps past the area's
        // height, both values snapped to the grid; for example, title top 10, title height 20 and
        // step 5 give a top of 40 before snapping.
        field->setGeometry(grid.fieldAreaLeft,
            snapToGridY(grid, grid.titleLineTop + grid.titleLineHeight + 2 * grid.gridStepY), grid.fieldAreaWidth,
            snapToGridY(grid, grid.fieldAreaHeight + 2 * grid.gridStepY));
        if (QLineEdit* line = pages_.elements().getDescriptionByTextFieldIfMissingCreate(field)) {
            line->setGeometry(grid.fieldAreaLeft, grid.titleLineTop, grid.fieldAreaWidth, grid.titleLineHeight);
            line->raise();
        }
        if (QWidget* page = field->parentWidget())
            page->update();
        if (!state_.toolBarsVisible())
            DisplayMinimizeFieldPanel();
        // Pages cannot be deleted meanwhile.
        pages_.imgDeleteTab->hide();
        pages_.imgDeleteTabDeactivated->show();
    } catch (...) {
    }
}

void TFullPageView::TurnMaximizeModeOff()
{
    if (!on_)
        return;
    on_ = false;
    pnlMinimizeField->hide();
    emit modeChanged(false);
    if (field_) {
        field_->lower();
        // Behind the other fields, never behind the page's picture.
        const int page = pages_.elements().getPageNumberOfCorvellumElement(field_);
        // The picture is lowered after the field, because the field's lower() also put it behind
        // the picture.
        if (QWidget* picture = pages_.elements().findElement(backgroundImageName(page)))
            picture->lower();
    }
    // field_ is cleared first, so maximizedField reads null while every page is laid out again and
    // the page icons are refreshed.
    field_ = nullptr;
    pages_.elements().makeAllPagesDesign();
    pages_.activateOrDeactivatePageIcons();
}

void TFullPageView::DisplayMinimizeFieldPanel()
{
    // The panel's place comes from the layout metrics' entry under the panel's own name.
    pnlMinimizeField->setGeometry(elementRect(pages_.elements().layout().metrics, u"pnlMinimizeField"));
    pnlMinimizeField->setToolTip(kMinimizeHint);
    pnlMinimizeField->show();
    pnlMinimizeField->raise();
}
