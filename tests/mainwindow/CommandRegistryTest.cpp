// The command registry and the key handler on their own, then on the real window: every command has a
// handler, every key of the key table names a command and runs it.
#include "MainWindowFixture.h"
#include "appointments/AppointmentGridPanel.h"
#include "appointments/AppointmentsController.h"
#include "appointments/CalendarPanel.h"
#include "categories/SearchController.h"
#include "platform/MonthCalendar.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/KeyHandler.h"
#include "mainwindow/KeyTable.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "shell/CategoryBar.h"

#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QClipboard>
#include <QDialog>
#include <QKeySequence>
#include <map>
#include <set>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

namespace {

TEST(CommandRegistry, RowsBecomeActionsWithOneHandlerEach)
{
    TCommandRegistry commands;
    commands.add({{"mnuBackupClick", "&Backup", "F9", "Backup of all data", true},
        {"tbnSaveClick", "&Save", "", "", false}, {"tbnStayOnTopClick", "Stay on top", "", "", true, false, true}});

    QAction* backup = commands["mnuBackupClick"];
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(backup->objectName(), "mnuBackupClick");
    EXPECT_EQ(backup->text(), "&Backup\tF9");
    EXPECT_EQ(backup->iconText(), "Backup");
    EXPECT_EQ(backup->toolTip(), "Backup of all data");
    EXPECT_FALSE(commands["tbnSaveClick"]->isEnabled());
    EXPECT_FALSE(commands["tbnStayOnTopClick"]->isVisible());
    EXPECT_TRUE(commands["tbnStayOnTopClick"]->isCheckable());
    EXPECT_EQ(commands["nothing"], nullptr);
    EXPECT_EQ(commands.names(), QStringList({"mnuBackupClick", "tbnSaveClick", "tbnStayOnTopClick"}));

    EXPECT_EQ(commands.unattached(), commands.names());
    int backups = 0, saves = 0;
    commands.attach("mnuBackupClick", &commands, [&] { ++backups; });
    commands.attach("tbnSaveClick", &commands, [&] { ++saves; });
    EXPECT_EQ(commands.unattached(), QStringList({"tbnStayOnTopClick"}));

    EXPECT_TRUE(commands.trigger("mnuBackupClick"));
    EXPECT_FALSE(commands.trigger("tbnSaveClick")); // disabled
    EXPECT_FALSE(commands.trigger("nothing"));
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(saves, 0);

    // Programming errors fail loudly instead of leaving a dead item.
    EXPECT_THROW(commands.add({"mnuBackupClick"}), std::logic_error);
    EXPECT_THROW(commands.attach("mnuBackupClick", &commands, [] {}), std::logic_error);
    EXPECT_THROW(commands.attach("nothing", &commands, [] {}), std::logic_error);
    EXPECT_THROW(commands.setEnabled("nothing", true), std::logic_error);
}

// A command whose area comes later shows disabled; the area's own row takes it over in either order.
TEST(CommandRegistry, PendingCommandsStayDisabledUntilTheirAreaAddsThem)
{
    TCommandRegistry commands;
    QMenu menu;
    commands.addPending({"mnuFindClick", "&Find", "F3"});
    commands.add({"mnuBackupClick", "&Backup"});
    commands.addPending({"mnuBackupClick", "Other caption"}); // exists already: left as it is
    commands.fillMenu(&menu, {"mnuFindClick"});
    commands.updateStates();
    EXPECT_FALSE(commands["mnuFindClick"]->isEnabled());
    EXPECT_EQ(commands["mnuBackupClick"]->text(), "&Backup");
    EXPECT_EQ(commands.pending(), QStringList({"mnuFindClick"}));
    EXPECT_EQ(commands.unattached(), QStringList({"mnuBackupClick"}));

    int finds = 0;
    commands.add({"mnuFindClick", "&Search", "F3"});
    commands.attach("mnuFindClick", &commands, [&] { ++finds; });
    commands.updateStates();
    EXPECT_EQ(menu.actions().value(0), commands["mnuFindClick"]); // the same action, now live
    EXPECT_EQ(commands["mnuFindClick"]->text(), "&Search\tF3");
    EXPECT_TRUE(commands.trigger("mnuFindClick"));
    EXPECT_EQ(finds, 1);
    EXPECT_TRUE(commands.pending().isEmpty());
    EXPECT_THROW(commands.add({"mnuFindClick"}), std::logic_error);

    // A window built with a command still pending or without a handler does not start.
    EXPECT_THROW(commands.requireComplete(), std::logic_error); // mnuBackupClick has no handler
    commands.attach("mnuBackupClick", &commands, [] {});
    EXPECT_NO_THROW(commands.requireComplete());
    commands.addPending({"mnuHelpClick"});
    EXPECT_THROW(commands.requireComplete(), std::logic_error);
}

TEST(CommandRegistry, StateRulesAndMenus)
{
    TCommandRegistry commands;
    commands.add({{"StartSearchClick", "&Find", "F3"}, {"mnuBackupClick", "&Backup", "F9"}});
    bool searchable = false;
    commands.addStateRule([&] { commands.setEnabled("StartSearchClick", searchable); });
    commands.updateStates();
    EXPECT_FALSE(commands["StartSearchClick"]->isEnabled());
    searchable = true;
    commands.updateStates();
    EXPECT_TRUE(commands["StartSearchClick"]->isEnabled());

    QMenu menu;
    commands.fillMenu(&menu, {"StartSearchClick", "-", "mnuBackupClick"});
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[0], commands["StartSearchClick"]);
    EXPECT_TRUE(menu.actions()[1]->isSeparator());
    EXPECT_THROW(commands.fillMenu(&menu, {"nothing"}), std::logic_error);
}

