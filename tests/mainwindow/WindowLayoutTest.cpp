// The layout of the real window at several sizes: the named controls where the layout metrics put
// them with the tool bars shown and hidden, the rounded outline, and the notebook that waits while the
// window's edge is dragged.
#include "MainWindowFixture.h"
#include "mainwindow/CommandRegistry.h"
#include "pages/PagesAndTabs.h"
#include "platform/TabStrip.h"
#include "shared/ZoomHelper.h"
#include "shell/CommandSurface.h"
#include "shell/ToolBarRow.h"
#include "shell/WindowCommands.h"

#include <QCoreApplication>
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
    TCommandSurface& surface = form->windowCommands->surface();
    QWidget* notebook = form->pages->ntbNotebook;
    for (const QSize size : {QSize(960, 705), QSize(1280, 1000), QSize(400, 345)}) {
        SCOPED_TRACE(size.width());
        resizeTo(*form, size);
        ASSERT_TRUE(form->state->toolBarsVisible());
        EXPECT_EQ(notebook->geometry(), elementRect(u"ntbNotebook"));
        EXPECT_EQ(surface.tbrBigToolBar->geometry(), elementRectExtra(u"tbrBigToolBar"));
        EXPECT_EQ(surface.tbrSmallToolBar->geometry(), elementRectExtra(u"tbrSmallToolBar"));
        EXPECT_EQ(surface.pnlMenuAufZu->geometry(), elementRectExtra(u"pnlMenuAufZu"));
        EXPECT_EQ(form->pages->AdvTabSet->geometry(), elementRect(u"AdvTabSet"));
        const QRect shown = notebook->geometry();

        form->commands->trigger("imgMenuZuClick");
        EXPECT_EQ(notebook->geometry(), shown.adjusted(0, -TOOL_BAR_HEIGHT, 0, 0));
        EXPECT_EQ(notebook->geometry(), elementRect(u"ntbNotebook"));
        EXPECT_EQ(surface.pnlMenuAufZu->geometry(), elementRectExtra(u"pnlMenuAufZu"));
        form->commands->trigger("imgMenuAufClick");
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
    QWidget* notebook = form->pages->ntbNotebook;
    resizeTo(*form, QSize(960, 705));
    const QRect before = notebook->geometry();

    EXPECT_EQ(form->tmrAntiFlackern->interval(), 20);
    // Slowed down here, so that the pause cannot come while the resize is delivered.
    form->tmrAntiFlackern->setInterval(60000);
    form->state->setWindowSizing(true);
    resizeTo(*form, QSize(1100, 800));
    EXPECT_EQ(notebook->geometry(), before);
    EXPECT_EQ(form->pages->AdvTabSet->geometry(), elementRect(u"AdvTabSet"));
    ASSERT_TRUE(form->tmrAntiFlackern->isActive());
    form->tmrAntiFlackern->start(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->tmrAntiFlackern->isActive(); }, 2000));
    EXPECT_EQ(notebook->geometry(), elementRect(u"ntbNotebook"));
    EXPECT_NE(notebook->geometry(), before);

    form->state->setWindowSizing(false);
    EXPECT_FALSE(form->tmrAntiFlackern->isActive());
    EXPECT_EQ(notebook->geometry(), elementRect(u"ntbNotebook"));
}

} // namespace
