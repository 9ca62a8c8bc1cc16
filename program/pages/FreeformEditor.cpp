/*
 * Runs the freeform mode of one page. A panel of tools is shown, and a TFreeformFrame is laid over
 * each visible text field. The page's fields and lines are disabled, and every mouse event of a
 * frame comes through this object's event filter. A press picks a frame and a drag zone, each move
 * step resizes or moves it inside limits set by its neighbours, and the release snaps the field
 * and frame to the grid. Deleted fields are only hidden until the session ends. Ok stores the
 * visible fields' relative places in the page table and applies the FREEFORM design. Cancel
 * reapplies the page's recorded design. DisplayFreeformPanel sets on_, and every tool and mouse
 * handler does nothing while it is false.
 */
#include "pages/FreeformEditor.h"

#include "pages/DesignTables.h"
#include "pages/ElementClearing.h"
#include "pages/ElementModel.h"
#include "pages/FrameZones.h"
#include "pages/FreeformFields.h"
#include "pages/FreeformFrame.h"
#include "pages/FreeformPictures.h"
#include "pages/FullPageView.h"
#include "pages/NeighbourNavigation.h"
#include "pages/PagesAndTabs.h"
#include "categories/CategoryEmptiness.h"
#include "categories/CategoryStore.h"
#include "categories/ElementColors.h"
#include "categories/EmergencyExit.h"
#include "mainwindow/MainWindowState.h"
#include "shared/CoordinatesLibrary.h"
#include "shared/GeneralHelperLibrary.h"
#include "shell/MessageRoutines.h"
#include "platform/TabStrip.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

namespace {
constexpr uint32_t WHITE = 0x00FFFFFF;
const QString kSelectFieldHint = QStringLiteral("Please select a field in the area below to use this button");

// Each tool is half of an active/deactivated pair with the same picture. placePanel gives both the
// same rectangle, and showToolStates shows exactly one of them. NoFocus keeps a click from taking
// the focus away from pnlFreeform.
QToolButton* makeTool(QWidget* panel, const QString& name, TPagePicture picture, bool active, const QString& hint)
{
    auto* tool = new QToolButton(panel);
    tool->setObjectName(name);
    tool->setAutoRaise(true);
    tool->setFocusPolicy(Qt::NoFocus);
    tool->setIconSize(QSize(101, 47));
    tool->setIcon(pageIcon(picture, QSize(101, 47), active));
    tool->setToolTip(hint);
    tool->setEnabled(active);
    tool->hide();
    return tool;
}

// The geometry is in the parent's coordinates, so bounds of fields and frames compare only while
// they share the notebook page.
TBounds boundsOf(const QWidget* w)
{
    const QRect g = w->geometry();
    return {g.left(), g.top(), g.width(), g.height()};
}

void place(QWidget* w, const TBounds& b)
{
    w->setGeometry(b.left, b.top, b.width, b.height);
}
} // namespace