// A window with one line edit, its key handler and a small table.
struct KeyHandlerTest : ::testing::Test {
    QWidget window;
    QLineEdit* edit = new QLineEdit(&window);
    TCommandRegistry commands;
    TKeyTable keys;
    TMainWindowState state;
    TKeyHandler handler{&window, keys, commands, state};
    QStringList ran;
    bool pasteEnabled = false;

    void SetUp() override
    {
        new QVBoxLayout(&window);
        window.layout()->addWidget(edit);
        commands.add(
            {{"PasteCategory"}, {"tbnPasteTextOnlyClick"}, {"scrollRight"}, {"mnuBackupClick"}, {"minimizeCorvellum"}});
        for (const QString& name : commands.names())
            commands.attach(name, &commands, [this, name] { ran << name; });
        commands.addStateRule([this] { commands.setEnabled("PasteCategory", pasteEnabled); });
        keys.add({{Qt::CTRL | Qt::Key_V, "PasteCategory", TKeyGroup::NotStarting},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_V, "PasteCategory", TKeyGroup::NotStarting},
            {Qt::CTRL | Qt::SHIFT | Qt::Key_V, "tbnPasteTextOnlyClick", TKeyGroup::NotStarting},
            {QKeyCombination(Qt::Key_Right), "scrollRight", TKeyGroup::NotStartingNoFreeform, false, true},
            {QKeyCombination(Qt::Key_F9), "mnuBackupClick", TKeyGroup::NotStartingNoFreeform},
            {QKeyCombination(Qt::Key_F12), "minimizeCorvellum", TKeyGroup::Always, true}});
        state.setStartingUp(false);
    }
};

