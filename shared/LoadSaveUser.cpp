#include "shared/LoadSaveUser.h"

#include "shared/DataFolderPaths.h"
#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace {

constexpr int VALUE_INDENT = 8;
constexpr int LOAD_WAIT_MS = 1000;
constexpr int SAVE_RETRY_WAIT_MS = 10000;

constexpr std::array SHOW_INSTANCE_WORDS{std::pair{TASKBAR, "TASKBAR"}, std::pair{TRAYSYMBOL, "TRAYSYMBOL"}};
constexpr std::array CLICKED_ON_SYMBOL_WORDS{std::pair{SYMBOLEXIT, "EXIT"}, std::pair{SYMBOLMINIMIZE, "MINIMIZE"},
    std::pair{SYMBOLMENU, "MENU"}};
constexpr std::array SEARCH_POSITION_WORDS{std::pair{TOPRIGHT, "TOPRIGHT"}, std::pair{TOPLEFT, "TOPLEFT"}};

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

// Reads each value with its fallback and bounds, and notes each value that was not one the writer writes
// (unreadable, outside its range, an unknown word) with what it became, so that the user can be told.
class TValueReader {
public:
    explicit TValueReader(QStringList* resets)
        : resets_(resets)
    {
    }

    int32_t integer(const QString& line, const char* name, int32_t fallback, int32_t lowest, int32_t highest)
    {
        const int32_t value = readXmlInteger(line, fallback, lowest, highest);
        const std::optional<int32_t> written = readXmlIntegerValue(line);
        if (!written || *written != value)
            note(name, QString::number(value));
        return value;
    }
    uint8_t byte(const QString& line, const char* name, int32_t fallback, int32_t lowest, int32_t highest)
    {
        return uint8_t(integer(line, name, fallback, lowest, highest));
    }
    bool boolean(const QString& line, const char* name, bool fallback)
    {
        const bool value = readXmlBoolean(line, fallback);
        if (readXmlBoolean(line, !fallback) != value)
            note(name, xmlBoolText(value));
        return value;
    }
    // An enumeration by its word; any other word gives otherwise.
    template <typename E, typename Table>
    E word(const QString& line, const char* name, const char* fallbackWord, const Table& words, E otherwise)
    {
        const QString text = readXmlString(line, QLatin1String(fallbackWord));
        const E value = enumFromWord(text, words, otherwise);
        if (wordFromEnum(value, words, fallbackWord) != text)
            note(name, wordFromEnum(value, words, fallbackWord));
        return value;
    }
    // A text that must be one of words; any other gives the first.
    QString choice(const QString& line, const char* name, const QStringList& words)
    {
        const QString text = readXmlString(line, words.front());
        if (words.contains(text))
            return text;
        note(name, words.front());
        return words.front();
    }

private:
    void note(const char* name, const QString& now)
    {
        if (resets_)
            resets_->append(QLatin1String(name) + QStringLiteral(" = ") + now);
    }
    QStringList* resets_;
};

// The skin folder of the file's text. A relative text lies in the data folder. An absolute one that ends in
// "Skins" or "Skins" and a skin's name, as older copies wrote it, points into a program folder, perhaps a
// former place of this one: the data folder's own skin of that name is taken when there is one, so that a
// copied or moved program folder keeps its look without the old place.
QString skinFolderFromText(const QString& text, const QString& dataFolder)
{
    if (text.isEmpty() || dataFolder.isEmpty() || !isAbsoluteAnywhere(text))
        return folderFromDataFolderText(text, dataFolder);
    const QString delimiter = endsWithDelimiter(text) ? QStringLiteral("/") : QString();
    const QString data = withTrailingDelimiter(dataFolder);
    const QStringList names = pathNames(text);
    QString own;
    if (!names.isEmpty() && names.last().compare(QLatin1String("Skins"), Qt::CaseInsensitive) == 0)
        own = data + QStringLiteral("Skins");
    else if (names.size() >= 2 && names[names.size() - 2].compare(QLatin1String("Skins"), Qt::CaseInsensitive) == 0)
        own = data + QStringLiteral("Skins/") + names.last();
    return !own.isEmpty() && QFileInfo(own).isDir() ? own + delimiter : text;
}

