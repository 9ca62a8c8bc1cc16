#include "shared/LoadSaveUser.h"

#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

#include <array>
#include <functional>

namespace {

constexpr int VALUE_INDENT = 8;
constexpr int LOAD_WAIT_MS = 1000;
constexpr int SAVE_RETRY_WAIT_MS = 10000;

constexpr std::array SHOW_INSTANCE_WORDS{
    std::pair{TASKBAR, "TASKBAR"}, std::pair{TRAYSYMBOL, "TRAYSYMBOL"}};
constexpr std::array CLICKED_ON_SYMBOL_WORDS{std::pair{SYMBOLEXIT, "EXIT"},
    std::pair{SYMBOLMINIMIZE, "MINIMIZE"}, std::pair{SYMBOLMENU, "MENU"}};
constexpr std::array SEARCH_POSITION_WORDS{
    std::pair{TOPRIGHT, "TOPRIGHT"}, std::pair{TOPLEFT, "TOPLEFT"}};

// Line k of a section is the k-th line after its section line.
using TSectionLine = std::function<const QString&(int k)>;

// Finds the section line (whole line, any letter case) and reads the section. A missing section line or
// a file that ends inside the section marks the load as damaged; what was read before stays.
void readSection(const QStringList& lines, const QString& sectionLine, TUser& user,
    const std::function<void(const TSectionLine&)>& read)
{
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].compare(sectionLine, Qt::CaseInsensitive) == 0) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        user.userInternalLoadSaveState = RESULT_ERRORPARSE;
        return;
    }
    try {
        read([&lines, start](int k) -> const QString& { return lineAt(lines, start + k); });
    } catch (const TLineMissing&) {
        user.userInternalLoadSaveState = RESULT_ERRORPARSE;
    }
}

bool hasTagName(const QString& line, const char* tagName)
{
    return readXmlTagName(line).compare(QLatin1String(tagName), Qt::CaseInsensitive) == 0;
}

uint8_t readByte(const QString& line, int32_t fallback, int32_t lowest, int32_t highest)
{
    return uint8_t(readXmlInteger(line, fallback, lowest, highest));
}

void readLayout(const TSectionLine& line, TUser& user)
{
    int offset = 0;
    if (hasTagName(line(1), "userZoomWindowPercent")) {
        // Older files kept one zoom percentage for both directions in the first line.
        const int32_t percent = readXmlInteger(line(1), 90, 50, 100);
        user.userZoomWindowHorizontal = percent * 100;
        user.userZoomWindowVertical = percent * 100;
        offset = 1;
    } else {
        try {
            user.userZoomWindowHorizontal = readXmlInteger(line(5), 9000, 1000, 100000);
            user.userZoomWindowVertical = readXmlInteger(line(6), 9000, 1000, 100000);
        } catch (const TLineMissing&) {
            // Files written before the zoom lines existed end the section early; that is no damage.
        }
    }
    user.userWordWrap = readXmlBoolean(line(1 + offset), true);
    user.userSkinFolder = readXmlString(line(2 + offset), QString());
    user.userFormPositionLeft = readXmlInteger(line(3 + offset), 20, -2000, 10000);
    user.userFormPositionTop = readXmlInteger(line(4 + offset), 20, -2000, 10000);
}

void readConfiguration(const TSectionLine& line, TUser& user)
{
    user.userWindowStayOnTop = readXmlBoolean(line(1), false);
    user.userShowInstance =
        enumFromWord(readXmlString(line(2), QStringLiteral("TASKBAR")), SHOW_INSTANCE_WORDS, TASKBAR);
    // Older files had a browser line before the single-instance line.
    const int startOneInstanceLine = hasTagName(line(3), "userInternetBrowser") ? 4 : 3;
    user.userStartOneInstance = readXmlBoolean(line(startOneInstanceLine), true);
}

void readUsability(const TSectionLine& line, TUser& user)
{
    user.userClosingWithESC = readXmlBoolean(line(1), false);
    user.userClickedOnSymbol = enumFromWord(
        readXmlString(line(2), QStringLiteral("MENU")), CLICKED_ON_SYMBOL_WORDS, SYMBOLMINIMIZE);
    user.userHotkey = readByte(line(3), 12, 0, 69);
    user.userSearchWindowPosition = enumFromWord(
        readXmlString(line(4), QStringLiteral("TOPRIGHT")), SEARCH_POSITION_WORDS, TOPRIGHT);
    user.userCategoriesAutoHide = readXmlBoolean(line(5), false);
    user.userMenuBarVisible = readXmlBoolean(line(6), true);
    // An optional last line; a file without it is complete.
    try {
        if (hasTagName(line(7), "userInterfaceLanguage")
            && readXmlString(line(7), QStringLiteral("ENGLISH")) == QLatin1String("DEUTSCH"))
            user.userInterfaceLanguage = QStringLiteral("DEUTSCH");
    } catch (const TLineMissing&) {
    }
}

void readFonts(const TSectionLine& line, TUser& user)
{
    user.userFontMain = readXmlString(line(1), QStringLiteral("Times New Roman"));
    user.userFontSizeTextFields = readByte(line(2), 0, 0, 26);
    user.userFontSizeDecriptions = readByte(line(3), 0, 0, 26);
    user.userFontSizeCategoryButtons = readByte(line(4), 0, 0, 26);
    user.userFontSizePageTabs = readByte(line(5), 0, 0, 26);
}

