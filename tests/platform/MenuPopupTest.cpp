// A menu opened through the platform's seam: the real menu signals its opening once, so the work its
// owner does when it opens (a settings file written, an error shown) runs once per opening, and the
// record of CV_MENU_RECORD shows the states that work set.
#include "common/TestFiles.h"
#include "platform/MenuPopup.h"

#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct MenuPopupTest : ::testing::Test {
    QTemporaryDir temp;
    QString record;
    QMenu menu;
    QAction* item = nullptr;
    int openings = 0;

    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        record = temp.filePath("menus.txt");
        qputenv("CV_MENU_RECORD", record.toUtf8());
        menu.setObjectName("pmnTest");
        item = menu.addAction("Item");
        QObject::connect(&menu, &QMenu::aboutToShow, [this] {
            ++openings;
            item->setEnabled(false);
        });
    }
    void TearDown() override { qunsetenv("CV_MENU_RECORD"); }
};

TEST_F(MenuPopupTest, ARealMenuSignalsItsOpeningOnce)
{
    // The menu closes as soon as it stands, which ends the wait of popupMenu.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, &QMenu::close, Qt::QueuedConnection);
    EXPECT_EQ(platform::popupMenu(&menu, {20, 20}), nullptr);
    EXPECT_EQ(openings, 1);

    platform::showMenu(&menu, {20, 20});
    EXPECT_EQ(openings, 2);
    EXPECT_TRUE(menu.isVisible());
    menu.close();

    EXPECT_EQ(bytesOrMissing(record), "menu\tpmnTest\n-\tItem\nmenu\tpmnTest\n-\tItem\n");
}

TEST_F(MenuPopupTest, APresenterGetsTheMenuOpenedOnce)
{
    int presented = 0;
    const platform::MenuPresenter previous = platform::setMenuPresenter([&](QMenu* shown, const QPoint&) {
        ++presented;
        EXPECT_FALSE(shown->actions().front()->isEnabled());
        return nullptr;
    });
    EXPECT_EQ(platform::popupMenu(&menu, {20, 20}), nullptr);
    platform::setMenuPresenter(previous);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(bytesOrMissing(record), "menu\tpmnTest\n-\tItem\n");
}

} // namespace
