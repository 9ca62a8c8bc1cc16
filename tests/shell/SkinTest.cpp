// Loading skins: the shipped sets, names in any letter case, a set with a missing file, and the list of
// skin folders.
#include "program/shell/CompactPixmap.h"
#include "program/shell/Skin.h"
#include "program/shell/Trace.h"
#include "shared/SkinFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The trailing slash lets a skin name be appended directly.
const QString SHIPPED = QStringLiteral(CV_DIST_DIR "/Skins/");

// Copies a shipped skin into folder, naming each file by rename (the written name when empty).
void copySkin(const QString& skin, const QString& folder, const std::function<QString(const QString&)>& rename)
{
    // Only files are copied; any subfolders of the shipped skin are left out.
    for (const QString& name : QDir(SHIPPED + skin).entryList(QDir::Files)) {
        const QString target = rename(name);
        // An empty name from rename leaves that file out, which the tests use to make a skin with
        // a missing file.
        if (!target.isEmpty()) {
            // Inside this void helper, a failed ASSERT returns from the helper only, and the
            // calling test keeps running with the failure recorded.
            ASSERT_TRUE(QFile::copy(SHIPPED + skin + u'/' + name, folder + target)) << name.toStdString();
        }
    }
}

// A file that is missing or unreadable gives a null image, which the size test checks for.
QImage shipped(const QString& skin, const char* file)
{
    return QImage(SHIPPED + skin + u'/' + QLatin1String(file));
}

// Every picture of skin is that of the shipped skin called shippedSkin.
void expectEveryPictureOf(const TSkin& skin, const QString& shippedSkin)
{
    // Goes over every picture of every group in skinGroups and compares it with the shipped file
    // of the same name.
    for (const TSkinGroup& group : skinGroups())
        for (const TSkinFile& file : group.files)
            EXPECT_EQ(skin.picture(QLatin1String(file.picture)), shipped(shippedSkin, file.file)) << file.file;
}

// Keeps only TRACE_MESSAGE lines. The destructor clears the sink because the lambda captures this
// and would otherwise outlive the recorder.
struct TraceRecorder {
    QStringList lines;
    TraceRecorder()
    {
        setTraceSink([this](TTraceKind kind, const QString& text) {
            if (kind == TTraceKind::TRACE_MESSAGE)
                lines << text;
        });
    }
    ~TraceRecorder() { setTraceSink({}); }
};

TEST(ShippedSkins, HoldEveryFileTheWindowLoadsAtItsSize)
{
    // Fixed sizes for the files the window places at exact sizes. The other files are only
    // required to load, apart from the single dimensions checked after the loop.
    const std::map<std::string, QSize> sizes = {{"Minimize.JPG", {19, 19}}, {"X.JPG", {19, 19}},
        {"Maximize.JPG", {19, 19}}, {"Menu.JPG", {18, 11}}, {"MenuTop.JPG", {18, 11}}, {"ArrowUp.Bmp", {30, 25}},
        {"ArrowDown.Bmp", {30, 25}}, {"TopLeft.JPG", {100, 100}}, {"DownLeft.JPG", {100, 100}},
        {"TopRight.JPG", {250, 100}}, {"DownRight.JPG", {250, 100}}, {"Buttons.Bmp", {100, 250}}};
    // Both shipped sets must hold every file, since either can be loaded.
    for (const char* skin : {"2012", "Vista"}) {
        for (const TSkinGroup& group : skinGroups()) {
            for (const TSkinFile& file : group.files) {
                const QImage picture = shipped(QLatin1String(skin), file.file);
                ASSERT_FALSE(picture.isNull()) << skin << "/" << file.file;
                if (const auto size = sizes.find(file.file); size != sizes.end()) {
                    EXPECT_EQ(picture.size(), size->second) << skin << "/" << file.file;
                }
            }
        }
        EXPECT_EQ(shipped(QLatin1String(skin), "Left.JPG").width(), 30);
        EXPECT_EQ(shipped(QLatin1String(skin), "Top.JPG").height(), 30);
        EXPECT_EQ(shipped(QLatin1String(skin), "Right.JPG").width(), 180);
        // The strip's bottom-left pixel is the colour a reader cuts away: outside the button faces.
        const QImage strip = shipped(QLatin1String(skin), "Buttons.Bmp");
        // In the 100x250 strip, (0, 249) is the bottom-left pixel and must be the key colour,
        // while (50, 12) lies in the first cell's face and must not be.
        EXPECT_EQ(strip.pixelColor(0, 249), QColor(255, 0, 255)) << skin;
        EXPECT_NE(strip.pixelColor(50, 12), QColor(255, 0, 255)) << skin;
    }
}

