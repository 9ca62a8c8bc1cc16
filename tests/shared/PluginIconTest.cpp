/*
 * Checks how a plugin's path text is classed as a file, folder, web address or mail address, and
 * which picture setPluginIcon puts on a label or an action for each class. filled builds 16 by 16
 * solid pixmaps, and centre reads their middle pixel. Each expected colour therefore shows which
 * of the given pictures, or which icon file, ended up on the target.
 */
#include "common/SettingsTestSupport.h"
#include "shared/PluginIcon.h"

#include <QAction>
#include <QImage>
#include <QLabel>

using namespace settingstest;

namespace {

class PluginIconTest : public SettingsFileTest {
protected:
    static QPixmap filled(Qt::GlobalColor color)
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(color);
        return pixmap;
    }
    static QRgb centre(const QPixmap& pixmap)
    {
        const QImage image = pixmap.toImage();
        return image.pixel(image.width() / 2, image.height() / 2);
    }
    QString existingFile() { return writeFile(QStringLiteral("notes.txt"), {QStringLiteral("x")}); }
};

// An existing file or folder gets its associated icon. An unreachable share and web-style texts
// get the web picture, and text with an at sign gets the mail picture, though an at sign followed
// by www counts as web. A path that does not exist, a dash and blanks get none.
TEST_F(PluginIconTest, WhatCountsAsLinkOrPathAndWhichPictureItGets)
{
    struct {
        QString text;
        bool linkOrPath;
        TPluginIconKind kind;
    } cases[] = {
        {existingFile(), true, PLUGINICON_ASSOCIATED},
        {dir.path(), true, PLUGINICON_ASSOCIATED},
        {QStringLiteral("\\\\server\\share\\tool"), true, PLUGINICON_WEB}, // a share that cannot be reached
        {QStringLiteral("ftp.example.org"), true, PLUGINICON_WEB},
        {QStringLiteral("http://example.org"), true, PLUGINICON_WEB},
        {QStringLiteral("www.example.org"), true, PLUGINICON_WEB},
        {QStringLiteral("news:comp.lang"), true, PLUGINICON_WEB},
        {QStringLiteral("mailto-less user@example.org"), true, PLUGINICON_MAIL},
        {QStringLiteral("me@www.example.org"), true, PLUGINICON_WEB},
        {QStringLiteral("/no/such/program"), false, PLUGINICON_NONE},
        {QStringLiteral(" - "), false, PLUGINICON_NONE},
        {QStringLiteral("   "), false, PLUGINICON_NONE},
        {QString(), false, PLUGINICON_NONE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isLinkOrPath(c.text), c.linkOrPath) << c.text.toStdString();
        EXPECT_EQ(pluginIconKind(c.text), c.kind) << c.text.toStdString();
    }
    // The quiet checks keep files and folders apart: a folder is no file, a file is no folder, and
    // blank or empty text is neither.
    EXPECT_FALSE(fileExistsQuiet(QStringLiteral("  ")));
    EXPECT_FALSE(directoryExistsQuiet(QString()));
    EXPECT_FALSE(fileExistsQuiet(dir.path()));
    EXPECT_FALSE(directoryExistsQuiet(existingFile()));
}

TEST_F(PluginIconTest, DesktopFileShowsTheIconItNames)
{
    const QString picture = path(QStringLiteral("tool.png"));
    ASSERT_TRUE(filled(Qt::red).save(picture));
    // The second Icon line belongs to an action group, so only the Icon key of the Desktop Entry
    // group may decide the picture, here the red file.
    const QString desktop = writeFile(QStringLiteral("Tool.desktop"),
        {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"), QStringLiteral("Name=Tool"),
            QStringLiteral("Icon=") + picture, QStringLiteral("Exec=tool"), QStringLiteral("[Desktop Action New]"),
            QStringLiteral("Icon=/nowhere.png")});
    const QPixmap icon = associatedIconImage(desktop);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(centre(icon), QColor(Qt::red).rgb());

    QLabel label;
    // For a path with an associated icon, the web and mail pictures passed in are ignored, so the
    // label turns red rather than blue or green.
    setPluginIcon(desktop, &label, filled(Qt::blue), filled(Qt::green));
    EXPECT_EQ(centre(label.pixmap()), QColor(Qt::red).rgb());
}

TEST_F(PluginIconTest, PathWithoutIconGetsABlankPicture)
{
    // A path that does not exist still yields a picture at least 16 pixels wide, not a null
    // pixmap.
    const QPixmap icon = associatedIconImage(path(QStringLiteral("gone.xyz")));
    EXPECT_FALSE(icon.isNull());
    EXPECT_GE(icon.width(), 16);
}

TEST_F(PluginIconTest, TargetsGetTheWebOrMailPictureOrStayUnchanged)
{
    const QPixmap web = filled(Qt::blue);
    const QPixmap mail = filled(Qt::green);
    const QPixmap before = filled(Qt::yellow);

    QLabel label;
    label.setPixmap(before);
    setPluginIcon(QStringLiteral("https://example.org"), &label, web, mail);
    EXPECT_EQ(centre(label.pixmap()), QColor(Qt::blue).rgb());
    setPluginIcon(QStringLiteral("a@b.c"), &label, web, mail);
    EXPECT_EQ(centre(label.pixmap()), QColor(Qt::green).rgb());
    // Text that is neither link nor path leaves the label's previous picture in place, so it stays
    // green from the mail case.
    setPluginIcon(QStringLiteral("nothing"), &label, web, mail);
    EXPECT_EQ(centre(label.pixmap()), QColor(Qt::green).rgb());

    QAction action;
    setPluginIcon(QStringLiteral("nothing"), &action, web, mail);
    // An action whose text matches no class keeps its empty icon.
    EXPECT_TRUE(action.icon().isNull());
    setPluginIcon(QStringLiteral("a@b.c"), &action, web, mail);
    EXPECT_EQ(centre(action.icon().pixmap(16, 16)), QColor(Qt::green).rgb());
    setPluginIcon(QStringLiteral("x"), static_cast<QAction*>(nullptr), web, mail); // no target: nothing happens
}

} // namespace