TEST_F(KeyHandlerTest, FirstEnabledRowActsAndConsumesTheKey)
{
    sendKey(edit, Qt::CTRL | Qt::Key_V);
    EXPECT_TRUE(ran.isEmpty()); // disabled: the control pastes text itself

    sendKey(edit, Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    EXPECT_EQ(ran, QStringList({"tbnPasteTextOnlyClick"}));

    pasteEnabled = true;
    ran.clear();
    sendKey(edit, Qt::CTRL | Qt::Key_V);
    sendKey(edit, Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    EXPECT_EQ(ran, QStringList({"PasteCategory", "PasteCategory"}));
}

TEST_F(KeyHandlerTest, GroupsModifiersAndPassingOn)
{
    edit->setText("ab");
    edit->setCursorPosition(0);
    sendKey(edit, QKeyCombination(Qt::Key_Right));
    EXPECT_EQ(ran, QStringList({"scrollRight"})); // once, although the key travels on to the parents
    EXPECT_EQ(edit->cursorPosition(), 1);         // the control saw it too

    ran.clear();
    sendKey(edit, Qt::SHIFT | Qt::Key_F9); // F9 wants no modifiers
    sendKey(edit, Qt::ALT | Qt::SHIFT | Qt::Key_F12);
    EXPECT_EQ(ran, QStringList({"minimizeCorvellum"}));

    ran.clear();
    state.setFreeformModeOn(true);
    sendKey(edit, QKeyCombination(Qt::Key_F9));
    state.setFreeformModeOn(false);
    state.setStartingUp(true);
    sendKey(edit, QKeyCombination(Qt::Key_F9));
    sendKey(edit, Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    sendKey(edit, QKeyCombination(Qt::Key_F12));
    EXPECT_EQ(ran, QStringList({"minimizeCorvellum"}));

    // Keys of other windows (dialogs, message boxes) are theirs.
    ran.clear();
    state.setStartingUp(false);
    QLineEdit other;
    sendKey(&other, QKeyCombination(Qt::Key_F9));
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(KeyHandlerTest, FinalRowsSwallowTheirKeyAndTheStepBeforeRunsOnlyWithTheCommand)
{
    TKeyBinding paste{Qt::ALT | Qt::Key_P, "PasteCategory", TKeyGroup::NotStarting};
    paste.final = true;
    paste.optional = Qt::ShiftModifier;
    paste.before = [this] { ran << "leaveSpecialModes"; };
    keys.add({paste});
    edit->setFocus();
    sendKey(edit, Qt::ALT | Qt::SHIFT | Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_TRUE(ran.isEmpty());
    EXPECT_EQ(edit->text(), ""); // disabled, yet the letter is not typed

    pasteEnabled = true;
    sendKey(edit, Qt::ALT | Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_EQ(ran, QStringList({"leaveSpecialModes", "PasteCategory"}));
    sendKey(edit, Qt::ALT | Qt::CTRL | Qt::Key_P, Qt::NoModifier, "p"); // Ctrl is not among the optional ones
    EXPECT_EQ(ran.size(), 2);
}

struct WindowCommands : MainWindowTest { };

// The appointment panel shown with the focus on its first row, as Enter and Del in it need.
void focusFirstAppointment(TForm1& form)
{
    TAppointmentGrid& grid = *form.appointmentsArea()->grid;
    if (!grid.reminderVisible())
        form.commands()->trigger("tbnReminderOnClick");
    grid.stgReminder->setRow(1);
    grid.stgReminder->setFocus();
}

TEST_F(WindowCommands, EveryCommandOfTheWindowHasAHandlerAndEveryKeyNamesOne)
{
    std::unique_ptr<TForm1> form = create();
    EXPECT_TRUE(form->commands()->unattached().isEmpty()) << form->commands()->unattached().join(u' ').toStdString();
    // Every area is built: a command still pending would be a menu item or key that never acts.
    EXPECT_TRUE(form->commands()->pending().isEmpty()) << form->commands()->pending().join(u' ').toStdString();
    for (const TKeyBinding& row : form->keys().rows())
        EXPECT_TRUE(row.command.isEmpty() || form->commands()->action(row.command)) << row.command.toStdString();
}

TEST_F(WindowCommands, EveryKeyOfTheKeyTableRunsItsCommand)
{
    std::unique_ptr<TForm1> form = start();
    QWidget* field = form->pages()->elements().findTextField(1, 1);
    // A command that opens a modal dialog (the print preview) finds it closed at once.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    closer.start();
    for (const TKeyBinding& row : form->keys().rows()) {
        // A row behind a condition or an earlier row of its key acts only in other states.
        if (row.command.isEmpty() || form->keyHandler()->actingRow(row.key) != &row)
            continue;
        QSignalSpy ran(form->commands()->action(row.command), &QAction::triggered);
        form->commands()->updateStates();
        const bool enabled = form->commands()->action(row.command)->isEnabled();
        sendKey(field, row.key);
        EXPECT_EQ(ran.count(), enabled ? 1 : 0) << row.command.toStdString();
    }
    // The column keys show their column.
    sendKey(field, Qt::CTRL | Qt::Key_3);
    EXPECT_EQ(form->userData.userSelectedColumn, 3);
    sendKey(field, Qt::CTRL | Qt::Key_1);
    EXPECT_EQ(form->userData.userSelectedColumn, 1);
}

// A menu shows a key after a tab beside an item: that key must run the item's command, as the key table
// acts on it in the state in which the menu offers the item; or, where the table lets the key go on to the
// text field, be the field's own key for the item's operation. Each text is written as the key's canonical
// name.
TEST_F(WindowCommands, EveryKeyAMenuShowsRunsTheItemsCommand)
{
    // The field's own editing keys, which the element menu's items do on the element it opened for.
    const std::map<QString, QKeySequence::StandardKey> fieldKeys = {
        {"mnuRueckgaengigClick", QKeySequence::Undo},
        {"mnuAusschneidenClick", QKeySequence::Cut},
        {"mnuKopierenClick", QKeySequence::Copy},
        {"mnuPasteClick", QKeySequence::Paste},
    };
    // Items whose key runs the same work on what the window shows: the category menu previews the category
    // it opened for (the shown one, when the key is pressed), the appointment menu opens the configuration
    // on its reminder page, and Ctrl+Space, which toggles the full-page view, ends it.
    const std::set<std::pair<QString, QString>> twins = {
        {"PrintPreviewCategoryClick", "mnuShowPrintPreviewClick"},
        {"mnuReminderConfigurationClick", "tbnConfigsClick"},
        {"mnuMinimizeFieldClick", "MaximizeFieldToFullScreen"},
    };
    // What the menu offering the item needs of the window, beside a started window with the focus in a field.
    const std::map<QString, std::function<void(TForm1&)>> offeredWhen = {
        {"imgMenuAufClick", [](TForm1& f) { f.state()->setToolBarsVisible(false); }},
        {"mnuMinimizeFieldClick", [](TForm1& f) { f.commands()->trigger("tbnFeldVergroessernClick"); }},
        {"imgMenuZuClick", [](TForm1& f) { f.state()->setToolBarsVisible(true); }},
        {"StartSearchClick", [](TForm1& f) { f.searchArea()->edtSearchBox()->setText("word"); }},
        {"TerminBearbeitenEin", [](TForm1& f) { focusFirstAppointment(f); }},
        {"xpbDeleteDateClick", [](TForm1& f) { focusFirstAppointment(f); }},
        {"cldCalendarDblClick",
            [](TForm1& f) {
                if (f.appointmentsArea()->calendar->isHidden())
                    f.commands()->trigger("tbnCalendarclick");
                f.appointmentsArea()->calendar->cldCalendar()->setFocus();
            }},
    };

    QApplication::clipboard()->setText(QStringLiteral("plain")); // no category or page to paste
    std::unique_ptr<TForm1> form = start();
    struct Item {
        QString menu, keyText, command;
    };
    std::vector<Item> items;
    QStringList menus;
    for (QMenu* menu : form->findChildren<QMenu*>()) {
        menus << menu->objectName();
        for (QAction* action : menu->actions()) {
            const qsizetype tab = action->text().indexOf(u'\t');
            if (tab < 0)
                continue;
            // A registry command, or an item that runs one and names it.
            QString command = action->objectName();
            if (form->commands()->action(command) != action)
                command = action->data().toString();
            EXPECT_NE(form->commands()->action(command), nullptr)
                << menu->objectName().toStdString() << ": " << action->text().toStdString() << " names no command";
            items.push_back({menu->objectName(), action->text().mid(tab + 1), command});
        }
    }
    // The walk reaches every menu of the window.
    for (const char* menu : {"pmnMainMenu", "pmnCategoriesMenu", "pmnPagesMenu", "pmnNotebook", "pmnRichTextMenu",
             "pmnReminder", "pmnCalendarMenu"})
        EXPECT_TRUE(menus.contains(QLatin1String(menu))) << menu;
    ASSERT_GT(items.size(), 10u);

    for (const Item& item : items) {
        SCOPED_TRACE((item.menu + ": " + item.command + " " + item.keyText).toStdString());
        const QKeySequence sequence = QKeySequence::fromString(item.keyText, QKeySequence::PortableText);
        ASSERT_EQ(sequence.count(), 1);
        EXPECT_EQ(sequence.toString(QKeySequence::PortableText), item.keyText);
        const QKeyCombination key = sequence[0];

        form.reset();
        form = start();
        form->show();
        QApplication::setActiveWindow(form.get());
        form->pages()->elements().findTextField(1, 1)->setFocus();
        if (auto setup = offeredWhen.find(item.command); setup != offeredWhen.end())
            setup->second(*form);
        const TKeyBinding* row = form->keyHandler()->actingRow(key);
        if (!row) {
            const auto own = fieldKeys.find(item.command);
            EXPECT_TRUE(own != fieldKeys.end() && QKeySequence::keyBindings(own->second).contains(sequence))
                << "the key goes on to the field, which does other work with it";
            continue;
        }
        EXPECT_TRUE(row->command == item.command || twins.count({item.command, row->command}))
            << "the key runs " << row->command.toStdString();
    }
    leave(*form);
}

} // namespace