TFreeformEditor::TFreeformEditor(TPagesAndTabs& pages, TCategoryStore& store, TFullPageView& fullPageView,
    TMainWindowState& state, TEmergencyExit& emergencyExit, QWidget* client)
    : QObject(client)
    , pnlFreeform(new QWidget(client))
    , imgFreeformInsertField(makeTool(pnlFreeform, QStringLiteral("imgFreeformInsertField"), PICTURE_INSERT_FIELD, true,
          QStringLiteral("Insert new field at next free position (INSERT)")))
    , imgFreeformInsertFieldDeactivated(makeTool(pnlFreeform, QStringLiteral("imgFreeformInsertFieldDeactivated"),
          PICTURE_INSERT_FIELD, false, QStringLiteral("The maximum amount of fields is already in use on this page")))
    , imgFreeformSplitField(makeTool(pnlFreeform, QStringLiteral("imgFreeformSplitField"), PICTURE_SPLIT_FIELD, true,
          QStringLiteral("The activated field will be split into two fields [END]")))
    , imgFreeformSplitFieldDeactivated(makeTool(pnlFreeform, QStringLiteral("imgFreeformSplitFieldDeactivated"),
          PICTURE_SPLIT_FIELD, false, kSelectFieldHint))
    , imgFreeformDeleteField(makeTool(pnlFreeform, QStringLiteral("imgFreeformDeleteField"), PICTURE_DELETE_FIELD, true,
          QStringLiteral("Delete selected field [DEL]")))
    , imgFreeformDeleteFieldDeactivated(makeTool(pnlFreeform, QStringLiteral("imgFreeformDeleteFieldDeactivated"),
          PICTURE_DELETE_FIELD, false, kSelectFieldHint))
    , imgFreeformToggleDescription(makeTool(pnlFreeform, QStringLiteral("imgFreeformToggleDescription"),
          PICTURE_TOGGLE_DESCRIPTION, true, QStringLiteral("Toggle Description Line of actual field on/off [HOME]")))
    , imgFreeformToggleDescriptionDeactivated(
          makeTool(pnlFreeform, QStringLiteral("imgFreeformToggleDescriptionDeactivated"), PICTURE_TOGGLE_DESCRIPTION,
              false, kSelectFieldHint))
    , xpbFreeformOkay(new QPushButton(QStringLiteral("Ok"), pnlFreeform))
    , xpbFreeformCancel(new QPushButton(QStringLiteral("Cancel"), pnlFreeform))
    , sttFreeformLabel(new QLabel(QStringLiteral("You have activated the Freeform Mode. You can change the arrangement "
                                                 "of the fields with the mouse."),
          pnlFreeform))
    , pages_(pages)
    , store_(store)
    , fullPageView_(fullPageView)
    , state_(state)
    , emergencyExit_(emergencyExit)
{
    pnlFreeform->setObjectName(QStringLiteral("pnlFreeform"));
    pnlFreeform->setAutoFillBackground(true);
    // StrongFocus lets the panel hold the focus while every element of the page is disabled.
    pnlFreeform->setFocusPolicy(Qt::StrongFocus);
    pnlFreeform->setToolTip(sttFreeformLabel->text());
    pnlFreeform->hide();
    xpbFreeformOkay->setObjectName(QStringLiteral("xpbFreeformOkay"));
    xpbFreeformCancel->setObjectName(QStringLiteral("xpbFreeformCancel"));
    sttFreeformLabel->setObjectName(QStringLiteral("sttFreeformLabel"));
    sttFreeformLabel->setWordWrap(true);
    connect(xpbFreeformOkay, &QPushButton::clicked, this, [this] { xpbFreeformOkayClick(); });
    connect(xpbFreeformCancel, &QPushButton::clicked, this, [this] { xpbFreeformCancelClick(); });
    connect(imgFreeformInsertField, &QToolButton::clicked, this, [this] { imgFreeformInsertFieldClick(); });
    connect(imgFreeformSplitField, &QToolButton::clicked, this, [this] { imgFreeformSplitFieldClick(); });
    connect(imgFreeformDeleteField, &QToolButton::clicked, this, [this] { imgFreeformDeleteFieldClick(); });
    connect(imgFreeformToggleDescription, &QToolButton::clicked, this, [this] { imgFreeformToggleDescriptionClick(); });
}

// Frames are children of the notebook page, not of this object, so they are deleted here. A
// QPointer already cleared yields null, and deleting null does nothing.
TFreeformEditor::~TFreeformEditor()
{
    for (const QPointer<TFreeformFrame>& frame : frames_)
        delete frame.data();
}

TFreeformFrame* TFreeformEditor::frame(int k) const
{
    // k is 1-based: createFreeformShapes appends frames 1..FREEFORM_MAX_FIELDS in order, so
    // frames_[k - 1] is frame k. The result is null while the mode is off.
    return on_ && k >= 1 && k <= frames_.size() ? frames_[k - 1].data() : nullptr;
}

const TWindowLayout& TFreeformEditor::layout() const
{
    return pages_.elements().layout();
}

void TFreeformEditor::placePanel()
{
    // Rectangles come from the layout of the moment by object name, so the panel follows a window
    // resized since the last session.
    pnlFreeform->setGeometry(elementRect(layout().metrics, u"pnlFreeform"));
    const std::pair<QWidget*, QWidget*> tools[] = {
        {imgFreeformInsertField, imgFreeformInsertFieldDeactivated},
        {imgFreeformSplitField, imgFreeformSplitFieldDeactivated},
        {imgFreeformDeleteField, imgFreeformDeleteFieldDeactivated},
        {imgFreeformToggleDescription, imgFreeformToggleDescriptionDeactivated},
    };
    for (const auto& [active, twin] : tools) {
        const QRect r = elementRect(layout().metrics, active->objectName());
        active->setGeometry(r);
        twin->setGeometry(r);
    }
    for (QWidget* w : {static_cast<QWidget*>(xpbFreeformOkay), static_cast<QWidget*>(xpbFreeformCancel),
             static_cast<QWidget*>(sttFreeformLabel)})
        w->setGeometry(elementRect(layout().metrics, w->objectName()));
}

