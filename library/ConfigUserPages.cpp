// The configuration dialog's Controls, Fonts and Layout pages and the User.xml side of the dialog.
#include "library/ConfigSRC.h"

#include "library/ConfigWidgets.h"
#include "library/PictureButton.h"
#include "library/RadioGroup.h"
#include "platform/FileSystem.h"
#include "platform/HotKeys.h"
#include "shared/QWColorButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QStackedWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Builds the Controls, Fonts and Layout pages and moves the User.xml record between file, controls
// and record. loadUserData reads the file and ApplyUserConfigs sets the controls from the record.
// saveUserData reads the controls back into userData and writes it; any control left without a
// selection keeps the record's value. Each control's change signal sets one dialog flag; the
// calendar, reminder and preview size lists built here set the calendar or reminder flag instead
// of the font flag. MakeFonts spreads userData.userFontMain over the dialog and refits the texts.
const QString kUserXml = QStringLiteral("User.xml");
// One "Automatic" entry plus 21 sizes from 6 to 26 gives 22 entries.
constexpr int kSizeEntries = 22; // "Automatic", "6" .. "26"

// Draws each font name in its own face.
class TFontNameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Works on a copy of the option with the entry's family at 10 pt, so each list entry shows a
    // sample of its own face.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem face = option;
        face.font = QFont(index.data().toString(), 10);
        QStyledItemDelegate::paint(painter, face, index);
    }
    // A fixed height of 20 keeps entries in large or small faces at the same row height.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
    }
};

// The entry of a stored size; a value beyond the list selects nothing.
int sizeEntry(uint8_t value)
{
    // 0 is "Automatic", 1 is "6", and so on up to 21, which is "26". A value of 22 or more gives
    // -1, which leaves the list without a selection.
    return value < kSizeEntries ? value : -1;
}

// The stored size of a list; a list without selection keeps the stored value.
uint8_t sizeValue(const QComboBox* list, uint8_t stored)
{
    // The entry number itself is stored: "12" sits at entry 7, so 7 is stored.
    return list->currentIndex() >= 0 ? uint8_t(list->currentIndex()) : stored;
}

bool switchValue(const TRadioGroup* group, bool stored)
{
    // The first item means false and any other item means true. With no item selected, the stored
    // value is kept.
    return group->itemIndex() >= 0 ? group->itemIndex() != 0 : stored;
}

} // namespace

// The entry number is the stored size value, as sizeEntry and sizeValue expect.
QStringList fontSizeEntries()
{
    QStringList entries{QStringLiteral("Automatic")};
    for (int size = 6; size <= 26; ++size)
        entries << QString::number(size);
    return entries;
}

QStringList hotKeyEntries()
{
    // The entries run as follows: 0 "No Hotkey", 1 "ESC", 2..12 F1..F11, 13..15
    // Print/Scroll/Pause, 16..27 CTRL + F1..F12, 28..29 CTRL + Page Up/Down, then 13 entries each
    // for ALT (30..42), SHIFT (43..55) and WIN (56..68). That makes 69 entries in all.
    QStringList entries{QStringLiteral("No Hotkey"), QStringLiteral("ESC")};
    for (int f = 1; f <= 11; ++f)
        entries << QStringLiteral("F%1").arg(f);
    entries << QStringLiteral("Print") << QStringLiteral("Scroll") << QStringLiteral("Pause");
    for (int f = 1; f <= 12; ++f)
        entries << QStringLiteral("CTRL + F%1").arg(f);
    entries << QStringLiteral("CTRL + Page Up") << QStringLiteral("CTRL + Page Down");
    for (const char* modifier : {"ALT", "SHIFT", "WIN"}) {
        entries << QLatin1String(modifier) + QStringLiteral(" + ESC");
        for (int f = 1; f <= 12; ++f)
            entries << QLatin1String(modifier) + QStringLiteral(" + F%1").arg(f);
    }
    return entries;
}

int hotKeyEntryOfCode(int code)
{
    // Codes 0..12 equal their entries. Code 13 has no entry and falls back to entry 0. Codes
    // 14..69 shift down by one, e.g. 14 becomes 13 "Print" and 69 becomes 68 "WIN + F12". Anything
    // above 69 gives -1, so no selection.
    if (code < 13)
        return code;
    if (code == 13)
        return 0;
    return code <= 69 ? code - 1 : -1;
}

int hotKeyCodeOfEntry(int entry)
{
    // The inverse mapping: entries 0..12 stay as they are and entry 13 becomes code 14, so code 13
    // is never produced.
    return entry >= 13 ? entry + 1 : entry;
}

