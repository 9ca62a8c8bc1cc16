#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Every source file of the four code folders: its path from the source root and its text.
void forEachSource(const std::function<void(const QString& path, const QByteArray& text)>& visit)
{
    const QString root = QStringLiteral(CV_SOURCE_DIR);
    for (const char* folder : {"platform", "shared", "library", "program"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                visit(file.fileName().mid(root.size() + 1), file.readAll());
        }
    }
}

// A real QMessageBox blocks a test run for ever; every box must go through the seam.
TEST(SourceRules, OnlyTheSeamOpensMessageBoxes)
{
    QStringList offenders;
    forEachSource([&](const QString& path, const QByteArray& text) {
        if (!path.startsWith(u"platform/MessageBoxes.") && text.contains("QMessageBox"))
            offenders << path;
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

// The window's keys are one table, tried in its order: a row added elsewhere would win or lose by the
// order in which the pieces are built. A row is added through a key table that can be changed: a call of
// add on anything named for keys (keys_.add, form.keys().add, keyTable->add), or a key table held by a
// reference or pointer that is not const.
const QRegularExpression& addsKeyRows()
{
    static const QRegularExpression
        rule(QStringLiteral("\\w*keys?\\w*\\s*(\\(\\s*\\))?\\s*(\\.|->)\\s*add\\s*\\(|(?<!const )\\bTKeyTable\\s*[&*]"),
            QRegularExpression::CaseInsensitiveOption);
    return rule;
}

TEST(SourceRules, TheKeyRowRuleSeesEveryWayOfAddingARow)
{
    for (const char* adds : {"keys_.add({row});", "form.keys().add({row});", "form->keys ( ) . add({row});",
             "keyTable->add(rows);", "TKeyTable& table = form.keys();", "TKeyTable* table;"})
        EXPECT_TRUE(addsKeyRows().match(QLatin1String(adds)).hasMatch()) << adds;
    for (const char* reads : {"const TKeyTable& keys_;", "form.keys().rows()", "commands.add({row});",
             "keys_.matches(key)", "ui->addKey(row);"})
        EXPECT_FALSE(addsKeyRows().match(QLatin1String(reads)).hasMatch()) << reads;
}

TEST(SourceRules, KeyRowsAreAddedOnlyByTheKeyTable)
{
    // The table's own files, and the window, which holds it and fills it in KeyRules.cpp.
    const QStringList table = {QStringLiteral("program/mainwindow/KeyRules.cpp"),
        QStringLiteral("program/mainwindow/KeyTable.h"), QStringLiteral("program/mainwindow/KeyTable.cpp")};
    QStringList offenders;
    forEachSource([&](const QString& path, const QByteArray& text) {
        if (!table.contains(path) && addsKeyRows().match(QString::fromUtf8(text)).hasMatch())
            offenders << path;
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

// A key acted on beside the table: a shortcut of Qt's own (QShortcut, an action's setShortcut), which would
// fire without the table's order and conditions; and in the window's code (program/) a switch over keys, a
// control's key slot set by a piece, or any key named at all (a QKeySequence, a Qt::Key_ constant, a key
// combination, or a key's raw value: Qt's special keys 0x01000000 to 0x01ffffff in hex, those up to
// 0x0100ffff in decimal, and any number or character a key() is compared with): a shortcut given to
// addAction, a key compared or matched, a local table of keys.
const QRegularExpression& qtShortcuts()
{
    static const QRegularExpression rule(QStringLiteral("\\bQShortcut\\b|\\bsetShortcuts?\\s*\\("));
    return rule;
}

const QRegularExpression& handlesKeys()
{
    static const QRegularExpression rule(
        QStringLiteral("\\bswitch\\s*\\(\\s*[\\w.>-]*key\\w*\\s*(\\(\\s*\\))?\\s*\\)"
                       "|\\bonKey\\w*\\s*=[^=]"
                       "|\\bQKeySequence\\b|\\bQt::Key_|\\bQKeyCombination\\b|\\bkeyCombination\\b"
                       "|\\b0x(0'?)*1('?[0-9a-f]){6}[ul]*\\b"
                       "|\\b(1677721[6-9]|167772[2-9]\\d|16777[3-9]\\d\\d|1677[89]\\d{3}|167[89]\\d{4}|168[0-3]\\d{4}"
                       "|1684[01]\\d{3}|16842[0-6]\\d\\d|168427[0-4]\\d|1684275[01])[ul]*\\b"
                       "|\\bkey\\s*\\(\\s*\\)\\s*[!=]=\\s*(u?'|\\d)|('|\\d)\\s*[!=]=\\s*[\\w.>-]*\\bkey\\s*\\(\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    return rule;
}

TEST(SourceRules, TheKeyHandlingRuleSeesEveryWayOfActingOnAKey)
{
    for (const char* shortcut : {"auto* s = new QShortcut(QKeySequence(Qt::Key_F5), this);",
             "mnuFreeformDesign->setShortcut(QKeySequence(Qt::Key_F5));", "action->setShortcuts({key});"})
        EXPECT_TRUE(qtShortcuts().match(QLatin1String(shortcut)).hasMatch()) << shortcut;
    for (const char* handles : {"switch (event->key()) {", "switch (key) {", "case Qt::Key_Delete:",
             // the appointment grid's keys, as they once were
             "stgReminder->onKeyDown = [this](int key, Qt::KeyboardModifiers) { return stgReminderKeyDown(key); };",
             "if (key == Qt::Key_Return || key == Qt::Key_Enter) {", "if (Qt::Key_Delete == key)",
             // forms that compile without a comparison sign next to the key
             "menu->addAction(tr(\"Find next\"), QKeySequence(Qt::Key_F3), this, &TSearch::next);",
             "if (e->matches(QKeySequence::Copy))", "if (e->key() == int(Qt::Key_F3))",
             "if (e->keyCombination() == wanted)", "const std::pair<int, void (*)()> keys[] = {{Qt::Key_F3, fn}};",
             // a key's raw value, which names no key at all
             "if (e->key() == 0x01000032)", "if (e->key() == 0x1000032u)", "constexpr int kF5 = 0x0100'0034;",
             "if (event->key() == 16777264)", "if (16777220 == e->key())", "if (e->key() == 'S')",
             "if (e->key() == 83)", "if (83 != event->key())", "QKeyEvent ev(QEvent::KeyPress, 0x01000000, mods);"})
        EXPECT_TRUE(handlesKeys().match(QLatin1String(handles)).hasMatch()) << handles;
    for (const char* other : {"case QEvent::KeyPress:", "switch (event->type()) {", "switch (character) {",
             "c.add({{QStringLiteral(\"TerminBearbeitenEin\"), QStringLiteral(\"&Change\"), "
             "QStringLiteral(\"Enter\")}});",
             "if (row->key == key)", "menu_->addAction(QStringLiteral(\"&Insert selected date\\tAlt+D\"), this, fn);",
             // colours and sizes beside the keys' values
             "const uint32_t white = 16777215;", "setColor(0x00FFFFFF);", "back = 0x20000000;", "0xFF000008",
             "const qint64 limit = 16777216000;", "if (key == 0 || swallowed)", "if (it.key() == name)"})
        EXPECT_FALSE(handlesKeys().match(QLatin1String(other)).hasMatch()
            || qtShortcuts().match(QLatin1String(other)).hasMatch())
            << other;
}

TEST(SourceRules, KeysAreActedOnOnlyByTheKeyTable)
{
    // The key table's own files (its rows, the table, the handler that tries them); besides the table,
    // the controls that keep keys of their own: the page elements' editing keys, the search boxes' Enter
    // and Down, the rename line's Enter.
    const QStringList keyFiles
        = {QStringLiteral("program/mainwindow/KeyRules.cpp"), QStringLiteral("program/mainwindow/KeyTable.h"),
            QStringLiteral("program/mainwindow/KeyTable.cpp"), QStringLiteral("program/mainwindow/KeyHandler.h"),
            QStringLiteral("program/mainwindow/KeyHandler.cpp"), QStringLiteral("program/categories/TextFieldKeys.cpp"),
            QStringLiteral("program/categories/Search.cpp"), QStringLiteral("program/pages/PageRename.cpp")};
    QStringList offenders;
    forEachSource([&](const QString& path, const QByteArray& text) {
        const QString source = QString::fromUtf8(text);
        if (qtShortcuts().match(source).hasMatch()
            || (path.startsWith(u"program/") && !keyFiles.contains(path) && handlesKeys().match(source).hasMatch()))
            offenders << path;
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

// The areas get the pieces they use, or a host, from the main window: none reaches into the window itself.
TEST(SourceRules, OnlyTheMainWindowFolderIncludesTheMainWindow)
{
    QStringList offenders;
    forEachSource([&](const QString& path, const QByteArray& text) {
        if (!path.startsWith(u"program/mainwindow/") && text.contains("mainwindow/CVMainSRC.h"))
            offenders << path;
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

// One spelling for an include of our own: the folder from the source root ("shared/Bounds.h"; program's
// areas without "program/": "pages/ElementModel.h"), so that one grep finds every user of a file.
TEST(SourceRules, IncludesNameTheirFolderFromTheSourceRoot)
{
    const QString root = QStringLiteral(CV_SOURCE_DIR);
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
        QRegularExpression::MultilineOption);
    QStringList offenders;
    forEachSource([&](const QString& path, const QByteArray& text) {
        for (const QRegularExpressionMatch& m : include.globalMatch(QString::fromUtf8(text))) {
            const QString name = m.captured(1);
            const bool fromRoot = QFile::exists(root + QLatin1Char('/') + name)
                || QFile::exists(root + QStringLiteral("/program/") + name);
            if (!name.contains(QLatin1Char('/')) || name.startsWith(u"program/") || name.startsWith(u"..") || !fromRoot)
                offenders << path + QLatin1Char(':') + name;
        }
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

// A menu opened beside the platform's routine is neither recorded (CV_MENU_RECORD) nor given to the tests'
// presenter: every popup menu opens through platform::popupMenu or platform::showMenu, none by a QMenu's
// own exec or popup, nor by Qt from a control's actions.
const QRegularExpression& opensAMenuItself()
{
    static const QRegularExpression rule(QStringLiteral(
                                             "(\\.|->)\\s*popup\\s*\\(\\s*[^)\\s]"
                                             "|\\w*(menu|pmn)\\w*\\s*(\\(\\s*\\))?\\s*(\\.|->)\\s*exec\\s*\\("
                                             "|\\bQMenu::exec\\s*\\(|\\bQt::ActionsContextMenu\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return rule;
}

TEST(SourceRules, OnlyThePlatformRoutineOpensPopupMenus)
{
    for (const char* opens : {"pmnCategoriesMenu->popup(globalPos);", "grid->pmnReminder->popup(globalPos);",
             "menu_->popup(static_cast<QContextMenuEvent*>(event)->globalPos());", "list_->popup(mapToGlobal(p));",
             "QAction* chosen = menu.exec(QCursor::pos());", "strip->popupMenu()->exec(global);",
             "QMenu::exec(actions, pos);", "w->setContextMenuPolicy(Qt::ActionsContextMenu);"})
        EXPECT_TRUE(opensAMenuItself().match(QLatin1String(opens)).hasMatch()) << opens;
    for (const char* other :
        {"platform::popupMenu(pmnNotebook, ntbNotebook->mapToGlobal(pos));", "platform::showMenu(elementMenu_, pos);",
            "return dialog.exec() == QDialog::Accepted;", "const MessageAnswer answer = answerOf(box.exec());",
            "QAbstractItemView* list = completer->popup();", "element->setContextMenuPolicy(Qt::CustomContextMenu);"})
        EXPECT_FALSE(opensAMenuItself().match(QLatin1String(other)).hasMatch()) << other;

    QStringList offenders;
    forEachSource([&](const QString& path, const QByteArray& text) {
        if (path != u"platform/MenuPopup.cpp" && opensAMenuItself().match(QString::fromUtf8(text)).hasMatch())
            offenders << path;
    });
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

} // namespace