void TFreeformEditor::mnuFreeformModeStartClick()
{
    if (!on_)
        DisplayFreeformPanel();
}

void TFreeformEditor::DisplayFreeformPanel()
{
    if (on_)
        return;
    // The maximize mode is turned off before the lock is taken.
    if (state_.maximizeModeOn())
        fullPageView_.TurnMaximizeModeOff();
    // This is read before the lock is taken, so that Cancel can tell whether the category was
    // already changed when the session began.
    const bool changedBefore = store_.categoryChanged;
    if (!store_.lockActualCategory())
        return;
    TElementModel& elements = pages_.elements();
    const int page = pages_.shownPage();
    QWidget* notebookPage = elements.notebookPage(page);
    if (!notebookPage)
        return;
    // on_ is set only after every refusal above, so an early return leaves the mode off and
    // nothing shown.
    on_ = true;
    page_ = page;
    changedBefore_ = changedBefore;
    // Kept for focusPageAgain, which gives the focus back when the session ends.
    focusBefore_ = QApplication::focusWidget();
    deleted_.clear();
    state_.setSearchState(TSearchState::Idle);

    placePanel();
    pnlFreeform->show();
    pnlFreeform->raise();
    createFreeformShapes(notebookPage);

    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page);
    int visible = 0;
    // Field i has number i + 1 and pairs with frames_[i]. Only visible fields are disabled and get
    // a placed, shown frame, and only they are counted.
    for (int i = 0; i < fields.size() && i < frames_.size(); ++i) {
        TTextFieldControl* field = fields[i];
        if (!TElementModel::isElementVisible(field))
            continue;
        // Disabled elements take neither typing nor clicks while the frames above them carry the
        // mouse.
        field->setEnabled(false);
        if (QLineEdit* line = elements.findDescriptionLine(page, i + 1))
            line->setEnabled(false);
        placeFrame(frames_[i], field);
        ++visible;
    }
    selected_ = nullptr;
    if (QLineEdit* title = elements.findTitleLine(page))
        title->setEnabled(false);

    // The minimum field size is computed once per session from the grid and bounds every drag,
    // insert and split.
    minFieldWidth_ = minimumFieldWidth(grid());
    minFieldHeight_ = minimumFieldHeight(grid());
    // Insert is offered only below FREEFORM_MAX_FIELDS visible fields; split, delete and toggle
    // wait for a selected frame.
    showToolStates(visible < FREEFORM_MAX_FIELDS, false, false, false);

    // The tab tools show their deactivated twins and the tab strip is disabled, so the shown page
    // cannot change under the editor.
    pages_.imgNewTab->hide();
    pages_.imgNewTabDeactivated->show();
    pages_.imgDeleteTab->hide();
    pages_.imgDeleteTabDeactivated->show();
    pages_.AdvTabSet->setEnabled(false);
    pnlFreeform->setFocus();
    emit modeChanged(true);
}

void TFreeformEditor::HideFreeformPanel()
{
    if (!on_)
        return;
    on_ = false;
    // dragState_ goes to 0, so a move arriving after the mode ends starts no drag.
    dragState_ = 0;
    pnlFreeform->hide();
    pages_.AdvTabSet->setEnabled(true);
    freeFreeformShapes();
    pages_.activateOrDeactivatePageIcons();
    TElementModel& elements = pages_.elements();
    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page_);
    // Every field of the page is enabled again, hidden ones included, and so is its description
    // line.
    for (int i = 0; i < fields.size(); ++i) {
        fields[i]->setEnabled(true);
        if (QLineEdit* line = elements.findDescriptionLine(page_, i + 1))
            line->setEnabled(true);
    }
    if (QLineEdit* title = elements.findTitleLine(page_))
        title->setEnabled(true);
    // The arrangement counts as an edit even when nothing moved.
    if (!store_.categoryChanged)
        store_.lockActualCategory();
    emit modeChanged(false);
}