void TConfigForm::buildControlsPage()
{
    // pages[4] is the Controls page in the page order.
    QWidget* group = pages[4];
    configHeading(group, "pnlTrayOrBar", QStringLiteral("Show Corvellum in?"), {10, 4, 204, 23});
    rgpTrayOrBar = configRadioGroup(group, "rgpTrayOrBar", {QStringLiteral("Taskbar"), QStringLiteral("System tray")},
        {8, 30, 300, 72}, QStringLiteral("Where the running Corvellum task is shown"));
    configHeading(group, "pnlOneInstance", QStringLiteral("More than one CV?"), {10, 125, 204, 23});
    rgpOneInstance = configRadioGroup(group, "rgpOneInstance",
        {QStringLiteral("Start only once"), QStringLiteral("Allow more instances")}, {8, 151, 300, 69},
        QStringLiteral("You can choose: Corvellum can be launched multiple times or at\r\nthe same time only one "
                       "instance is allowed"));
    configHeading(group, "pnlSymbolClosing", QStringLiteral("Symbol (top left corner)"), {10, 244, 204, 23});
    rgpSymbolClosing = configRadioGroup(group, "rgpSymbolClosing",
        {QStringLiteral("Exit CV"), QStringLiteral("Minimize CV"), QStringLiteral("Open Menu")}, {8, 270, 184, 80},
        QStringLiteral("You can prevent Corvellum to be closed by mistake if you choose here that the symbol in the "
                       "left upper corner only minimizes CV"));
    configHeading(group, "pnlESCClosing", QStringLiteral("ESC key"), {240, 244, 204, 23});
    rgpESCClosing = configRadioGroup(group, "rgpESCClosing", {QStringLiteral("Exit CV"), QStringLiteral("Minimize CV")},
        {241, 270, 179, 69}, QStringLiteral("Choose here which action ESC activates in Corvellum"));
    configLabel(group, "lblStayOnTop", QStringLiteral("Show window on top?"), {10, 363, 147, 19}, 15, true);
    cbxStayOnTop = new QCheckBox(QStringLiteral("Stay on &top"), group);
    cbxStayOnTop->setObjectName(QStringLiteral("cbxStayOnTop"));
    cbxStayOnTop->setGeometry(10, 388, 165, 25);
    cbxStayOnTop->setToolTip(QStringLiteral("Corvellum always stays in the foreground of the screen"));
    cbxStayOnTop->setToolTipDuration(kConfigHintMs);
    configLabel(group, "lblHotkey", QStringLiteral("Systemwide Hotkey"), {240, 363, 136, 19}, 15, true);
    cmbHotkey = configList(group, "cmbHotkey", hotKeyEntries(), {259, 388, 170, 23},
        QStringLiteral("With this Hotkey you can bring Corvellum from everywhere to foreground"));

    // The design-time states, seen only until the record fills them.
    rgpTrayOrBar->setItemIndex(1);
    rgpOneInstance->setItemIndex(1);
    rgpESCClosing->setItemIndex(1);
    rgpSymbolClosing->setItemIndex(1);

    // Only the taskbar/tray choice marks a restart; the other controls on this page mark the user
    // configuration.
    connectGuarded(rgpTrayOrBar, &TConfigForm::RestartChangedClick);
    connectGuarded(rgpOneInstance, &TConfigForm::UserConfigurationChangedClick);
    connectGuarded(rgpESCClosing, &TConfigForm::UserConfigurationChangedClick);
    connectGuarded(rgpSymbolClosing, &TConfigForm::UserConfigurationChangedClick);
    // QCheckBox::clicked fires only on user action, not on the setChecked call in
    // ApplyUserConfigs, so loading the record does not set the flag.
    connect(cbxStayOnTop, &QCheckBox::clicked, this, [this] { guarded([this] { UserConfigurationChangedClick(); }); });
    connectGuarded(cmbHotkey, &TConfigForm::cmbHotkeyChange);
}