TEST(SkinLoading, FindsFilesWrittenInAnyLetterCase)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Vista/");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Every file name is lowered, so the skin's own spellings such as "Buttons.Bmp" must be found
    // regardless of letter case.
    copySkin(QStringLiteral("Vista"), folder, [](const QString& name) { return name.toLower(); });
    TSkin skin;
    QSignalSpy changed(&skin, &TSkin::skinChanged);
    // The folder is given without a trailing slash; folder() reports it with one, and skinChanged
    // fires once for the load.
    skin.loadSkin(dir.path() + QStringLiteral("/Vista"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(skin.folder(), folder);
    expectEveryPictureOf(skin, QStringLiteral("Vista"));
}

TEST(SkinLoading, AMissingFileEndsItsGroupAndTheOtherGroupsStillLoad)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    copySkin(QStringLiteral("Vista"), folder,
        [](const QString& name) { return name == u"Down.JPG" ? QString() : name; });
    TSkin skin; // the built-in look is the 2012 set
    // The built-in Down picture is read before loading, to show what the skin falls back to.
    const QImage builtInDown = skin.picture(QStringLiteral("imgDown"));
    ASSERT_EQ(builtInDown, shipped(QStringLiteral("2012"), "Down.JPG"));
    // The recorder starts after construction, so only loadSkin's trace lines are compared.
    TraceRecorder trace;
    skin.loadSkin(folder);

    using Pictures = std::vector<std::pair<const char*, const char*>>;
    // Left, Right and Top come from the Vista set, since they were read before the missing Down.
    for (const auto& [name, file] : Pictures{{"imgLeft", "Left.JPG"}, {"imgRight", "Right.JPG"}, {"imgTop", "Top.JPG"}})
        EXPECT_EQ(skin.picture(QLatin1String(name)), shipped(QStringLiteral("Vista"), file)) << name;
    // Down, TopLeft and DownRight keep the built-in 2012 pictures, since the group stops at the
    // missing file.
    for (const auto& [name, file] :
        Pictures{{"imgDown", "Down.JPG"}, {"imgTopLeft", "TopLeft.JPG"}, {"imgDownRight", "DownRight.JPG"}})
        EXPECT_EQ(skin.picture(QLatin1String(name)), shipped(QStringLiteral("2012"), file)) << name;
    // The buttons and title-bar groups load fully from Vista despite the broken border group.
    EXPECT_EQ(skin.categoryButtons(), shipped(QStringLiteral("Vista"), "Buttons.Bmp"));
    EXPECT_EQ(skin.picture(QStringLiteral("imgMaximizeIcon")), shipped(QStringLiteral("Vista"), "Maximize.JPG"));
    // The expected trace: the folder, then "Exception", then the group that was not found.
    EXPECT_EQ(trace.lines,
        QStringList({QStringLiteral("SkinDir: ") + folder, QStringLiteral("Exception"),
            QStringLiteral("No Border or Corner Skin Found in ") + folder}));
}

TEST(SkinLoading, ADamagedPictureKeepsThePreviousOneAndAFileGoneWhenAskedForTheBuiltInOne)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    copySkin(QStringLiteral("Vista"), folder, [](const QString& name) { return name; });
    QFile damaged(folder + "Buttons.Bmp");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The bytes begin like a bitmap header but do not decode as a picture.
    damaged.write("BM\x10\x00 not a picture");
    damaged.close();
    // The same expectations hold with and without reading ahead.
    for (const bool ahead : {false, true}) {
        // Recopied each round because the previous round deletes the file.
        QFile::remove(folder + "BackgroundReminder.bmp");
        ASSERT_TRUE(QFile::copy(SHIPPED + "Vista/BackgroundReminder.bmp", folder + "BackgroundReminder.bmp"));
        TSkin skin;
        TraceRecorder trace;
        if (ahead)
            skin.readAhead(folder);
        skin.loadSkin(folder);
        // The damaged strip leaves the picture the skin held before, which for a fresh TSkin is
        // the built-in 2012 strip.
        EXPECT_EQ(skin.categoryButtons(), shipped(QStringLiteral("2012"), "Buttons.Bmp")) << ahead;
        EXPECT_EQ(skin.picture(QStringLiteral("page1BackgroundImage")),
            shipped(QStringLiteral("Vista"), "Background.bmp"))
            << ahead;
        EXPECT_TRUE(trace.lines.contains(QStringLiteral("No CategoryButtons Skin Found in ") + folder)) << ahead;
        // The appointment panel's picture is decoded when shown, even when read ahead.
        ASSERT_TRUE(QFile::remove(folder + "BackgroundReminder.bmp"));
        // The file is gone by the time the picture is asked for, so the built-in picture is handed
        // out and a trace line names the file.
        EXPECT_EQ(skin.picture(QStringLiteral("imgBackgroundReminder")),
            shipped(QStringLiteral("2012"), "BackgroundReminder.bmp"))
            << ahead;
        EXPECT_TRUE(trace.lines.contains(
            QStringLiteral("Skin picture no longer readable: ") + folder + "BackgroundReminder.bmp"))
            << ahead;
    }
}