void TFreeformEditor::createFreeformShapes(QWidget* notebookPage)
{
    freeFreeformShapes();
    // Frames are numbered 1..FREEFORM_MAX_FIELDS, are made children of the notebook page and are
    // filtered by this object. freeFreeformShapes first drops any frames left from before.
    for (int k = 1; k <= FREEFORM_MAX_FIELDS; ++k) {
        auto* frame = new TFreeformFrame(k, notebookPage);
        frame->installEventFilter(this);
        frames_.append(frame);
    }
}

void TFreeformEditor::freeFreeformShapes()
{
    // A frame may be freed from inside its own mouse event (OK by a key during a drag): later.
    for (const QPointer<TFreeformFrame>& frame : frames_) {
        if (!frame)
            continue;
        // The filter is removed first, so a frame waiting for deleteLater sends no more events
        // here.
        frame->removeEventFilter(this);
        frame->hide();
        frame->deleteLater();
    }
    // With frames_ empty, frame(k) returns null until the next session.
    frames_.clear();
    selected_ = nullptr;
}

bool TFreeformEditor::descriptionShown() const
{
    return TElementModel::isElementVisible(selectedDescription_);
}

void TFreeformEditor::placeFrame(TFreeformFrame* frame, TTextFieldControl* field)
{
    if (!frame || !field)
        return;
    QLineEdit* line = pages_.elements().findDescriptionLine(page_, frame->number());
    // The frame is derived from the field's bounds and is enlarged for the description line only
    // when that line is visible.
    place(frame, frameAroundField(grid(), boundsOf(field), TElementModel::isElementVisible(line)));
    frame->setPen(TFreeformFrame::PEN_IDLE);
    frame->show();
    frame->raise();
}

int TFreeformEditor::getNumberOfVisibleShapes() const
{
    int count = 0;
    for (const QPointer<TFreeformFrame>& frame : frames_)
        if (frame && !frame->isHidden())
            ++count;
    return count;
}

TTextFieldControl* TFreeformEditor::getTextFieldByShapes(const TFreeformFrame* frame) const
{
    if (!frame)
        return nullptr;
    TTextFieldControl* field = pages_.elements().findTextField(page_, frame->number());
    // A frame is expected always to have a field with its number; the error box is shown and null
    // still returned.
    if (!field)
        showError(withReportRequest(QStringLiteral("Missing Textfield in getTextFieldByShapes: ")));
    return field;
}

std::vector<TBounds> TFreeformEditor::visibleFrameBounds() const
{
    std::vector<TBounds> bounds;
    for (const QPointer<TFreeformFrame>& frame : frames_)
        if (frame && !frame->isHidden())
            bounds.push_back(boundsOf(frame));
    return bounds;
}

void TFreeformEditor::showToolStates(bool insert, bool split, bool remove, bool toggle)
{
    const std::tuple<QWidget*, QWidget*, bool> tools[] = {
        {imgFreeformInsertField, imgFreeformInsertFieldDeactivated, insert},
        {imgFreeformSplitField, imgFreeformSplitFieldDeactivated, split},
        {imgFreeformDeleteField, imgFreeformDeleteFieldDeactivated, remove},
        {imgFreeformToggleDescription, imgFreeformToggleDescriptionDeactivated, toggle},
    };
    for (const auto& [active, twin, on] : tools) {
        // Exactly one of each pair is visible, so the deactivated twin takes the place of a tool
        // that cannot be used.
        active->setVisible(on);
        twin->setVisible(!on);
    }
}

void TFreeformEditor::deselect()
{
    if (selected_)
        selected_->setPen(TFreeformFrame::PEN_IDLE);
    selected_ = nullptr;
    // Dropping the selection leaves only insert possibly active, and it is offered only while
    // there is room for another field.
    showToolStates(getNumberOfVisibleShapes() < FREEFORM_MAX_FIELDS, false, false, false);
    pnlFreeform->setFocus();
}

// ---- the mouse on a frame ----

bool TFreeformEditor::eventFilter(QObject* watched, QEvent* event)
{
    auto* frame = qobject_cast<TFreeformFrame*>(watched);
    // Other watched objects, and frames after the mode has ended, go to the base filter.
    if (!frame || !on_)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // Press, move, release and double-click are all consumed, so the frames never handle the mouse
    // themselves; releases of other buttons are swallowed as well.
    case QEvent::MouseButtonPress: frameMousePress(frame, static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseMove: frameMouseMove(frame, static_cast<QMouseEvent*>(event)); return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            frameMouseRelease(frame);
        return true;
    case QEvent::MouseButtonDblClick: return true;
    default: return QObject::eventFilter(watched, event);
    }
}