void TConfigForm::buildFontsPage()
{
    // pages[3] is the Fonts page.
    QWidget* group = pages[3];
    configLabel(group, "lblFontSelection", QStringLiteral("Font"), {13, 8, 220, 19}, 15, false,
        QStringLiteral("Select the font for the fields"));
    QStringList families;
    // Families that QFontDatabase marks as private are left out of the list.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    cmbFont = configList(group, "cmbFont", families, {36, 28, 177, 26}, QStringLiteral("Select Font"));
    // The delegate is parented to cmbFont, so it is deleted together with the list.
    cmbFont->setItemDelegate(new TFontNameDelegate(cmbFont));
    QFont listFont = cmbFont->font();
    listFont.setPixelSize(17);
    cmbFont->setFont(listFont);
    configLabel(group, "lblScreenshot", QStringLiteral("Screenshot"), {266, 8, 76, 19}, 15, true);
    const QString sizeHint = QStringLiteral("Adjust the font size used in Corvellum. Use 'Automatic' if\r\nall the "
                                            "fonts are the right size. If not, you can adjust the font size.");
    configLabel(group, "lblFontsize", QStringLiteral("Adjust font size for:"), {13, 80, 137, 19}, 15, false, sizeHint);

    struct Row {
        const char* label;
        const char* list;
        const char* caption;
        const char* hint;
        QComboBox** target;
        void (TConfigForm::*handler)();
    };
    const Row rows[] = {
        {"lblFontSizeFields", "cmbFontSizeFields", "Fields:", "Fontsize of text fields", &cmbFontSizeFields,
            &TConfigForm::UserFontChangedClick},
        {"lblFontSizeDescriptions", "cmbFontSizeDescriptions",
            "Headlines:", "Fontsize of headlines above the fields and on top of the pages", &cmbFontSizeDescriptions,
            &TConfigForm::UserFontChangedClick},
        {"lblFontSizeCategories", "cmbFontSizeCategories",
            "Categories:", "Fontsize of the Category buttons (on the right side of Corvellum)", &cmbFontSizeCategories,
            &TConfigForm::UserFontChangedClick},
        {"lblFontSizePages", "cmbFontSizePages",
            "Pages:", "Fontsize of the pages tabset(below the Corvellum main window)", &cmbFontSizePages,
            &TConfigForm::UserFontChangedClick},
        {"lblFontSizeCalendar", "cmbFontSizeCalendar", "Calendar:", "Fontsize of the calendar", &cmbFontSizeCalendar,
            &TConfigForm::CalendarChangedClick},
        {"lblFontSizeReminder", "cmbFontSizeReminder", "Reminder:", "Fontsize of the reminder", &cmbFontSizeReminder,
            &TConfigForm::ReminderChangedClick},
        {"lblFontSizePreview", "cmbFontSizePreview", "Preview:", "Fontsize of the preview field", &cmbFontSizePreview,
            &TConfigForm::ReminderChangedClick},
    };
    // The seven rows lie 42 px apart, each list 3 px above its label. For example, row 6 has its
    // label at y 363 and its list at y 360.
    for (int r = 0; r < 7; ++r) {
        const Row& row = rows[r];
        configLabel(group, row.label, QLatin1String(row.caption), {40, 111 + 42 * r, 89, 17}, 15, false,
            QLatin1String(row.hint));
        *row.target
            = configList(group, row.list, fontSizeEntries(), {128, 108 + 42 * r, 105, 23}, QLatin1String(row.hint));
        // The first four rows set the font flag, the calendar row sets the calendar flag, and the
        // reminder and preview rows set the reminder flag.
        connectGuarded(*row.target, row.handler);
    }
    connectGuarded(cmbFont, &TConfigForm::cmbFontChange);
}

void TConfigForm::buildLayoutPage()
{
    // pages[5] is the Layout page.
    QWidget* group = pages[5];
    struct Switch {
        const char* heading;
        const char* headingText;
        const char* name;
        QStringList items;
        const char* hint;
        TRadioGroup** target;
    };
    const Switch switches[] = {
        {"pnlSearchWindowPosition", "Search window position", "rgpSearchWindowPosition",
            {QStringLiteral("upper left"), QStringLiteral("upper right")},
            "Here you can adjust where the little search field appears.", &rgpSearchWindowPosition},
        {"pnlCategoryAutoHide", "Category buttons", "rpgCategoryAutoHide",
            {QStringLiteral("Always visible"), QStringLiteral("Hide if empty")},
            "Make empty Category buttons invisible", &rpgCategoryAutoHide},
        {"pnlWordWrap", "Word wrap", "rpgWordWrap", {QStringLiteral("No"), QStringLiteral("Yes")},
            "Wrap text at the border of a textfield.", &rpgWordWrap},
        {"pnlMenueBarVisible", "Menu Bar Visible", "rpgMenueBarVisible", {QStringLiteral("No"), QStringLiteral("Yes")},
            "Here you can show or hide the menu title bar", &rpgMenueBarVisible},
    };
    const int tops[] = {4, 110, 215, 326};
    for (int i = 0; i < 4; ++i) {
        const Switch& s = switches[i];
        // Only the last switch (the menu bar) uses different heading and group widths.
        configHeading(group, s.heading, QLatin1String(s.headingText), {10, tops[i], i == 3 ? 179 : 204, 23});
        *s.target = configRadioGroup(group, s.name, s.items, {8, tops[i] + 26, i == 3 ? 182 : 174, 62},
            QLatin1String(s.hint));
        (*s.target)->setItemIndex(1);
        connectGuarded(*s.target, &TConfigForm::UserLayoutChangedClick);
    }
}