void readLayout(const TSectionLine& line, TUser& user, TValueReader& read)
{
    int offset = 0;
    if (hasTagName(line(1), "userZoomWindowPercent")) {
        // Older files kept one zoom percentage for both directions in the first line.
        const int32_t percent = read.integer(line(1), "userZoomWindowPercent", 90, 50, 100);
        user.userZoomWindowHorizontal = percent * 100;
        user.userZoomWindowVertical = percent * 100;
        offset = 1;
    } else {
        try {
            user.userZoomWindowHorizontal = read.integer(line(5), "userZoomWindowHorizontal", 9000, 1000, 100000);
            user.userZoomWindowVertical = read.integer(line(6), "userZoomWindowVertical", 9000, 1000, 100000);
        } catch (const TLineMissing&) {
            // Files written before the zoom lines existed end the section early; that is no damage.
        }
    }
    user.userWordWrap = read.boolean(line(1 + offset), "userWordWrap", true);
    user.userSkinFolder = readXmlString(line(2 + offset), QString());
    user.userFormPositionLeft = read.integer(line(3 + offset), "userFormPositionLeft", 20, -2000, 10000);
    user.userFormPositionTop = read.integer(line(4 + offset), "userFormPositionTop", 20, -2000, 10000);
}

void readConfiguration(const TSectionLine& line, TUser& user, TValueReader& read)
{
    user.userWindowStayOnTop = read.boolean(line(1), "userWindowStayOnTop", false);
    user.userShowInstance = read.word(line(2), "userShowInstance", "TASKBAR", SHOW_INSTANCE_WORDS, TASKBAR);
    // Older files had a browser line before the single-instance line.
    const int startOneInstanceLine = hasTagName(line(3), "userInternetBrowser") ? 4 : 3;
    user.userStartOneInstance = read.boolean(line(startOneInstanceLine), "userStartOneInstance", true);
}

void readUsability(const TSectionLine& line, TUser& user, TValueReader& read)
{
    user.userClosingWithESC = read.boolean(line(1), "userClosingWithESC", false);
    user.userClickedOnSymbol
        = read.word(line(2), "userClickedOnSymbol", "MENU", CLICKED_ON_SYMBOL_WORDS, SYMBOLMINIMIZE);
    user.userHotkey = read.byte(line(3), "userHotkey", 12, 0, 69);
    user.userSearchWindowPosition
        = read.word(line(4), "userSearchWindowPosition", "TOPRIGHT", SEARCH_POSITION_WORDS, TOPRIGHT);
    user.userCategoriesAutoHide = read.boolean(line(5), "userCategoriesAutoHide", false);
    user.userMenuBarVisible = read.boolean(line(6), "userMenuBarVisible", true);
    // An optional last line; a file without it is complete.
    try {
        if (hasTagName(line(7), "userInterfaceLanguage"))
            user.userInterfaceLanguage
                = read.choice(line(7), "userInterfaceLanguage", {QStringLiteral("ENGLISH"), QStringLiteral("DEUTSCH")});
    } catch (const TLineMissing&) {
    }
}

void readFonts(const TSectionLine& line, TUser& user, TValueReader& read)
{
    user.userFontMain = readXmlString(line(1), QStringLiteral("Times New Roman"));
    user.userFontSizeTextFields = read.byte(line(2), "userFontSizeTextFields", 0, 0, 26);
    user.userFontSizeDecriptions = read.byte(line(3), "userFontSizeDecriptions", 0, 0, 26);
    user.userFontSizeCategoryButtons = read.byte(line(4), "userFontSizeCategoryButtons", 0, 0, 26);
    user.userFontSizePageTabs = read.byte(line(5), "userFontSizePageTabs", 0, 0, 26);
}