void TFreeformEditor::frameMousePress(TFreeformFrame* frame, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    state_.setSearchState(TSearchState::Idle);
    // The zone codes double as the drag state. Outside is 0, so a press outside leaves no drag and
    // later moves only update the cursor.
    dragState_ = hitTestFrameZone(frame->size(), event->position().toPoint());
    if (dragState_ == ZONE_OUTSIDE)
        return;
    dragStartPoint_ = event->globalPosition().toPoint();
    // Only the pressed frame keeps a highlighted pen; every other frame goes back to idle.
    for (const QPointer<TFreeformFrame>& f : frames_)
        if (f)
            f->setPen(TFreeformFrame::PEN_IDLE);
    const int visible = getNumberOfVisibleShapes();
    frame->setPen(TFreeformFrame::PEN_PRESSED);
    selected_ = frame;
    // Insert keeps its current state, split needs room for one more field, delete needs at least
    // two visible fields, and toggle is always offered.
    showToolStates(!imgFreeformInsertField->isHidden(), visible < FREEFORM_MAX_FIELDS, visible >= 2, true);
    if (TTextFieldControl* field = getTextFieldByShapes(frame)) {
        selectedField_ = field;
        selectedDescription_ = pages_.elements().findDescriptionLine(page_, frame->number());
        // The field and then its line are raised first, and the frame last, so the frame stays on
        // top to take the drag.
        field->raise();
        if (selectedDescription_)
            selectedDescription_->raise();
    }
    frame->raise();
    computeDragLimits(frame);
}

void TFreeformEditor::computeDragLimits(TFreeformFrame* frame)
{
    TFreeformSelection selection{selectedField_, selectedDescription_};
    TFrameNeighbours n;
    if (QWidget* w = getLeftCorvellumElementByShape(pages_, frame, selection))
        n.left = boundsOf(w);
    if (QWidget* w = getRightCorvellumElementByShape(pages_, frame, selection))
        n.right = boundsOf(w);
    if (QWidget* w = getLowerCorvellumElementByShape(pages_, frame, selection))
        n.below = boundsOf(w);
    // Upwards past description and title lines to the first text field.
    QWidget* up = getUpperCorvellumElementByShape(pages_, frame, selection);
    // The guard stops the upward walk after 4 * FREEFORM_MAX_FIELDS steps. An upper element that
    // is not a text field at the end of the walk leaves no upper limit.
    for (int guard = 0; up && !TElementModel::isTextField(up) && guard < 4 * FREEFORM_MAX_FIELDS; ++guard)
        up = getUpperCorvellumElement(pages_, up);
    if (up && TElementModel::isTextField(up))
        n.upperField = boundsOf(up);
    // The limits depend on the frame's current place, so they are recomputed after every move
    // step.
    limits_ = ::computeDragLimits(grid(), descriptionShown(), n);
}