TEST(SkinLoading, ReadAheadGivesTheSamePicturesAndTracesAsAPlainLoad)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    copySkin(QStringLiteral("Vista"), folder,
        [](const QString& name) { return name == u"TopLeft.JPG" ? QString() : name; });
    // Loads the same folder with or without reading ahead and collects each picture, asked for
    // twice, along with the trace lines.
    const auto load = [&folder](bool ahead) {
        TSkin skin;
        TraceRecorder trace;
        if (ahead)
            skin.readAhead(folder);
        skin.loadSkin(folder);
        std::map<std::string, QImage> pictures;
        // Asked twice: a picture decoded ahead is handed out once, then decoded anew.
        for (int round = 0; round < 2; ++round)
            for (const TSkinGroup& group : skinGroups())
                for (const TSkinFile& file : group.files) {
                    const QImage picture = skin.picture(QLatin1String(file.picture));
                    EXPECT_FALSE(picture.isNull()) << file.file;
                    if (round == 1) {
                        // In the second round each picture must equal the first round's, so a
                        // picture read ahead and a picture decoded anew cannot differ.
                        EXPECT_EQ(picture, pictures[file.file]) << file.file;
                    }
                    pictures[file.file] = picture;
                }
        return std::pair{pictures, trace.lines};
    };
    const auto [plainPictures, plainTrace] = load(false);
    const auto [aheadPictures, aheadTrace] = load(true);
    EXPECT_EQ(aheadTrace, plainTrace);
    EXPECT_EQ(aheadTrace,
        QStringList({QStringLiteral("SkinDir: ") + folder, QStringLiteral("Exception"),
            QStringLiteral("No Border or Corner Skin Found in ") + folder}));
    // Reading ahead changes neither the pictures nor the traces.
    EXPECT_EQ(aheadPictures, plainPictures);
    EXPECT_EQ(aheadPictures.at("Left.JPG"), shipped(QStringLiteral("Vista"), "Left.JPG"));
    // TopLeft.JPG was left out, so the built-in one fills its place in both loads.
    EXPECT_EQ(aheadPictures.at("TopLeft.JPG"), shipped(QStringLiteral("2012"), "TopLeft.JPG"));
}

TEST(SkinLoading, APictureReadAheadIsHandedOutOnceInThePreparedForm)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    copySkin(QStringLiteral("Vista"), folder, [](const QString& name) { return name; });
    TSkin skin;
    QStringList prepared;
    // The callback runs for each picture read ahead. It records the picture's name and hands back
    // the compact form, which is what the skin then holds.
    skin.readAhead(folder, [&prepared](const QString& name, const QImage& picture) {
        prepared << name; // on the worker, read once loadSkin has waited for it
        return compactImage(picture);
    });
    skin.loadSkin(folder);
    // The reminder background is not read ahead and so never goes through the callback.
    EXPECT_FALSE(prepared.contains(QStringLiteral("imgBackgroundReminder")));
    EXPECT_TRUE(prepared.contains(QStringLiteral("imgTop")));
    const QImage decoded = shipped(QStringLiteral("Vista"), "Top.JPG");
    const QImage first = skin.picture(QStringLiteral("imgTop"));
    // The first request returns the prepared RGB888 form; the second decodes the file anew and
    // returns the plain picture.
    EXPECT_EQ(first.format(), QImage::Format_RGB888);
    EXPECT_EQ(first, compactImage(decoded));
    EXPECT_EQ(skin.picture(QStringLiteral("imgTop")), decoded);
    // Held compact, it is drawn as the picture made compact where it is applied.
    EXPECT_EQ(compactPixmap(first).toImage(), compactPixmap(decoded).toImage());
    // compactPixmap keeps the RGB888 format of the picture held compact.
    EXPECT_EQ(compactPixmap(first).toImage().format(), QImage::Format_RGB888);
}

TEST(SkinLoading, ReadAheadOfAnotherFolderIsNotTaken)
{
    QTemporaryDir dir;
    const QString vista = dir.path() + QStringLiteral("/Vista/"), other = dir.path() + QStringLiteral("/Other/");
    ASSERT_TRUE(QDir().mkpath(vista) && QDir().mkpath(other));
    copySkin(QStringLiteral("Vista"), vista, [](const QString& name) { return name; });
    copySkin(QStringLiteral("2012"), other, [](const QString& name) { return name; });
    TSkin skin;
    // The folder read ahead is not the one loaded, so loadSkin must decode the other folder
    // itself.
    skin.readAhead(vista);
    skin.loadSkin(other);
    EXPECT_EQ(skin.folder(), other);
    expectEveryPictureOf(skin, QStringLiteral("2012"));
}

TEST(SkinFolders, ListsEntriesWithoutAPointSortedByName)
{
    QTemporaryDir dir;
    const QString skins = dir.path() + QStringLiteral("/Skins/");
    // "Old.v1" contains a point and is left out, as is "x.zip"; "README" has no point and is
    // listed although it is a file.
    for (const char* folder : {"beta", "Alpha", "Old.v1"})
        ASSERT_TRUE(QDir().mkpath(skins + QLatin1String(folder)));
    for (const char* file : {"README", "x.zip"}) {
        QFile f(skins + QLatin1String(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The order ignores letter case: byte order would put "README" before "beta".
    EXPECT_EQ(skinNames(skins), QStringList({"Alpha", "beta", "README"}));
    // A folder that does not exist yields an empty list.
    EXPECT_TRUE(skinNames(dir.path() + QStringLiteral("/NoSkins/")).isEmpty());
}

} // namespace