void TConfigForm::loadUserData()
{
    const QString fileName = DatabasePath + kUserXml;
    userData = loadUser(fileName, DatabasePath);
    // The folder is kept before ApplyUserConfigs adds a trailing '/', so saveUserData can write it
    // back unchanged.
    storedSkinFolder_ = userData.userSkinFolder;
    displayLoadMessage(userData.userInternalLoadSaveState, fileName);
    // Whatever could be read, on top of the defaults: OK must never write the controls' design states.
    ApplyUserConfigs();
}

// Runs after each load and sets every control on these pages from userData, plus the skin preview
// and the font face.
void TConfigForm::ApplyUserConfigs()
{
    rpgWordWrap->setItemIndex(userData.userWordWrap ? 1 : 0);
    cbxStayOnTop->setChecked(userData.userWindowStayOnTop);
    rgpTrayOrBar->setItemIndex(userData.userShowInstance == TASKBAR ? 0 : 1);
    rgpOneInstance->setItemIndex(userData.userStartOneInstance ? 0 : 1);
    rgpESCClosing->setItemIndex(userData.userClosingWithESC ? 0 : 1);
    // Any value other than SYMBOLEXIT or SYMBOLMINIMIZE selects "Open Menu".
    rgpSymbolClosing->setItemIndex(userData.userClickedOnSymbol == SYMBOLEXIT ? 0
            : userData.userClickedOnSymbol == SYMBOLMINIMIZE                  ? 1
                                                                              : 2);
    // A code outside the table gives -1 and leaves the list without a selection.
    cmbHotkey->setCurrentIndex(hotKeyEntryOfCode(userData.userHotkey));
    rgpSearchWindowPosition->setItemIndex(userData.userSearchWindowPosition == TOPLEFT ? 0 : 1);
    rpgCategoryAutoHide->setItemIndex(userData.userCategoriesAutoHide ? 1 : 0);
    rpgMenueBarVisible->setItemIndex(userData.userMenuBarVisible ? 1 : 0);
    // The trailing '/' makes the folder equal to the string lbxSkinNamesClick builds, so a click
    // on the current skin is recognised as no change.
    if (!userData.userSkinFolder.endsWith(u'/'))
        userData.userSkinFolder += u'/';
    // A missing folder gets no preview call, so the preview keeps whatever it showed before.
    if (platform::folderExists(userData.userSkinFolder))
        MakeSkin(userData.userSkinFolder);
    MakeFonts();
    cmbFontSizeFields->setCurrentIndex(sizeEntry(userData.userFontSizeTextFields));
    cmbFontSizeDescriptions->setCurrentIndex(sizeEntry(userData.userFontSizeDecriptions));
    cmbFontSizeCategories->setCurrentIndex(sizeEntry(userData.userFontSizeCategoryButtons));
    cmbFontSizePages->setCurrentIndex(sizeEntry(userData.userFontSizePageTabs));
    // MatchFixedString compares without case. A font that is not installed gives -1, so nothing is
    // selected and saving keeps userFontMain.
    cmbFont->setCurrentIndex(cmbFont->findText(userData.userFontMain, Qt::MatchFixedString));
}