void TFreeformEditor::frameMouseMove(TFreeformFrame* frame, QMouseEvent* event)
{
    // Without a drag, or over a frame that is not selected, the move only shows the zone's cursor.
    if (dragState_ == 0 || frame != selected_) {
        frame->setCursor(zoneCursor(hitTestFrameZone(frame->size(), event->position().toPoint())));
        return;
    }
    // The button came up where the frame could not see it (the grab was taken away): end the drag there.
    if (!(event->buttons() & Qt::LeftButton)) {
        frameMouseRelease(frame);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    const int dx = global.x() - dragStartPoint_.x();
    const int dy = global.y() - dragStartPoint_.y();
    // Steps are incremental. Example: the last point (100,100) and this one (103,98) give dx 3 and
    // dy -2, and (103,98) becomes the new start.
    dragStartPoint_ = global;
    const TFrameEdges edges
        = dragFrameStep(TFrameEdges::of(boundsOf(frame)), dragState_, dx, dy, limits_, minFieldWidth_, minFieldHeight_);
    // The field follows the frame only when the frame shrinks across or down. While the frame
    // grows, the field keeps its place until the release snaps it.
    const bool across = dragShrinksHorizontally(dragState_, dx);
    const bool down = dragShrinksVertically(dragState_, dy);
    if ((across || down) && selectedField_) {
        const bool description = descriptionShown();
        int32_t descriptionTop = selectedDescription_ ? selectedDescription_->y() : 0;
        place(selectedField_,
            followShrinkingFrame(grid(), boundsOf(selectedField_), edges, across, down, description, descriptionTop));
        if (description) {
            const QRect f = selectedField_->geometry();
            // The description line keeps its own height and takes the field's left and width at
            // descriptionTop.
            selectedDescription_->setGeometry(f.left(), descriptionTop, f.width(), selectedDescription_->height());
        }
    }
    place(frame, edges.bounds());
    computeDragLimits(frame);
}

void TFreeformEditor::frameMouseRelease(TFreeformFrame* frame)
{
    if (dragState_ == 0)
        return;
    dragState_ = 0;
    // PEN_DRAGGED marks the frame that was just released.
    frame->setPen(TFreeformFrame::PEN_DRAGGED);
    if (!selectedField_)
        return;
    const bool description = descriptionShown();
    // The snap gives the field, its description line's top and the frame together, so all three
    // end on the grid in step.
    const TFieldInFrame snapped = snapFrameToGrid(grid(), boundsOf(frame), description);
    place(selectedField_, snapped.field);
    if (description)
        selectedDescription_->setGeometry(snapped.field.left, snapped.descriptionTop, snapped.field.width,
            grid().descriptionLineHeight);
    place(frame, snapped.frame);
}

// ---- the tools ----

void TFreeformEditor::xpbFreeformOkayClick()
{
    if (!on_)
        return;
    if (state_.maximizeModeOn())
        showError(withReportRequest(QStringLiteral("Error! Freeform Mode is active while field is maximized! ")));
    TElementModel& elements = pages_.elements();
    const int page = page_;
    bool exited = false;
    // The callback may run the emergency exit, which ends the editor; exited records that so the
    // code below is skipped.
    const bool renumbered = bringAllTextFieldsInTheRightSequence(elements, page, [this, &exited] {
        exited = true;
        emergencyExit_.NotfallExitNixSpeichern(true);
    });
    // The emergency exit has ended the editor and freed its frames.
    if (!renumbered || !on_ || exited || state_.emergencyExit())
        return;
    // Places are stored relative to the notebook's size, so that makePageDesign can scale them to
    // any window size.
    const QSize notebook = elements.notebook()->size();
    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page);
    for (int i = 0; i < fields.size(); ++i) {
        TTextFieldControl* field = fields[i];
        // The field's number i + 1 selects its slot in the page table.
        TFieldSlot& slot = pages_.pageTable[page].slot(i + 1);
        QLineEdit* line = elements.findDescriptionLine(page, i + 1);
        if (TElementModel::isElementVisible(field)) {
            const TBounds relative = pixelRectToRelative(boundsOf(field), notebook, true);
            slot.fieldUsed = 1;
            slot.fieldLeft = relative.left;
            slot.fieldTop = relative.top;
            slot.fieldWidth = relative.width;
            slot.fieldHeight = relative.height;
            if (TElementModel::isElementVisible(line)) {
                slot.descriptionVisible = 1;
                showDescriptionLine(elements, field);
            } else {
                slot.descriptionVisible = 0;
                clearLine(line);
            }
        } else {
            slot.fieldUsed = 0;
            slot.descriptionVisible = 0;
            // Deleted fields keep their text until here, so that Cancel could bring them back.
            if (deleted_.contains(field)) {
                clearTextField(field, elements);
                clearLine(line);
            }
        }
    }
    deleted_.clear();
    // The page design is applied while the fields are still disabled; HideFreeformPanel then
    // enables them.
    elements.makePageDesign(page, FREEFORM);
    HideFreeformPanel();
    // This runs after HideFreeformPanel because takesTyping needs enabled fields.
    focusPageAgain();
}

void TFreeformEditor::xpbFreeformCancelClick()
{
    if (!on_)
        return;
    const int page = page_;
    // Deleted fields are simply forgotten here: they were only hidden, and the recorded design
    // shows them again.
    deleted_.clear();
    HideFreeformPanel();
    // The page table still holds the places from before; deleted fields come back with their text.
    pages_.elements().makePageDesign(page, pages_.pageTable[page].designCode);
    // Nothing was changed: a category unchanged before the editor is unchanged and unlocked again.
    if (!changedBefore_ && !state_.emergencyExit())
        store_.releaseUnusedLock();
    focusPageAgain();
}

