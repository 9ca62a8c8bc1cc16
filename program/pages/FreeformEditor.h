#pragma once
// The freeform editor of the shown page: hatched frames over its text fields that the mouse moves
// and sizes on the layout grid, the tool panel with insert, split, delete and description toggle,
// and OK (the page becomes a freeform page with the new places) or Cancel (as it was).
#include "pages/FreeformFrame.h"
#include "pages/FreeformGeometry.h"
#include "pages/TextFieldControl.h"

#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSet>

class QLabel;
class QPushButton;
class QToolButton;

class TCategoryStore;
class TEmergencyExit;
class TFullPageView;
class TMainWindowState;
class TPagesAndTabs;

class TFreeformEditor : public QObject {
    Q_OBJECT
public:
    // The panel is created hidden as a child of client (the window's client area). The store gives the
    // edit lock; a field's full-page view ends before the editor starts, as they never share the page.
    TFreeformEditor(TPagesAndTabs& pages, TCategoryStore& store, TFullPageView& fullPageView, TMainWindowState& state,
        TEmergencyExit& emergencyExit, QWidget* client);
    ~TFreeformEditor() override;

    // The tool panel and its controls; each tool image has an inactive twin on the same place.
    QWidget* const pnlFreeform;
    QToolButton* const imgFreeformInsertField;
    QToolButton* const imgFreeformInsertFieldDeactivated;
    QToolButton* const imgFreeformSplitField;
    QToolButton* const imgFreeformSplitFieldDeactivated;
    QToolButton* const imgFreeformDeleteField;
    QToolButton* const imgFreeformDeleteFieldDeactivated;
    QToolButton* const imgFreeformToggleDescription;
    QToolButton* const imgFreeformToggleDescriptionDeactivated;
    QPushButton* const xpbFreeformOkay;
    QPushButton* const xpbFreeformCancel;
    QLabel* const sttFreeformLabel;

    bool freeformModeOn() const { return on_; }
    bool isDragging() const { return dragState_ != 0; }
    int page() const { return page_; }
    TFreeformFrame* selectedShape() const { return selected_; }
    TTextFieldControl* selectedFreeformField() const { return selectedField_; }
    QLineEdit* selectedFreeformDescription() const { return selectedDescription_; }
    int32_t minFieldWidth() const { return minFieldWidth_; }
    int32_t minFieldHeight() const { return minFieldHeight_; }
    // Frame k of the shown page while the editor is on, else nullptr.
    TFreeformFrame* frame(int k) const;

    // Starting and ending.
    void mnuFreeformModeStartClick();
    void DisplayFreeformPanel();
    void HideFreeformPanel();
    // Places the panel and its controls by their rectangles of the current layout.
    void placePanel();

    // The tools; each does nothing while the editor is off.
    void xpbFreeformOkayClick();
    void xpbFreeformCancelClick();
    void imgFreeformInsertFieldClick();
    void imgFreeformSplitFieldClick();
    void imgFreeformDeleteFieldClick();
    void imgFreeformToggleDescriptionClick();

    int getNumberOfVisibleShapes() const;
    TTextFieldControl* getTextFieldByShapes(const TFreeformFrame* frame) const;

signals:
    // The editor started or ended.
    void modeChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createFreeformShapes(QWidget* notebookPage);
    void freeFreeformShapes();
    void placeFrame(TFreeformFrame* frame, TTextFieldControl* field);
    void deselect();
    void showToolStates(bool insert, bool split, bool remove, bool toggle);
    TTextFieldControl* fieldForNewFrame();
    void showNewField(TTextFieldControl* field, const TBounds& bounds, const QColor& color, bool description,
        const QColor& descriptionColor);
    std::vector<TBounds> visibleFrameBounds() const;
    void computeDragLimits(TFreeformFrame* frame);
    void frameMousePress(TFreeformFrame* frame, QMouseEvent* event);
    void frameMouseMove(TFreeformFrame* frame, QMouseEvent* event);
    void frameMouseRelease(TFreeformFrame* frame);
    bool descriptionShown() const;
    // After OK or Cancel: the element that had the focus before, else the page's first field.
    void focusPageAgain();

    // The window's layout, through the pages' elements.
    const TWindowLayout& layout() const;
    const TLayoutGrid& grid() const { return layout().metrics.grid; }

    TPagesAndTabs& pages_;
    TCategoryStore& store_;
    TFullPageView& fullPageView_;
    TMainWindowState& state_;
    TEmergencyExit& emergencyExit_;
    bool on_ = false;
    int page_ = 0;
    QList<QPointer<TFreeformFrame>> frames_; // index k - 1
    QPointer<TFreeformFrame> selected_;
    QPointer<TTextFieldControl> selectedField_;
    QPointer<QLineEdit> selectedDescription_;
    // Fields deleted in this session: hidden with their text until OK empties them.
    QList<QPointer<TTextFieldControl>> deleted_;
    // The category was changed before the editor started: Cancel leaves it changed.
    bool changedBefore_ = false;
    QPointer<QWidget> focusBefore_;
    int dragState_ = 0;
    QPoint dragStartPoint_;
    TDragLimits limits_;
    int32_t minFieldWidth_ = 0;
    int32_t minFieldHeight_ = 0;
};
