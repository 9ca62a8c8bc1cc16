#pragma once
// The user settings (User.xml): window, behaviour, fonts and the last place in each column.
#include "shared/LoadSaveState.h"

#include <QString>
#include <QStringList>
#include <cstdint>

enum TShowInstance : uint8_t { TASKBAR = 0, TRAYSYMBOL = 1 };
enum TClickedOnSymbol : uint8_t { SYMBOLEXIT = 0, SYMBOLMINIMIZE = 1, SYMBOLMENU = 2 };
enum TSearchWindowPosition : uint8_t { TOPRIGHT = 0, TOPLEFT = 1 };

struct TColumnPosition {
    uint8_t columnLastSelectedCategory = 1; // 1..20
    uint8_t columnLastSelectedPage = 1;     // 1..50
    friend bool operator==(const TColumnPosition&, const TColumnPosition&) = default;
};

constexpr uint8_t DEFAULT_HOTKEY_CODE = 12; // F11

struct TUser {
    bool userWordWrap = true;
    QString userSkinFolder;
    int32_t userFormPositionLeft = 20;
    int32_t userFormPositionTop = 20;
    int32_t userZoomWindowHorizontal = 9000; // 1/10000 of the screen width, 1000..100000
    int32_t userZoomWindowVertical = 9000;
    bool userWindowStayOnTop = false;
    TShowInstance userShowInstance = TASKBAR;
    bool userStartOneInstance = true;
    bool userClosingWithESC = false;
    TClickedOnSymbol userClickedOnSymbol = SYMBOLMENU;
    uint8_t userHotkey = DEFAULT_HOTKEY_CODE; // 0..69
    TSearchWindowPosition userSearchWindowPosition = TOPRIGHT;
    bool userCategoriesAutoHide = false;
    bool userMenuBarVisible = true;
    // Language of the window's texts: "ENGLISH" or "DEUTSCH". Only a file that chose German carries the
    // line, so that every other file keeps the 41 lines other copies expect.
    QString userInterfaceLanguage = QStringLiteral("ENGLISH");
    QString userFontMain = QStringLiteral("Times New Roman");
    uint8_t userFontSizeTextFields = 0; // size choices 0..26
    uint8_t userFontSizeDecriptions = 0;
    uint8_t userFontSizeCategoryButtons = 0;
    uint8_t userFontSizePageTabs = 0;
    uint8_t userSelectedColumn = 1; // 1..3
    TColumnPosition userColumn1;
    TColumnPosition userColumn2;
    TColumnPosition userColumn3;
    TInternalLoadSaveState userInternalLoadSaveState = RESULT_LOADSAVEOKAY;

    friend bool operator==(const TUser&, const TUser&) = default;
};

// The defaults; the skin folder is "Skins" in the data folder.
TUser defaultUser(const QString& dataFolder);
// Reads User.xml (also its older formats); the load's result stands in userInternalLoadSaveState. A skin
// folder written as an older copy wrote it, absolute and ending in "Skins" and a skin's name, is read as
// the data folder's own skin of that name when it has one.
// resetValues, when given, receives "name = value" for each value the file held that was unreadable, out of
// its range or an unknown word, with the value it was read as.
TUser loadUser(const QString& fileName, const QString& dataFolder, QStringList* resetValues = nullptr);
// What a start changed of the values it read, each "name = value" with the value as saveUser writes it, in
// the file's order.
struct TUserValueChanges {
    QStringList reset;    // values the reader itself changed (loadUser's resetValues): unreadable, out of range
    QStringList adjusted; // values read as they stood and written otherwise
    // Whether the user is told. The window's place and size fitted to this screen and the page shown in a
    // column are seen; they are named only beside another change.
    bool tell() const;
};
TUserValueChanges changedUserValues(const TUser& read, const TUser& written, const QStringList& resetValues);
// Writes the 41 lines of User.xml; RESULT_ERRORLOCKED when the write failed also after the retry. A skin
// folder inside the file's folder (the data folder) is written relative to it, so that the program folder
// can be copied or moved; loadUser reads it back in the data folder.
TInternalLoadSaveState saveUser(const TUser& user, const QString& fileName, bool noWait);