void readColumns(const TSectionLine& line, TUser& user, TValueReader& read)
{
    user.userSelectedColumn = read.byte(line(1), "userSelectedColumn", 1, 1, 3);
    int k = 2;
    int n = 1;
    for (TColumnPosition* column : {&user.userColumn1, &user.userColumn2, &user.userColumn3}) {
        const QByteArray category = QStringLiteral("column%1LastSelectedCategory").arg(n).toLatin1();
        const QByteArray page = QStringLiteral("column%1LastSelectedPage").arg(n++).toLatin1();
        column->columnLastSelectedCategory = read.byte(line(k++), category.constData(), 1, 1, 20);
        column->columnLastSelectedPage = read.byte(line(k++), page.constData(), 1, 1, 50);
    }
}

// dataFolder: the folder the file lies in; empty writes the skin folder as it is.
QStringList userFileLines(const TUser& user, const QString& dataFolder)
{
    auto value
        = [](const QString& tag, int pad, const QString& text) { return xmlValueLine(VALUE_INDENT, tag, pad, text); };
    auto number = [](const QString& tag, int pad, int32_t n) {
        return xmlValueLine(VALUE_INDENT, tag, pad, QString::number(n));
    };
    auto flag
        = [](const QString& tag, int pad, bool b) { return xmlValueLine(VALUE_INDENT, tag, pad, xmlBoolText(b)); };

    QStringList lines = xmlFileHead(QStringLiteral("User-Format"), QStringLiteral("CorvellumUser"));
    lines << QStringLiteral("    <Layout>") << flag("userWordWrap", 14, user.userWordWrap)
          << value("userSkinFolder", 12, folderTextInDataFolder(user.userSkinFolder, dataFolder))
          << number("userFormPositionLeft", 6, user.userFormPositionLeft)
          << number("userFormPositionTop", 7, user.userFormPositionTop)
          << number("userZoomWindowHorizontal", 2, user.userZoomWindowHorizontal)
          << number("userZoomWindowVertical", 4, user.userZoomWindowVertical) << QStringLiteral("    </Layout>")
          << QStringLiteral("    <Configuration>") << flag("userWindowStayOnTop", 2, user.userWindowStayOnTop)
          << value("userShowInstance", 5, wordFromEnum(user.userShowInstance, SHOW_INSTANCE_WORDS, "TASKBAR"))
          << flag("userStartOneInstance", 1, user.userStartOneInstance) << QStringLiteral("    </Configuration>")
          << QStringLiteral("    <Usability>") << flag("userClosingWithESC", 7, user.userClosingWithESC)
          << value("userClickedOnSymbol", 6, wordFromEnum(user.userClickedOnSymbol, CLICKED_ON_SYMBOL_WORDS, "MENU"))
          << number("userHotkey", 15, user.userHotkey)
          << value("userSearchWindowPosition", 1,
                 wordFromEnum(user.userSearchWindowPosition, SEARCH_POSITION_WORDS, "TOPRIGHT"))
          << flag("userCategoriesAutoHide", 3, user.userCategoriesAutoHide)
          << flag("userMenuBarVisible", 7, user.userMenuBarVisible);
    if (user.userInterfaceLanguage == QLatin1String("DEUTSCH"))
        lines << value("userInterfaceLanguage", 4, user.userInterfaceLanguage);
    lines << QStringLiteral("    </Usability>") << QStringLiteral("    <Fonts>")
          << value("userFontMain", 16, user.userFontMain)
          << number("userFontSizeTextFields", 6, user.userFontSizeTextFields)
          << number("userFontSizeDecriptions", 5, user.userFontSizeDecriptions)
          << number("userFontSizeCategoryButtons", 1, user.userFontSizeCategoryButtons)
          << number("userFontSizePageTabs", 8, user.userFontSizePageTabs) << QStringLiteral("    </Fonts>")
          << QStringLiteral("    <Columns>") << number("userSelectedColumn", 10, user.userSelectedColumn);
    int n = 1;
    for (const TColumnPosition* column : {&user.userColumn1, &user.userColumn2, &user.userColumn3}) {
        lines << number(QStringLiteral("column%1LastSelectedCategory").arg(n), 1, column->columnLastSelectedCategory)
              << number(QStringLiteral("column%1LastSelectedPage").arg(n), 5, column->columnLastSelectedPage);
        ++n;
    }
    lines << QStringLiteral("    </Columns>") << QStringLiteral("</CorvellumUser>");
    return lines;
}

} // namespace