void readColumns(const TSectionLine& line, TUser& user)
{
    user.userSelectedColumn = readByte(line(1), 1, 1, 3);
    int k = 2;
    for (TColumnPosition* column : {&user.userColumn1, &user.userColumn2, &user.userColumn3}) {
        column->columnLastSelectedCategory = readByte(line(k++), 1, 1, 20);
        column->columnLastSelectedPage = readByte(line(k++), 1, 1, 50);
    }
}

QStringList userFileLines(const TUser& user)
{
    auto value = [](const QString& tag, int pad, const QString& text) {
        return xmlValueLine(VALUE_INDENT, tag, pad, text);
    };
    auto number = [](const QString& tag, int pad, int32_t n) {
        return xmlValueLine(VALUE_INDENT, tag, pad, QString::number(n));
    };
    auto flag = [](const QString& tag, int pad, bool b) { return xmlValueLine(VALUE_INDENT, tag, pad, xmlBoolText(b)); };

    QStringList lines = xmlFileHead(QStringLiteral("User-Format"), QStringLiteral("CorvellumUser"));
    lines << QStringLiteral("    <Layout>")
          << flag("userWordWrap", 14, user.userWordWrap)
          << value("userSkinFolder", 12, user.userSkinFolder)
          << number("userFormPositionLeft", 6, user.userFormPositionLeft)
          << number("userFormPositionTop", 7, user.userFormPositionTop)
          << number("userZoomWindowHorizontal", 2, user.userZoomWindowHorizontal)
          << number("userZoomWindowVertical", 4, user.userZoomWindowVertical)
          << QStringLiteral("    </Layout>")
          << QStringLiteral("    <Configuration>")
          << flag("userWindowStayOnTop", 2, user.userWindowStayOnTop)
          << value("userShowInstance", 5, wordFromEnum(user.userShowInstance, SHOW_INSTANCE_WORDS, "TASKBAR"))
          << flag("userStartOneInstance", 1, user.userStartOneInstance)
          << QStringLiteral("    </Configuration>")
          << QStringLiteral("    <Usability>")
          << flag("userClosingWithESC", 7, user.userClosingWithESC)
          << value("userClickedOnSymbol", 6,
                 wordFromEnum(user.userClickedOnSymbol, CLICKED_ON_SYMBOL_WORDS, "MENU"))
          << number("userHotkey", 15, user.userHotkey)
          << value("userSearchWindowPosition", 1,
                 wordFromEnum(user.userSearchWindowPosition, SEARCH_POSITION_WORDS, "TOPRIGHT"))
          << flag("userCategoriesAutoHide", 3, user.userCategoriesAutoHide)
          << flag("userMenuBarVisible", 7, user.userMenuBarVisible);
    if (user.userInterfaceLanguage == QLatin1String("DEUTSCH"))
        lines << value("userInterfaceLanguage", 4, user.userInterfaceLanguage);
    lines << QStringLiteral("    </Usability>")
          << QStringLiteral("    <Fonts>")
          << value("userFontMain", 16, user.userFontMain)
          << number("userFontSizeTextFields", 6, user.userFontSizeTextFields)
          << number("userFontSizeDecriptions", 5, user.userFontSizeDecriptions)
          << number("userFontSizeCategoryButtons", 1, user.userFontSizeCategoryButtons)
          << number("userFontSizePageTabs", 8, user.userFontSizePageTabs)
          << QStringLiteral("    </Fonts>")
          << QStringLiteral("    <Columns>")
          << number("userSelectedColumn", 10, user.userSelectedColumn);
    int n = 1;
    for (const TColumnPosition* column : {&user.userColumn1, &user.userColumn2, &user.userColumn3}) {
        lines << number(QStringLiteral("column%1LastSelectedCategory").arg(n), 1, column->columnLastSelectedCategory)
              << number(QStringLiteral("column%1LastSelectedPage").arg(n), 5, column->columnLastSelectedPage);
        ++n;
    }
    lines << QStringLiteral("    </Columns>") << QStringLiteral("</CorvellumUser>");
    return lines;
}

}

TUser defaultUser(const QString& dataFolder)
{
    TUser user;
    user.userSkinFolder = withTrailingDelimiter(dataFolder) + QStringLiteral("Skins");
    return user;
}

TUser loadUser(const QString& fileName, const QString& dataFolder)
{
    TUser user = defaultUser(dataFolder);
    const TXmlLoadResult loaded = loadXmlLines(fileName, QStringLiteral("CorvellumUser"), LOAD_WAIT_MS);
    user.userInternalLoadSaveState = loaded.xmlLoadState;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return user;
    const QStringList& lines = loaded.xmlLines;
    readSection(lines, QStringLiteral("    <Layout>"), user, [&](const TSectionLine& l) { readLayout(l, user); });
    readSection(lines, QStringLiteral("    <Configuration>"), user,
        [&](const TSectionLine& l) { readConfiguration(l, user); });
    readSection(lines, QStringLiteral("    <Usability>"), user, [&](const TSectionLine& l) { readUsability(l, user); });
    readSection(lines, QStringLiteral("    <Fonts>"), user, [&](const TSectionLine& l) { readFonts(l, user); });
    readSection(lines, QStringLiteral("    <Columns>"), user, [&](const TSectionLine& l) { readColumns(l, user); });
    return user;
}

TInternalLoadSaveState saveUser(const TUser& user, const QString& fileName, bool noWait)
{
    return writeXmlLinesOverwrite(fileName, userFileLines(user), SAVE_RETRY_WAIT_MS, noWait)
        ? RESULT_LOADSAVEOKAY
        : RESULT_ERRORLOCKED;
}
