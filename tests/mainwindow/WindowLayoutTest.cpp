// The layout of the real window at several sizes: the named controls where the layout metrics put
// them with the tool bars shown and hidden, the rounded outline, and the notebook that waits while the
// window's edge is dragged.
#include "MainWindowFixture.h"
#include "common/TestKeys.h"
#include "common/TestMouse.h"
#include "mainwindow/MainWindowState.h"
#include "pages/FreeformEditor.h"
#include "pages/FullPageView.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarRow.h"
#include "shell/WindowCommands.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QTest>

namespace {

struct WindowLayoutTest : MainWindowTest {
    void resizeTo(TForm1& form, QSize size)
    {
        form.resize(size);
        QCoreApplication::processEvents();
        ASSERT_EQ(form.size(), size);
    }
};

TEST_F(WindowLayoutTest, ControlsFollowTheMetricsWithToolBarsShownAndHidden)
{
    std::unique_ptr<TForm1> form = start();
    TCommandSurface& surface = form->windowCommands()->surface();
    QWidget* notebook = form->pages()->ntbNotebook;
    for (const QSize size : {QSize(960, 705), QSize(1280, 1000), QSize(400, 345)}) {
        SCOPED_TRACE(size.width());
        resizeTo(*form, size);
        ASSERT_TRUE(form->state()->toolBarsVisible());
        EXPECT_EQ(notebook->geometry(), elementRect(form->windowLayout().metrics, u"ntbNotebook"));
        EXPECT_EQ(surface.tbrBigToolBar->geometry(), elementRectExtra(form->windowLayout().metrics, u"tbrBigToolBar"));
        EXPECT_EQ(surface.tbrSmallToolBar->geometry(),
            elementRectExtra(form->windowLayout().metrics, u"tbrSmallToolBar"));
        EXPECT_EQ(surface.pnlMenuAufZu->geometry(), elementRectExtra(form->windowLayout().metrics, u"pnlMenuAufZu"));
        EXPECT_EQ(form->pages()->AdvTabSet->geometry(), elementRect(form->windowLayout().metrics, u"AdvTabSet"));
        const QRect shown = notebook->geometry();

        form->commands()->trigger("imgMenuZuClick");
        EXPECT_EQ(notebook->geometry(), shown.adjusted(0, -TOOL_BAR_HEIGHT, 0, 0));
        EXPECT_EQ(notebook->geometry(), elementRect(form->windowLayout().metrics, u"ntbNotebook"));
        EXPECT_EQ(surface.pnlMenuAufZu->geometry(), elementRectExtra(form->windowLayout().metrics, u"pnlMenuAufZu"));
        form->commands()->trigger("imgMenuAufClick");
        EXPECT_EQ(notebook->geometry(), shown);

        // The outline cuts the corners with a 9-pixel ellipse at every size.
        const QRegion outline = form->mask();
        const int w = size.width(), h = size.height();
        for (const QPoint cut : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(1, 0), QPoint(0, 1)})
            EXPECT_FALSE(outline.contains(cut)) << cut.x() << "," << cut.y();
        for (const QPoint kept : {QPoint(w / 2, 0), QPoint(4, 4), QPoint(2, 2), QPoint(0, h / 2), QPoint(w - 1, h / 2)})
            EXPECT_TRUE(outline.contains(kept)) << kept.x() << "," << kept.y();
    }
}

TEST_F(WindowLayoutTest, NotebookWaitsWhileTheEdgeIsDraggedAndFollowsWhenItPauses)
{
    std::unique_ptr<TForm1> form = start();
    QWidget* notebook = form->pages()->ntbNotebook;
    resizeTo(*form, QSize(960, 705));
    const QRect before = notebook->geometry();

    EXPECT_EQ(form->tmrAntiFlackern()->interval(), 20);
    // Slowed down here, so that the pause cannot come while the resize is delivered.
    form->tmrAntiFlackern()->setInterval(60000);
    form->state()->setWindowSizing(true);
    resizeTo(*form, QSize(1100, 800));
    EXPECT_EQ(notebook->geometry(), before);
    EXPECT_EQ(form->pages()->AdvTabSet->geometry(), elementRect(form->windowLayout().metrics, u"AdvTabSet"));
    ASSERT_TRUE(form->tmrAntiFlackern()->isActive());
    form->tmrAntiFlackern()->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->tmrAntiFlackern()->isActive(); }, 30000));
    EXPECT_EQ(notebook->geometry(), elementRect(form->windowLayout().metrics, u"ntbNotebook"));
    EXPECT_NE(notebook->geometry(), before);

    form->state()->setWindowSizing(false);
    EXPECT_FALSE(form->tmrAntiFlackern()->isActive());
    EXPECT_EQ(notebook->geometry(), elementRect(form->windowLayout().metrics, u"ntbNotebook"));
}

// Both modes freeze the window's size; a size forced on it anyway (a window manager may ignore the
// limits) leaves the field that fills the page and a frame sized in the editor where they are. Back in
// the normal view the pages follow the window's size again.
TEST_F(WindowLayoutTest, ForcedResizeLeavesTheFullPageFieldAndTheFreeformFramesAlone)
{
    std::unique_ptr<TForm1> form = start();
    resizeTo(*form, QSize(960, 705));
    const int page = form->pages()->shownPage();
    ASSERT_GE(page, 1);
    TTextFieldControl* field = form->pages()->elements().findTextField(page, 1);
    ASSERT_NE(field, nullptr);
    const QRect designed = field->geometry();
    const auto forceSize = [&form](QSize size) {
        QResizeEvent event(size, form->size());
        QApplication::sendEvent(form.get(), &event);
    };

    field->setFocus();
    sendKey(field, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(form->state()->maximizeModeOn());
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    const QRect fullPage = field->geometry();
    ASSERT_NE(fullPage, designed);
    forceSize(QSize(1100, 800));
    EXPECT_EQ(field->geometry(), fullPage);
    sendKey(field, Qt::Key_Space, Qt::ControlModifier);
    ASSERT_FALSE(form->state()->maximizeModeOn());
    EXPECT_NE(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(field->geometry(), designed);

    ASSERT_TRUE(form->commands()->trigger(QStringLiteral("mnuFreeformModeStartClick")));
    ASSERT_TRUE(form->state()->freeformModeOn());
    QWidget* frame = form->freeformEditor()->frame(1);
    ASSERT_NE(frame, nullptr);
    dragBy(frame, QPoint(frame->width() - 8, frame->height() - 8), {-63, -47}); // its bottom right corner
    const QRect moved = field->geometry();
    ASSERT_NE(moved, designed);
    forceSize(QSize(1100, 800));
    EXPECT_EQ(field->geometry(), moved);
    form->leaveSpecialModes();

    // The normal view lays the pages out again at a resize.
    field->setGeometry(moved);
    forceSize(QSize(1100, 800));
    EXPECT_EQ(field->geometry(), designed);
}

} // namespace
