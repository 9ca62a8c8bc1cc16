/*
 * Tests the user settings file. A settings record is saved with saveUser and read back with
 * loadUser against a data folder, then compared with a golden file; single values are swapped in
 * with withValue or withLine. The fixture writes each variant as User.xml in a scratch folder, and
 * TearDown clears injected file faults so a fault armed in one test never reaches the next. The
 * cases cover clamping and fallback of values, the reset list that loadUser fills through its
 * optional third argument, changedUserValues, skin folders relative to the data folder, older
 * formats, damaged files and a failed save.
 */
#include "common/SettingsTestSupport.h"
#include "platform/FileFaults.h"
#include "shared/LoadSaveUser.h"
#include "shared/XMLHelperLibrary.h"

#include <functional>
#include <tuple>

using namespace settingstest;

namespace {

// Every helper uses the same file name, so each loadFrom call overwrites the file the one before
// it wrote.
class UserFileTest : public SettingsFileTest {
protected:
    QStringList goldenLines() const { return fileLines(goldenPath(QStringLiteral("User.xml"))); }
    // Loads with /data as the data folder, the same folder the defaults in these tests are built
    // from, so relative skin folders resolve the same way in both.
    TUser loadFrom(const QStringList& lines)
    {
        return loadUser(writeFile(QStringLiteral("User.xml"), lines), QStringLiteral("/data"));
    }
    void TearDown() override { platform::clearFileFaults(); }
};

// Every value differs from the defaults, and several sit exactly at a limit the reader clamps to:
// horizontal zoom 1000, vertical zoom 100000, left -2000, hotkey 69 and text font size 26. A round
// trip that dropped or clamped any field would show. The é checks that non-ASCII text survives the
// file encoding.
TUser everyFieldChanged()
{
    TUser user;
    user.userWordWrap = false;
    user.userSkinFolder = QStringLiteral("/home/me/Skins/Dunkel é");
    user.userFormPositionLeft = -2000;
    user.userFormPositionTop = 10000;
    user.userZoomWindowHorizontal = 1000;
    user.userZoomWindowVertical = 100000;
    user.userWindowStayOnTop = true;
    user.userShowInstance = TRAYSYMBOL;
    user.userStartOneInstance = false;
    user.userClosingWithESC = true;
    user.userClickedOnSymbol = SYMBOLEXIT;
    user.userHotkey = 69;
    user.userSearchWindowPosition = TOPLEFT;
    user.userCategoriesAutoHide = true;
    user.userMenuBarVisible = false;
    user.userFontMain = QStringLiteral("DejaVu Sans");
    user.userFontSizeTextFields = 26;
    user.userFontSizeDecriptions = 1;
    user.userFontSizeCategoryButtons = 2;
    user.userFontSizePageTabs = 3;
    user.userSelectedColumn = 3;
    user.userColumn1 = {20, 50};
    user.userColumn2 = {7, 1};
    user.userColumn3 = {1, 33};
    return user;
}

TEST_F(UserFileTest, DefaultsAreWrittenByteForByteAndReadBack)
{
    const TUser defaults = defaultUser(QStringLiteral("/data"));
    // Built from the data folder given, so these defaults point into /data.
    EXPECT_EQ(defaults.userSkinFolder, QStringLiteral("/data/Skins"));
    ASSERT_EQ(saveUser(defaults, path(QStringLiteral("User.xml")), true), RESULT_LOADSAVEOKAY);
    // Byte for byte, so blanks, quotes and line ends of the written layout are fixed by the golden
    // file.
    EXPECT_EQ(fileBytes(path(QStringLiteral("User.xml"))), fileBytes(goldenPath(QStringLiteral("User.xml"))));
    EXPECT_EQ(loadUser(path(QStringLiteral("User.xml")), QStringLiteral("/data")), defaults);
    // The save leaves no temporary or second file behind.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("User.xml")});
}

// Only a file that chose German carries the language line, as the last of its Usability section; any
// other word there reads as English.
TEST_F(UserFileTest, InterfaceLanguageLineOnlyInAGermanFile)
{
    TUser user = defaultUser(QStringLiteral("/data"));
    user.userInterfaceLanguage = QStringLiteral("DEUTSCH");
    ASSERT_EQ(saveUser(user, path(QStringLiteral("User.xml")), true), RESULT_LOADSAVEOKAY);
    QStringList lines = fileLines(path(QStringLiteral("User.xml")));
    QStringList golden = goldenLines();
    // The German choice adds exactly one line, at index 23. Once that line is removed the rest
    // must equal the golden lines, so no other line moves.
    ASSERT_EQ(lines.size(), golden.size() + 1);
    EXPECT_EQ(lines[23], QStringLiteral("        <userInterfaceLanguage>    = \"DEUTSCH\" </userInterfaceLanguage>"));
    lines.removeAt(23);
    EXPECT_EQ(lines, golden);
    EXPECT_EQ(loadUser(path(QStringLiteral("User.xml")), QStringLiteral("/data")), user);

    // An unknown word at the same place still loads, as English, and the load counts as good.
    golden.insert(23, QStringLiteral("        <userInterfaceLanguage>    = \"KLINGONISCH\" </userInterfaceLanguage>"));
    const TUser other = loadFrom(golden);
    EXPECT_EQ(other.userInterfaceLanguage, QStringLiteral("ENGLISH"));
    EXPECT_EQ(other.userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

TEST_F(UserFileTest, ReadWriteReadKeepsEveryField)
{
    // 1 and 252 bracket the value window: 252 characters is the longest text still read back
    // whole, and 253 is cut off in the next test.
    for (int length : {1, 252}) {
        TUser user = everyFieldChanged();
        if (length == 252) {
            user.userSkinFolder = u'/' + longText(251); // a relative text would lie in the data folder
            user.userFontMain = longText(252);
        }
        ASSERT_EQ(saveUser(user, path(QStringLiteral("User.xml")), true), RESULT_LOADSAVEOKAY);
        const TUser first = loadUser(path(QStringLiteral("User.xml")), QStringLiteral("/data"));
        EXPECT_EQ(first, user) << "value length " << length;
        // A second save of what was read must read back equal, so writer and reader agree with
        // each other and not only with the first input.
        ASSERT_EQ(saveUser(first, path(QStringLiteral("User.xml")), true), RESULT_LOADSAVEOKAY);
        EXPECT_EQ(loadUser(path(QStringLiteral("User.xml")), QStringLiteral("/data")), first);
    }
}

TEST_F(UserFileTest, TextsBeyondTheValueWindowAndLineBreaks)
{
    TUser user = everyFieldChanged();
    // With 253 characters the closing mark lies beyond the window the reader scans, so the folder
    // reads back empty rather than cut short.
    user.userSkinFolder = longText(253);
    // Line breaks are written as blanks. \r\n becomes two blanks and \n one, which gives "Pasted
    // Font Name".
    user.userFontMain = QStringLiteral("Pasted\r\nFont\nName");
    ASSERT_EQ(saveUser(user, path(QStringLiteral("User.xml")), true), RESULT_LOADSAVEOKAY);
    // The file keeps its usual 41 lines, so no break in a value started a new line.
    EXPECT_EQ(fileLines(path(QStringLiteral("User.xml"))).size(), 41);
    const TUser loaded = loadUser(path(QStringLiteral("User.xml")), QStringLiteral("/data"));
    EXPECT_EQ(loaded.userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(loaded.userSkinFolder, QString());
    EXPECT_EQ(loaded.userFontMain, QStringLiteral("Pasted  Font Name"));
    EXPECT_EQ(loaded.userColumn3, user.userColumn3); // nothing after the font line shifted
}

// One row of the clamp table: the tag whose golden value is replaced, the text put in, a getter
// for the field it lands in, and the value expected after loading.
struct TUserValueCase {
    const char* tag;
    const char* value;
    std::function<int(const TUser&)> field;
    int expected;
};

TEST_F(UserFileTest, ValuesAreClampedOrFallBack)
{
    // Numbers outside their range are clamped to the nearer end: hotkey 120 becomes 69 and -3
    // becomes 0. Text that is no number, or is empty, gives the field's default, such as hotkey 12
    // or top 20. Booleans and choices match only their exact upper-case word; any other spelling
    // gives the default. The file word for a choice need not be the constant's name, as EXIT gives
    // SYMBOLEXIT.
    const std::vector<TUserValueCase> cases = {
        {"userHotkey", "120", [](const TUser& u) { return u.userHotkey; }, 69},
        {"userHotkey", "-3", [](const TUser& u) { return u.userHotkey; }, 0},
        {"userHotkey", "abc", [](const TUser& u) { return u.userHotkey; }, 12},
        {"userZoomWindowHorizontal", "999", [](const TUser& u) { return u.userZoomWindowHorizontal; }, 1000},
        {"userZoomWindowVertical", "100001", [](const TUser& u) { return u.userZoomWindowVertical; }, 100000},
        {"userFormPositionLeft", "-2001", [](const TUser& u) { return u.userFormPositionLeft; }, -2000},
        {"userFormPositionTop", "", [](const TUser& u) { return u.userFormPositionTop; }, 20},
        {"userWordWrap", "FALSE", [](const TUser& u) { return int(u.userWordWrap); }, 0},
        {"userWindowStayOnTop", "True", [](const TUser& u) { return int(u.userWindowStayOnTop); }, 0},
        {"userMenuBarVisible", "FALSE", [](const TUser& u) { return int(u.userMenuBarVisible); }, 0},
        {"userShowInstance", "TRAYSYMBOL", [](const TUser& u) { return int(u.userShowInstance); }, TRAYSYMBOL},
        {"userShowInstance", "traysymbol", [](const TUser& u) { return int(u.userShowInstance); }, TASKBAR},
        {"userClickedOnSymbol", "EXIT", [](const TUser& u) { return int(u.userClickedOnSymbol); }, SYMBOLEXIT},
        {"userClickedOnSymbol", "MINIMIZE", [](const TUser& u) { return int(u.userClickedOnSymbol); }, SYMBOLMINIMIZE},
        {"userClickedOnSymbol", "menu", [](const TUser& u) { return int(u.userClickedOnSymbol); }, SYMBOLMINIMIZE},
        {"userSearchWindowPosition", "TOPLEFT", [](const TUser& u) { return int(u.userSearchWindowPosition); },
            TOPLEFT},
        {"userSearchWindowPosition", "topleft", [](const TUser& u) { return int(u.userSearchWindowPosition); },
            TOPRIGHT},
        {"userFontSizePageTabs", "27", [](const TUser& u) { return u.userFontSizePageTabs; }, 26},
        {"userSelectedColumn", "0", [](const TUser& u) { return u.userSelectedColumn; }, 1},
        {"userSelectedColumn", "4", [](const TUser& u) { return u.userSelectedColumn; }, 3},
        {"column2LastSelectedCategory", "21", [](const TUser& u) { return u.userColumn2.columnLastSelectedCategory; },
            20},
        {"column3LastSelectedPage", "99", [](const TUser& u) { return u.userColumn3.columnLastSelectedPage; }, 50},
        {"column1LastSelectedPage", "x", [](const TUser& u) { return u.userColumn1.columnLastSelectedPage; }, 1},
    };
    // Each case starts from fresh golden lines, so only one value differs from the defaults. A
    // clamped or defaulted value still counts as a good load.
    for (const TUserValueCase& c : cases) {
        const TUser user = loadFrom(withValue(goldenLines(), QLatin1String(c.tag), QLatin1String(c.value)));
        EXPECT_EQ(user.userInternalLoadSaveState, RESULT_LOADSAVEOKAY) << c.tag << " = " << c.value;
        EXPECT_EQ(c.field(user), c.expected) << c.tag << " = " << c.value;
    }
}

// Every value that was not one the writer writes is named with what it became, so that the user can be
// told; values as written, and the texts, are not.
TEST_F(UserFileTest, ValuesThatWereResetAreNamedWithWhatTheyBecame)
{
    struct Case {
        const char* tag;
        const char* value;
        QStringList resets;
    };
    // Each entry is named with the value it will be written as. Twenty digits overflow 32 bits and
    // fall back to the default 0 instead of being clamped. Lower-case "true" is named TRUE because
    // it reads as the default. Values already in written form, such as MINIMIZE or 69, give an
    // empty list, and a font text, however odd, is never named.
    const Case cases[] = {
        {"userFontSizeTextFields", "99999999999999999999", {"userFontSizeTextFields = 0"}},
        {"userWindowStayOnTop", "#@!~FALSE", {"userWindowStayOnTop = FALSE"}},
        {"userWordWrap", "true", {"userWordWrap = TRUE"}},
        {"userHotkey", "120", {"userHotkey = 69"}},
        {"userHotkey", "abc", {"userHotkey = 12"}},
        {"userFormPositionTop", "", {"userFormPositionTop = 20"}},
        {"column2LastSelectedCategory", "21", {"column2LastSelectedCategory = 20"}},
        {"userClickedOnSymbol", "menu", {"userClickedOnSymbol = MINIMIZE"}},
        {"userShowInstance", "x", {"userShowInstance = TASKBAR"}},
        {"userClickedOnSymbol", "MINIMIZE", {}},
        {"userHotkey", "69", {}},
        {"userFontMain", "#@!~", {}},
    };
    for (const Case& c : cases) {
        QStringList resets;
        const TUser user = loadUser(writeFile(QStringLiteral("User.xml"),
                                        withValue(goldenLines(), QLatin1String(c.tag), QLatin1String(c.value))),
            QStringLiteral("/data"), &resets);
        EXPECT_EQ(user.userInternalLoadSaveState, RESULT_LOADSAVEOKAY) << c.tag << " = " << c.value;
        EXPECT_EQ(resets, c.resets) << c.tag << " = " << c.value;
    }
}

TEST_F(UserFileTest, AnUnknownInterfaceLanguageIsNamedAndReadAsEnglish)
{
    // Two words the writer writes load as they are and are not named. FRANCAIS loads as English
    // and is named.
    for (const auto& [word, language, resets] :
        {std::tuple{"DEUTSCH", "DEUTSCH", QStringList{}}, std::tuple{"ENGLISH", "ENGLISH", QStringList{}},
            std::tuple{"FRANCAIS", "ENGLISH", QStringList{QStringLiteral("userInterfaceLanguage = ENGLISH")}}}) {
        QStringList lines = goldenLines();
        // Inserted just before the Usability end line, where a German file carries its language
        // line.
        lines.insert(lines.indexOf(QStringLiteral("    </Usability>")),
            QStringLiteral("        <userInterfaceLanguage>    = \"%1\" </userInterfaceLanguage>").arg(word));
        QStringList told;
        const TUser user = loadUser(writeFile(QStringLiteral("User.xml"), lines), QStringLiteral("/data"), &told);
        EXPECT_EQ(user.userInterfaceLanguage, language) << word;
        EXPECT_EQ(told, resets) << word;
    }
}

// What the start tells: every value written otherwise than it was read, as it is written, in the file's
// order; the values the reader itself changed apart, also when the start keeps them. A window placed or
// sized to fit this screen, or another page shown, is told only beside another change.
TEST_F(UserFileTest, ChangedValuesAreNamedAsTheyAreWritten)
{
    // read is the golden file as loaded. Each case copies it, applies an edit the running program
    // could make, and compares the pair together with the resets the load reported.
    const TUser read = loadFrom(goldenLines());
    struct Case {
        const char* what;
        std::function<void(TUser&)> apply;
        QStringList resets;
        TUserValueChanges told;
        bool tell;
    };
    // reset lists each reported value, written as it now stands: page 50 reset and then shown as 1
    // appears as 1. adjusted lists the other changes in file order. tell() is true when reset is
    // not empty, or when adjusted holds more than window place, size and shown page. A skin folder
    // and a place together therefore tell, while a place and a size alone do not.
    const Case cases[] = {
        {"nothing", [](TUser&) {}, {}, {}, false},
        {"the skin folder gains its trailing delimiter", [](TUser& u) { u.userSkinFolder += u'/'; }, {}, {}, false},
        {"page 99 read as 50, shown as 1", [](TUser& u) { u.userColumn1.columnLastSelectedPage = 1; },
            {"column1LastSelectedPage = 50"}, {{"column1LastSelectedPage = 1"}, {}}, true},
        {"a reset the start keeps", [](TUser&) {}, {"userHotkey = 12"}, {{"userHotkey = 12"}, {}}, true},
        {"zoom 5 read as 1000, the window wider; the place moved",
            [](TUser& u) {
                u.userZoomWindowHorizontal = 2500;
                u.userFormPositionTop = 0;
            },
            {"userZoomWindowHorizontal = 1000"}, {{"userZoomWindowHorizontal = 2500"}, {"userFormPositionTop = 0"}},
            true},
        {"the window placed on this screen",
            [](TUser& u) {
                u.userFormPositionLeft = 44;
                u.userZoomWindowVertical = 8000;
            },
            {}, {{}, {"userFormPositionLeft = 44", "userZoomWindowVertical = 8000"}}, false},
        {"another page shown", [](TUser& u) { u.userColumn2.columnLastSelectedPage = 3; }, {},
            {{}, {"column2LastSelectedPage = 3"}}, false},
        {"the skin folder replaced, the window placed",
            [](TUser& u) {
                u.userSkinFolder = QStringLiteral("/data/Skins/2012");
                u.userFormPositionLeft = 44;
            },
            {}, {{}, {"userSkinFolder = /data/Skins/2012", "userFormPositionLeft = 44"}}, true},
        {"a value not written as such", [](TUser&) {}, {"userInterfaceLanguage = ENGLISH"},
            {{"userInterfaceLanguage = ENGLISH"}, {}}, true},
    };
    for (const Case& c : cases) {
        TUser written = read;
        c.apply(written);
        const TUserValueChanges changes = changedUserValues(read, written, c.resets);
        EXPECT_EQ(changes.reset, c.told.reset) << c.what;
        EXPECT_EQ(changes.adjusted, c.told.adjusted) << c.what;
        EXPECT_EQ(changes.tell(), c.tell) << c.what;
    }
}

// The program folder holds the data and the shipped skins, and may be copied or moved: a skin folder inside
// it is written relative to it, and read in the folder the file now lies in. Older copies wrote the whole
// path; one that ends in "Skins" and a skin's name takes this folder's skin of that name when there is one.
TEST_F(UserFileTest, ASkinFolderInTheProgramFolderFollowsTheFolder)
{
    // The data folder ends in a delimiter; the cases below also cover it without one.
    const QString data = dir.path() + QStringLiteral("/Corvellum/");
    for (const char* skin : {"Skins/2012", "Skins/Vista"})
        ASSERT_TRUE(QDir().mkpath(data + QLatin1String(skin)));
    const QString file = data + QStringLiteral("User.xml");
    // Reads the stored skin folder text straight from index 5 of the file. The "(unread)" fallback
    // turns a missing or malformed line into a visible mismatch.
    const auto storedText = [&] { return readXmlString(fileLines(file).value(5), QStringLiteral("(unread)")); };

    struct Written {
        QString folder;
        QString text;
        QString readBack;
    };
    const QString former = dir.path() + QStringLiteral("/CorvellumBefore/Skins/2012");
    // A folder inside the data folder is stored relative to it and keeps its trailing delimiter or
    // lack of one. The data folder itself is stored as "./" or ".", and a folder elsewhere is
    // stored whole. The path under another folder is stored whole, but because it ends in
    // Skins/2012 and that skin exists here, it reads back as this folder's Skins/2012.
    for (const Written& c : {Written{data + "Skins/2012/", "Skins/2012/", data + "Skins/2012/"},
             Written{data + "Skins", "Skins", data + "Skins"}, Written{data, "./", data},
             Written{dir.path() + "/Corvellum", ".", dir.path() + "/Corvellum"},
             Written{"/home/me/Looks/Dark/", "/home/me/Looks/Dark/", "/home/me/Looks/Dark/"},
             Written{former, former, data + "Skins/2012"}}) {
        TUser user = defaultUser(data);
        user.userSkinFolder = c.folder;
        ASSERT_EQ(saveUser(user, file, true), RESULT_LOADSAVEOKAY);
        EXPECT_EQ(storedText(), c.text) << c.folder.toStdString();
        EXPECT_EQ(loadUser(file, data).userSkinFolder, c.readBack) << c.folder.toStdString();
    }

    // Moved: the same file in another folder.
    TUser user = defaultUser(data);
    user.userSkinFolder = data + QStringLiteral("Skins/Vista/");
    ASSERT_EQ(saveUser(user, file, true), RESULT_LOADSAVEOKAY);
    const QString moved = dir.path() + QStringLiteral("/Moved/");
    // Renaming moves the file together with the folder, and the relative text then resolves
    // against the new place.
    ASSERT_TRUE(QDir().rename(data, moved));
    EXPECT_EQ(loadUser(moved + QStringLiteral("User.xml"), moved).userSkinFolder,
        moved + QStringLiteral("Skins/Vista/"));

    struct Read {
        const char* text;
        QString folder;
    };
    // Absolute texts ending in Skins plus the name of a skin that exists here (2012, Vista) map
    // into this folder, whatever their delimiters and with "skins" in any case. Skins alone maps
    // to this folder's Skins. A skin missing here, a path without Skins, and an empty text all
    // stay as written.
    const Read older[] = {
        {"/media/stick/Corvellum/Skins/2012/", moved + "Skins/2012/"},
        {"C:\\Corvellum\\Skins\\Vista", moved + "Skins/Vista"},
        {"\\\\server\\share\\Corvellum\\skins\\2012\\", moved + "Skins/2012/"},
        {"/media/stick/Corvellum/Skins", moved + "Skins"},
        {"/media/stick/Corvellum/Skins/Blau/", "/media/stick/Corvellum/Skins/Blau/"}, // no such skin here
        {"C:\\Corvellum\\Skins\\Blau", "C:\\Corvellum\\Skins\\Blau"},
        {"/home/me/Looks/Dark/", "/home/me/Looks/Dark/"},
        {"Skins/Vista/", moved + "Skins/Vista/"},
        {"", ""},
    };
    for (const Read& c : older) {
        writeLines(moved + QStringLiteral("User.xml"),
            withValue(goldenLines(), QStringLiteral("userSkinFolder"), QLatin1String(c.text)));
        QStringList resets;
        const TUser read = loadUser(moved + QStringLiteral("User.xml"), moved, &resets);
        EXPECT_EQ(read.userSkinFolder, c.folder) << c.text;
        // None of these mappings is reported as a reset.
        EXPECT_TRUE(resets.isEmpty()) << c.text;
    }
}

TEST_F(UserFileTest, TextLinesWithoutValueMark)
{
    // The skin folder falls back to an empty text, not to the default folder; the font to its default.
    QStringList lines = withLine(goldenLines(), QStringLiteral("userSkinFolder"),
        QStringLiteral("        <userSkinFolder>            =\"/x\" </userSkinFolder>"));
    // No blank between the closing quote and '<', so the value is never closed.
    lines = withLine(lines, QStringLiteral("userFontMain"),
        QStringLiteral("        <userFontMain>                = \"Arial\"</userFontMain>"));
    const TUser user = loadFrom(lines);
    EXPECT_EQ(user.userSkinFolder, QString());
    EXPECT_EQ(user.userFontMain, QString()); // the mark is there, the value is not closed
    // Without '= "' the line holds no value at all, and the font takes its default.
    const TUser noMark = loadFrom(withLine(goldenLines(), QStringLiteral("userFontMain"),
        QStringLiteral("        <userFontMain> Arial </userFontMain>")));
    EXPECT_EQ(noMark.userFontMain, QStringLiteral("Times New Roman"));
}

TEST_F(UserFileTest, OlderFormatIsReadAndWrittenBackInTheCurrentOne)
{
    // An older layout: one zoom percent stands for both window sizes, and a browser line sits in
    // the file. The record still loads as good.
    const TUser user = loadUser(dataPath(QStringLiteral("UserOlder.xml")), QStringLiteral("/data"));
    EXPECT_EQ(user.userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(user.userZoomWindowHorizontal, 8000);
    EXPECT_EQ(user.userZoomWindowVertical, 8000);
    EXPECT_FALSE(user.userWordWrap);
    EXPECT_EQ(user.userSkinFolder, QStringLiteral("C:\\Corvellum\\Skins\\Blau"));
    EXPECT_EQ(user.userFormPositionLeft, 44);
    EXPECT_EQ(user.userFormPositionTop, 55);
    EXPECT_TRUE(user.userWindowStayOnTop);
    EXPECT_EQ(user.userShowInstance, TRAYSYMBOL);
    EXPECT_FALSE(user.userStartOneInstance); // behind the browser line
    EXPECT_EQ(user.userHotkey, 30);
    EXPECT_EQ(user.userFontMain, QStringLiteral("Verdana"));
    EXPECT_EQ(user.userColumn2, (TColumnPosition{4, 2}));

    ASSERT_EQ(saveUser(user, path(QStringLiteral("User.xml")), true), RESULT_LOADSAVEOKAY);
    const QStringList written = fileLines(path(QStringLiteral("User.xml")));
    // Written back in the current layout: 41 lines, the horizontal zoom at index 8, and no browser
    // line.
    ASSERT_EQ(written.size(), 41);
    EXPECT_TRUE(written[8].contains(QLatin1String("<userZoomWindowHorizontal>  = \"8000\"")));
    EXPECT_FALSE(written.join(QString()).contains(QLatin1String("userInternetBrowser")));
    EXPECT_EQ(loadUser(path(QStringLiteral("User.xml")), QStringLiteral("/data")), user);
}

TEST_F(UserFileTest, OlderZoomPercentIsClamped)
{
    QStringList lines = fileLines(dataPath(QStringLiteral("UserOlder.xml")));
    // A percent of 120 gives 10000, and an unreadable one gives 9000 for the vertical size; both
    // results are fixed here.
    EXPECT_EQ(loadFrom(withValue(lines, QStringLiteral("userZoomWindowPercent"), QStringLiteral("120")))
                  .userZoomWindowHorizontal,
        10000);
    EXPECT_EQ(loadFrom(withValue(lines, QStringLiteral("userZoomWindowPercent"), QStringLiteral("?")))
                  .userZoomWindowVertical,
        9000);
}

TEST_F(UserFileTest, MissingSectionKeepsItsDefaultsAndReadsTheRest)
{
    // Three values are changed. The Fonts start line is then renamed to <Font>, so that section
    // can no longer be found.
    QStringList lines = withValue(goldenLines(), QStringLiteral("userFontSizeTextFields"), QStringLiteral("9"));
    lines = withValue(lines, QStringLiteral("userHotkey"), QStringLiteral("5"));
    lines = withValue(lines, QStringLiteral("userSelectedColumn"), QStringLiteral("2"));
    lines.replace(lines.indexOf(QStringLiteral("    <Fonts>")), QStringLiteral("    <Font>"));
    const TUser user = loadFrom(lines);
    // A missing section makes the load a parse error. Its fields keep their defaults, so the 9 is
    // lost, while the other sections are still read.
    EXPECT_EQ(user.userInternalLoadSaveState, RESULT_ERRORPARSE);
    EXPECT_EQ(user.userFontMain, QStringLiteral("Times New Roman"));
    EXPECT_EQ(user.userFontSizeTextFields, 0);
    EXPECT_EQ(user.userHotkey, 5);
    EXPECT_EQ(user.userSelectedColumn, 2);

    // Section lines are found in any letter case.
    lines.replace(lines.indexOf(QStringLiteral("    <Font>")), QStringLiteral("    <FONTS>"));
    EXPECT_EQ(loadFrom(lines).userInternalLoadSaveState, RESULT_LOADSAVEOKAY);
}

TEST_F(UserFileTest, FileEndingInsideASectionKeepsWhatWasRead)
{
    QStringList lines = goldenLines().mid(0, 35); // up to column 1's page line
    lines = withValue(lines, QStringLiteral("userSelectedColumn"), QStringLiteral("2"));
    lines = withValue(lines, QStringLiteral("column1LastSelectedCategory"), QStringLiteral("5"));
    lines = withValue(lines, QStringLiteral("column1LastSelectedPage"), QStringLiteral("7"));
    // Closing with the root end line right after column 1 leaves columns 2 and 3 unread.
    lines << QStringLiteral("</CorvellumUser>");
    const TUser user = loadFrom(lines);
    // A parse error, yet every value read before the cut is kept.
    EXPECT_EQ(user.userInternalLoadSaveState, RESULT_ERRORPARSE);
    EXPECT_EQ(user.userSelectedColumn, 2);
    EXPECT_EQ(user.userColumn1, (TColumnPosition{5, 7}));
    EXPECT_EQ(user.userColumn2, (TColumnPosition{1, 1})); // the root end line reads as the fallback
    EXPECT_EQ(user.userColumn3, (TColumnPosition{1, 1}));
}

TEST_F(UserFileTest, DamagedFilesGiveTheirStateAndTheDefaults)
{
    const TUser defaults = defaultUser(QStringLiteral("/data"));
    // The changed hotkey shows that nothing of a damaged file is kept, since the whole record must
    // equal the defaults.
    QStringList noRootEnd = withValue(goldenLines(), QStringLiteral("userHotkey"), QStringLiteral("5"));
    // Dropping the last line removes the root end line.
    noRootEnd.removeLast();
    struct {
        QStringList lines;
        TInternalLoadSaveState state;
    } cases[] = {
        {noRootEnd, RESULT_ERRORINDEX},
        {goldenLines().mid(0, 2), RESULT_ERROREMPTY},
    };
    for (const auto& c : cases) {
        TUser user = loadFrom(c.lines);
        EXPECT_EQ(user.userInternalLoadSaveState, c.state);
        // The state is checked on its own, then set to okay so the equality covers only the
        // settings.
        user.userInternalLoadSaveState = RESULT_LOADSAVEOKAY;
        EXPECT_EQ(user, defaults);
    }
}

TEST_F(UserFileTest, FailedSaveReportsLockedAndKeepsTheOldFile)
{
    ASSERT_EQ(saveUser(defaultUser(QStringLiteral("/data")), path(QStringLiteral("User.xml")), true),
        RESULT_LOADSAVEOKAY);
    const QByteArray before = fileBytes(path(QStringLiteral("User.xml")));
    // Writing and creating fail for every file name, so the save can succeed neither in place nor
    // through a new file.
    platform::injectFileFault(platform::FileOp::Write, QStringLiteral("*"));
    platform::injectFileFault(platform::FileOp::Create, QStringLiteral("*"));
    EXPECT_EQ(saveUser(everyFieldChanged(), path(QStringLiteral("User.xml")), true), RESULT_ERRORLOCKED);
    platform::clearFileFaults();
    // With the faults cleared, the old bytes are unchanged and no leftover file exists.
    EXPECT_EQ(fileBytes(path(QStringLiteral("User.xml"))), before);
    EXPECT_EQ(entries(), QStringList{QStringLiteral("User.xml")});
}

} // namespace