TUser defaultUser(const QString& dataFolder)
{
    TUser user;
    user.userSkinFolder = withTrailingDelimiter(dataFolder) + QStringLiteral("Skins");
    return user;
}

TUser loadUser(const QString& fileName, const QString& dataFolder, QStringList* resetValues)
{
    TUser user = defaultUser(dataFolder);
    const TXmlLoadResult loaded = loadXmlLines(fileName, QStringLiteral("CorvellumUser"), LOAD_WAIT_MS);
    user.userInternalLoadSaveState = loaded.xmlLoadState;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return user;
    const QStringList& lines = loaded.xmlLines;
    TValueReader read(resetValues);
    for (const auto& [sectionLine, reader] : {std::pair{"    <Layout>", &readLayout},
             std::pair{"    <Configuration>", &readConfiguration}, std::pair{"    <Usability>", &readUsability},
             std::pair{"    <Fonts>", &readFonts}, std::pair{"    <Columns>", &readColumns}}) {
        readSection(lines, QLatin1String(sectionLine), user,
            [&, reader = reader](const TSectionLine& l) { reader(l, user, read); });
    }
    user.userSkinFolder = skinFolderFromText(user.userSkinFolder, dataFolder);
    return user;
}

namespace {

// The value lines as saveUser writes them: tag name and value text, in the file's order.
QList<std::pair<QString, QString>> writtenValues(const TUser& user)
{
    QList<std::pair<QString, QString>> values;
    for (const QString& line : userFileLines(user, QString()))
        if (line.contains(QLatin1String("= \"")))
            values.append({readXmlTagName(line), readXmlString(line, QString())});
    return values;
}

QString withoutTrailingDelimiter(QString folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    return folder;
}

} // namespace

TUserValueChanges changedUserValues(const TUser& read, const TUser& written, const QStringList& resetValues)
{
    QStringList resetNames;
    for (const QString& reset : resetValues)
        resetNames << reset.section(QStringLiteral(" = "), 0, 0);
    const QList<std::pair<QString, QString>> before = writtenValues(read);
    TUserValueChanges changes;
    for (const auto& [name, value] : writtenValues(written)) {
        QString old;
        for (const auto& [readName, readValue] : before)
            if (readName == name)
                old = readValue;
        // The skin folder is kept with or without its trailing delimiter.
        const bool differs = name == QLatin1String("userSkinFolder")
            ? withoutTrailingDelimiter(old) != withoutTrailingDelimiter(value)
            : old != value;
        const qsizetype reset = resetNames.indexOf(name);
        if (reset >= 0)
            changes.reset << name + QStringLiteral(" = ") + value;
        else if (differs)
            changes.adjusted << name + QStringLiteral(" = ") + value;
        if (reset >= 0)
            resetNames[reset].clear();
    }
    // Values the file does not carry as such (an older format's, a language written only when not English).
    for (qsizetype i = 0; i < resetValues.size(); ++i)
        if (!resetNames[i].isEmpty())
            changes.reset << resetValues[i];
    return changes;
}

bool TUserValueChanges::tell() const
{
    // The user sees where the window stands and which page shows.
    static const QRegularExpression seen(
        QStringLiteral("^(userFormPosition(Left|Top)|userZoomWindow(Horizontal|Vertical)|column\\dLastSelected"
                       "(Category|Page)) = "));
    return !reset.isEmpty() || std::any_of(adjusted.cbegin(), adjusted.cend(), [](const QString& line) {
        return !seen.match(line).hasMatch();
    });
}

TInternalLoadSaveState saveUser(const TUser& user, const QString& fileName, bool noWait)
{
    // User.xml lies in the data folder.
    const QStringList lines = userFileLines(user, QFileInfo(fileName).absolutePath());
    return writeXmlLinesOverwrite(fileName, lines, SAVE_RETRY_WAIT_MS, noWait) ? RESULT_LOADSAVEOKAY
                                                                               : RESULT_ERRORLOCKED;
}