void TConfigForm::saveUserData()
{
    userData.userWindowStayOnTop = cbxStayOnTop->isChecked();
    if (rgpTrayOrBar->itemIndex() >= 0)
        userData.userShowInstance = rgpTrayOrBar->itemIndex() == 0 ? TASKBAR : TRAYSYMBOL;
    // The negation is needed because for these groups the first item means true: "Start only once"
    // at index 0 gives false, which is stored as true. Passing the negated stored value keeps it
    // when nothing is selected.
    userData.userStartOneInstance = !switchValue(rgpOneInstance, !userData.userStartOneInstance);
    userData.userClosingWithESC = !switchValue(rgpESCClosing, !userData.userClosingWithESC);
    if (const int symbol = rgpSymbolClosing->itemIndex(); symbol >= 0)
        userData.userClickedOnSymbol = symbol == 0 ? SYMBOLEXIT : symbol == 1 ? SYMBOLMINIMIZE : SYMBOLMENU;
    // The entry number is turned back into a code, e.g. entry 13 "Print" is stored as 14.
    if (cmbHotkey->currentIndex() >= 0)
        userData.userHotkey = uint8_t(hotKeyCodeOfEntry(cmbHotkey->currentIndex()));
    if (rgpSearchWindowPosition->itemIndex() >= 0)
        userData.userSearchWindowPosition = rgpSearchWindowPosition->itemIndex() == 0 ? TOPLEFT : TOPRIGHT;
    userData.userCategoriesAutoHide = switchValue(rpgCategoryAutoHide, userData.userCategoriesAutoHide);
    userData.userWordWrap = switchValue(rpgWordWrap, userData.userWordWrap);
    userData.userMenuBarVisible = switchValue(rpgMenueBarVisible, userData.userMenuBarVisible);
    userData.userFontSizeTextFields = sizeValue(cmbFontSizeFields, userData.userFontSizeTextFields);
    userData.userFontSizeDecriptions = sizeValue(cmbFontSizeDescriptions, userData.userFontSizeDecriptions);
    userData.userFontSizeCategoryButtons = sizeValue(cmbFontSizeCategories, userData.userFontSizeCategoryButtons);
    userData.userFontSizePageTabs = sizeValue(cmbFontSizePages, userData.userFontSizePageTabs);

    // A folder that only gained its trailing '/' here is written as it was read.
    if (userData.userSkinFolder == storedSkinFolder_ + u'/')
        userData.userSkinFolder = storedSkinFolder_;

    const QString fileName = DatabasePath + kUserXml;
    // Only a failure is recorded in userInternalLoadSaveState; after a successful write, the state
    // from the load stays as it was.
    const TInternalLoadSaveState result = writeFile(fileName, [&] { return saveUser(userData, fileName, false); });
    if (result != RESULT_LOADSAVEOKAY)
        userData.userInternalLoadSaveState = result;
}

void TConfigForm::cmbHotkeyChange()
{
    // Takes effect at once on the main window, before the dialog closes.
    platform::unregisterHotKey(MainHandle, 1);
    if (cmbHotkey->currentIndex() > 0)
        platform::registerHotKey(MainHandle, 1, platform::hotKeyOfCode(hotKeyCodeOfEntry(cmbHotkey->currentIndex())));
    UserConfigurationChangedClick();
}

void TConfigForm::cmbFontChange()
{
    cmbFont->resize(177, cmbFont->height());
    // The chosen name is stored first, because MakeFonts reads it from userData.
    userData.userFontMain = cmbFont->currentText();
    MakeFonts();
    UserFontChangedClick();
}

// Changes only the family of each control; point sizes and other font settings stay as they were.
void TConfigForm::MakeFonts()
{
    const auto rename = [this](QWidget* widget) {
        QFont font = widget->font();
        font.setFamily(userData.userFontMain);
        widget->setFont(font);
    };
    const auto directChildren
        = [](QWidget* parent) { return parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly); };
    for (int k = 0; k < PAGE_COUNT; ++k) {
        // On the Backup and Fonts pages the lists keep their own font.
        const bool onlyButtonsAndLabels = k == 2 || k == 3;
        // Only the direct children of each page are visited.
        for (QWidget* control : directChildren(pages[k])) {
            if (!onlyButtonsAndLabels || qobject_cast<QLabel*>(control) || qobject_cast<TQWColorButton*>(control)
                || qobject_cast<TPictureButton*>(control))
                rename(control);
        }
    }
    // The notebook is skipped because its pages were handled above.
    for (QWidget* control : directChildren(this))
        if (control != static_cast<QWidget*>(ntbConfigNotebook))
            rename(control);
    // A new family changes text widths, so the labels and shortened folders are refitted.
    fitTexts();
}

void TConfigForm::fitTexts()
{
    fitLabelsToTexts(this);
    // The five folder labels are shortened to fit; the other labels are grown to show their text
    // in full.
    for (QLabel* folder :
        {lblInstallDirectory, lblDatabaseDirectory, lblSkinFolderPath, lblBackupPath, lblLastBackupPath})
        fitShortenedText(folder);
}