void TFreeformEditor::focusPageAgain()
{
    // The editor's panel had the focus; hidden, it would hand it on to a tool button that swallows typing.
    const auto takesTyping = [](const QWidget* w) { return w && w->isVisible() && w->isEnabled(); };
    // Example: if the focus was in field 2 before the session and field 2 is still visible,
    // enabled and on this page, it gets the focus back; otherwise the first such text field does,
    // or nothing.
    TElementModel& elements = pages_.elements();
    const QWidget* page = elements.notebookPage(page_);
    QWidget* target = focusBefore_;
    focusBefore_ = nullptr;
    if (!page || !target || !page->isAncestorOf(target) || !takesTyping(target)) {
        target = nullptr;
        for (TTextFieldControl* field : elements.textFieldsOfPage(page_))
            if (takesTyping(field)) {
                target = field;
                break;
            }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

TTextFieldControl* TFreeformEditor::fieldForNewFrame()
{
    TElementModel& elements = pages_.elements();
    // The list stops at the first missing number, so index i is field number i + 1.
    const QList<TTextFieldControl*> fields = elements.textFieldsOfPage(page_);
    // The highest-numbered hidden field, but not one deleted in this session: Cancel brings those back.
    TTextFieldControl* deletedOne = nullptr;
    // The scan goes downward from the highest number. Example: with fields 1..5, field 5 hidden
    // and not deleted and field 4 hidden and deleted, field 5 is reused.
    for (int i = int(fields.size()) - 1; i >= 0; --i) {
        if (TElementModel::isElementVisible(fields[i]))
            continue;
        if (!deleted_.contains(fields[i])) {
            // A hidden field may still carry an old description line.
            clearLine(elements.findDescriptionLine(page_, i + 1));
            return fields[i];
        }
        if (!deletedOne)
            deletedOne = fields[i];
    }
    // Below FREEFORM_MAX_FIELDS existing fields, a new one is created with the next number after
    // the last.
    if (fields.size() < FREEFORM_MAX_FIELDS)
        return elements.getTextFieldIfMissingCreate(page_, int(fields.size()) + 1);
    if (deletedOne) {
        // Only when the page is full is a field deleted in this session reused. It leaves deleted_
        // and is cleared now, so Cancel can no longer bring it back.
        deleted_.removeAll(deletedOne);
        clearTextField(deletedOne, elements);
        clearLine(elements.getDescriptionByTextFieldIfMissingCreate(deletedOne));
    }
    return deletedOne;
}

void TFreeformEditor::showNewField(TTextFieldControl* field, const TBounds& bounds, const QColor& color,
    bool description, const QColor& descriptionColor)
{
    TElementModel& elements = pages_.elements();
    place(field, bounds);
    // Like every field of the session, the new one is disabled while its frame carries the mouse.
    field->setEnabled(false);
    field->raise();
    setElementBackgroundValue(field, valueOfColor(color));
    field->show();
    QLineEdit* line = nullptr;
    if (description) {
        line = showDescriptionLine(elements, field);
        if (line) {
            line->setEnabled(false);
            line->raise();
            setElementBackgroundValue(line, valueOfColor(descriptionColor));
        }
    } else if ((line = elements.getDescriptionByTextFieldIfMissingCreate(field))) {
        // Created hidden all the same: the page's lines are walked by number and end at a missing one.
        line->hide();
        line->setEnabled(false);
    }
    // The field's number, parsed from its name, selects the frame of the same number.
    const int number = elements.getNumberOfCorvellumElement(field);
    if (TFreeformFrame* f = frame(number))
        placeFrame(f, field);
}

void TFreeformEditor::imgFreeformInsertFieldClick()
{
    if (!on_ || imgFreeformInsertField->isHidden())
        return;
    try {
        // The hourglass is taken down on both the normal path and the exception path.
        showHourglass();
        const std::optional<TBounds> place
            = findInsertPlace(grid(), visibleFrameBounds(), minFieldWidth_, minFieldHeight_);
        hideHourglass();
        if (!place) {
            showInformation(
                QStringLiteral("It is not enough free space to insert a new field.\r\nPlease make new space "
                               "and click the button again"));
            return;
        }
        TTextFieldControl* field = fieldForNewFrame();
        // A null field is turned into an exception, so it ends in the same error box as any other
        // failure.
        if (!field)
            throw std::runtime_error("no field");
        const QColor white = colorOfValue(WHITE, Qt::white);
        showNewField(field, *place, white, true, white);
        deselect();
    } catch (...) {
        hideHourglass();
        showError(QStringLiteral("Exception in imgFreeformInsertFieldClick!"));
    }
}

void TFreeformEditor::imgFreeformSplitFieldClick()
{
    // Split needs a selected frame and room for one more visible field.
    if (!on_ || !selected_ || getNumberOfVisibleShapes() >= FREEFORM_MAX_FIELDS)
        return;
    TTextFieldControl* field = getTextFieldByShapes(selected_);
    if (!field)
        return;
    QLineEdit* line = pages_.elements().findDescriptionLine(page_, selected_->number());
    const bool description = TElementModel::isElementVisible(line);
    const TFieldSplit split = splitFieldBounds(grid(), boundsOf(field), description, minFieldWidth_, minFieldHeight_);
    if (split.tooSmall) {
        showInformation(QStringLiteral("The field is to small to be split.\r\nPlease choose a bigger field."));
        return;
    }
    // The selected field shrinks to the kept part first, and its frame follows; the added part
    // then goes to a reused or new field.
    place(field, split.kept);
    if (description)
        showDescriptionLine(pages_.elements(), field);
    placeFrame(selected_, field);
    TTextFieldControl* added = fieldForNewFrame();
    if (!added)
        return;
    // The added field copies the field's background colour and the description line's colour, or
    // white when there is no line, and it shows a description line only if the original does.
    const QColor fieldColor = colorOfValue(elementBackgroundValue(field), Qt::white);
    const QColor lineColor = line ? colorOfValue(elementBackgroundValue(line), Qt::white) : QColor(Qt::white);
    showNewField(added, split.added, fieldColor, description, lineColor);
    deselect();
}

void TFreeformEditor::imgFreeformDeleteFieldClick()
{
    // At least two visible fields are required, so a page never loses its last field.
    if (!on_ || !selected_ || getNumberOfVisibleShapes() < 2)
        return;
    TTextFieldControl* field = getTextFieldByShapes(selected_);
    if (!field)
        return;
    // The question is asked only when the field or its description line holds something.
    if (!checkIfTextFieldAndDescriptionLineAreEmpty(pages_.elements(), field)
        && !askYesNo(QStringLiteral("The field is not empty. Do you really want to delete it?")))
        return;
    field->hide();
    hideDescriptionLine(pages_.elements(), field);
    // The field is only hidden and recorded: Ok clears the fields in deleted_, and Cancel shows
    // them again with their text.
    deleted_.append(field);
    selected_->hide();
    selected_->setPen(TFreeformFrame::PEN_IDLE);
    selected_ = nullptr;
    // One field fewer is visible, so there is room again and insert is offered.
    showToolStates(true, false, false, false);
    pnlFreeform->setFocus();
}

void TFreeformEditor::imgFreeformToggleDescriptionClick()
{
    if (!on_ || !selected_)
        return;
    TTextFieldControl* field = getTextFieldByShapes(selected_);
    if (!field)
        return;
    TElementModel& elements = pages_.elements();
    const int offset = grid().descriptionLineOffset;
    QLineEdit* line = elements.findDescriptionLine(page_, selected_->number());
    QRect g = field->geometry();
    // Hiding the line lets the field grow upward by the line offset into its place. Showing it
    // shrinks the field from the top. Example: offset 20 turns top 100, height 200 into top 120,
    // height 180.
    if (TElementModel::isElementVisible(line)) {
        line->hide();
        field->setGeometry(g.left(), g.top() - offset, g.width(), g.height() + offset);
    } else {
        field->setGeometry(g.left(), g.top() + offset, g.width(), g.height() - offset);
        if ((line = showDescriptionLine(elements, field))) {
            // A newly shown line takes the field's background colour and is disabled like the rest
            // of the session.
            setElementBackgroundValue(line, elementBackgroundValue(field));
            line->setEnabled(false);
            line->raise();
        }
    }
    // descriptionShown and the drag code read selectedDescription_, so it must follow the toggle.
    selectedDescription_ = line;
    // The frame is raised again so that it stays above the line just shown.
    selected_->raise();
}
