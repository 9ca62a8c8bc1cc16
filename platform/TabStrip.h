#pragma once
// A strip of page tabs. Unlike a movable QTabBar it never reorders its tabs by itself: a drag is
// reported as tabMoved(from, to) after the target tab has been selected, and the owner decides.
#include <QPointer>
#include <QStringList>
#include <QImage>
#include <QWidget>
#include <vector>

#include <QMenu>

namespace platform {

class TabStrip : public QWidget {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* parent = nullptr);

    // The tab collection.
    int count() const { return int(captions_.size()); }
    void addTab(const QString& caption = {});
    // Removing tabs keeps the selection on the same tab; when the selected tab itself goes, the
    // selection moves to the tab now at its place (or the last one) without any event.
    void removeTab(int index);
    void clear();
    QString tabCaption(int index) const;
    void setTabCaption(int index, const QString& caption);
    QStringList captions() const { return captions_; }

    // -1 when no tab is selected.
    int selectedIndex() const { return selected_; }
    // Selecting another valid tab emits changed() and then clicked(), so a selection made in code
    // runs the same steps as a click; the same tab or an invalid index does nothing.
    void setSelectedIndex(int index);

    // Hit tests in widget coordinates; -1 or an empty rectangle beside the shown tabs.
    int tabAt(const QPoint& pos) const;
    QRect tabRect(int index) const;
    int tabWidth(int index) const { return tabRect(index).width(); }
    int tabHeight() const;

    // The first tab starts at the start margin (may be negative); the tab margins pad each caption.
    int startMargin() const { return startMargin_; }
    void setStartMargin(int margin);
    int tabMarginLeft() const { return marginLeft_; }
    void setTabMarginLeft(int margin);
    int tabMarginRight() const { return marginRight_; }
    void setTabMarginRight(int margin);

    // Dragging a tab onto another is reported only while rearranging is on.
    bool tabRearranging() const { return rearranging_; }
    void setTabRearranging(bool on) { rearranging_ = on; }

    // The menu opened by a right click, when automatic popup is on at the release of the button.
    QMenu* popupMenu() const { return menu_; }
    void setPopupMenu(QMenu* menu) { menu_ = menu; }
    bool autoPopup() const { return autoPopup_; }
    void setAutoPopup(bool on) { autoPopup_ = on; }
    // Pictures stretched over each tab's face, for other tabs and the selected one; null pictures
    // give the plain faces of the palette.
    void setTabPictures(const QImage& tab, const QImage& selectedTab);

    // Scrolling when the tabs are wider than the strip.
    int firstVisibleTab() const { return first_; }
    void ensureTabVisible(int index);
    bool isScrollable() const;

    QSize sizeHint() const override;

signals:
    void changed();
    void clicked();
    void tabMoved(int from, int to);
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos, bool doubleClick);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    // Emitted just before the popup menu opens at a global position.
    void popupRequested(QPoint globalPos);
    // Where the tabs are drawn may have changed: a tab added, removed or renamed, the tabs scrolled, the
    // strip resized or given another font or margins.
    void tabsChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent*) override;

private:
    // Content rectangles, before scrolling; recomputed lazily.
    const std::vector<QRect>& layout() const;
    void invalidate();
    int visibleRight() const; // x where the scroll arrows begin
    QRect arrowRect(bool forward) const;
    int dropTarget(const QPoint& pos) const;
    void scrollBy(int tabs);
    // A press on one of the scroll arrows scrolls by a tab; false beside them.
    bool arrowPressed(const QPoint& pos);
    // The first shown tab when the strip is scrolled as far back as the last tab still shows: 0 when every
    // tab fits.
    int lowestFirstShowingTheLast() const;
    void setFirstVisibleTab(int first);

    QStringList captions_;
    QImage tabPicture_, selectedTabPicture_;
    int selected_ = -1;
    int first_ = 0;
    int startMargin_ = 0;
    int marginLeft_ = 10;
    int marginRight_ = 6;
    bool rearranging_ = false;
    bool autoPopup_ = true;
    QPointer<QMenu> menu_;

    int pressedTab_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
    int dropIndex_ = -1;

    mutable std::vector<QRect> rects_;
    mutable bool dirty_ = true;
};

} // namespace platform
