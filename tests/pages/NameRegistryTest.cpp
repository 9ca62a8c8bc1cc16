/*
 * Tests a registry that tracks widgets by object name, ignoring letter case: adding a widget gives
 * it the name, and a name that is empty or held by another widget is refused. The registry follows
 * later renames. It takes back a rename onto a held name, drops the widget when it is destroyed,
 * and stops following it once removed.
 */
#include "pages/NameRegistry.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

TEST(NameRegistry, FindsByNameInAnyLetterCaseAndRefusesDuplicates)
{
    TNameRegistry registry;
    QWidget form;
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    ASSERT_TRUE(registry.add(a, QStringLiteral("page3Title")));
    EXPECT_EQ(a->objectName(), "page3Title");
    EXPECT_EQ(registry.find(QStringLiteral("PAGE3TITLE")), a);
    EXPECT_EQ(registry.find(QStringLiteral("page3title")), a);
    EXPECT_EQ(registry.find(QStringLiteral("page3rich1")), nullptr);

    // Differing only in letter case still counts as taken, so the refused control keeps its empty
    // object name.
    EXPECT_FALSE(registry.add(b, QStringLiteral("Page3title")));
    EXPECT_EQ(b->objectName(), QString());
    EXPECT_FALSE(registry.add(b, QString()));
    // Adding the holder again under its own name succeeds without a second entry, as the size
    // check shows.
    EXPECT_TRUE(registry.add(a, QStringLiteral("page3Title"))); // the holder itself again
    EXPECT_EQ(registry.size(), 1);
}

TEST(NameRegistry, StaysInStepWithObjectNameAndDestruction)
{
    TNameRegistry registry;
    auto a = std::make_unique<QLineEdit>();
    auto b = std::make_unique<QLineEdit>();
    registry.add(a.get(), QStringLiteral("page1de1"));
    registry.add(b.get(), QStringLiteral("page1de2"));

    a->setObjectName(QStringLiteral("page1de5"));
    EXPECT_EQ(registry.find(QStringLiteral("page1de5")), a.get());
    EXPECT_EQ(registry.find(QStringLiteral("page1de1")), nullptr);

    // A rename onto a taken name is taken back, so one name never finds two controls.
    a->setObjectName(QStringLiteral("PAGE1DE2"));
    EXPECT_EQ(a->objectName(), "page1de5");
    EXPECT_EQ(registry.find(QStringLiteral("page1de2")), b.get());

    b.reset();
    EXPECT_EQ(registry.find(QStringLiteral("page1de2")), nullptr);
    auto c = std::make_unique<QLineEdit>();
    EXPECT_TRUE(registry.add(c.get(), QStringLiteral("page1de2")));

    // After remove, the rename is no longer followed; the count of one is c alone, since b was
    // destroyed.
    registry.remove(a.get());
    a->setObjectName(QStringLiteral("page1de9"));
    EXPECT_EQ(registry.find(QStringLiteral("page1de9")), nullptr);
    EXPECT_EQ(registry.size(), 1);
}
