/*
 * Drives two instances of the program on one data folder. start makes one short first start so the
 * folder gets its files, rewrites column 1 to hold two one-word categories, then starts A in the
 * current login and B in a new one, each recording its message boxes to a file of its own. Every
 * keystroke step goes through press, which then waits in settled, so the next step always meets a
 * copy that has handled its keys. Typed words follow kWord's pattern; noteWordsOnDisk remembers
 * them in seen_, and lostWords, wordsOutOfOrder and whatTheFilesShow judge the category files
 * against that record.
 */
#include "TwoCopies.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileWriter.h"
#include "shared/LoadSaveColumn.h"
#include "shared/LoadSaveUser.h"
#include "shared/PageDesigns.h"
#include "platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace e2e {

namespace {

    // The title waitForStartedWindow waits for, both for the first start and for each copy.
    const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");
    // Capture 1 is the whole typed word and capture 2 its step, e.g. "rb12x" gives "12"; the word
    // boundaries keep it from matching inside a longer word.
    const QRegularExpression kWord(QStringLiteral("\\b(r[ab](\\d+)x)\\b"));
    // Also matches the two starting words, so the failure message shows everything a file holds.
    const QRegularExpression kAnyWord(QStringLiteral("\\b(alpha|bravo|r[ab]\\d+x)\\b"));

    // One page of the ONE_FIELD design whose only field holds the word as RTF text ending in a
    // paragraph mark.
    QByteArray oneWordCategory(const QString& word)
    {
        TCategoryContent content;
        TCategoryPage& page = content.pages.emplace_back();
        page.designCode = ONE_FIELD;
        TCategoryField& field = page.fields.emplace_back();
        field.isEmpty = false;
        field.rtfLines = {QStringLiteral("{\\rtf1\\ansi ") + word + QStringLiteral("\\par"), QStringLiteral("}")};
        return writeCategoryFile(content);
    }

    bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // True only when the file opened and every byte was written; Truncate drops the old
        // content, so a shorter file leaves no tail behind.
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    // One key per character, e.g. "ra3x" gives "r", "a", "3", "x"; this relies on letters and
    // digits being their own key names for xdotool.
    QStringList keysOf(const QString& word)
    {
        QStringList keys;
        for (const QChar c : word)
            keys << QString(c);
        return keys;
    }

    QString categoryPath(const QString& folder, int button)
    {
        // The button is padded to two digits: button 5 gives "01-05-Category.cvw".
        return folder + QStringLiteral("01-%1-Category.cvw").arg(button, 2, 10, QLatin1Char('0'));
    }

    int stepOf(const QString& word)
    {
        // "ra7x" gives 7; a text that is no typed word yields an empty capture, which toInt turns
        // into 0.
        return kWord.match(word).captured(2).toInt();
    }

} // namespace

bool writeTwoCategories(const QString& folder, QString* whyNot)
{
    const auto categoryFile = [&](int button) { return categoryPath(folder, button); };
    // Column 1 holds C1 and C2 and nothing else, each with one word in one field.
    TColumn column;
    column.columnCategories[0].categoryName = QStringLiteral("C1");
    column.columnCategories[1].categoryName = QStringLiteral("C2");
    // Any nonzero result of saveColumn counts as failure; the || chain stops at the first write
    // that fails.
    if (saveColumn(column, folder + QStringLiteral("Column1.xml"), true) != 0
        || !writeFile(categoryFile(1), oneWordCategory(QStringLiteral("alpha")))
        || !writeFile(categoryFile(2), oneWordCategory(QStringLiteral("bravo")))) {
        *whyNot = QStringLiteral("the data folder could not be written");
        return false;
    }
    // Buttons 3 and up get empty category files, replacing whatever the first start left there.
    for (int button = 3; button <= CATEGORIES_PER_COLUMN; ++button)
        if (!writeFile(categoryFile(button), emptyCategoryFile())) {
            *whyNot = QStringLiteral("the data folder could not be written");
            return false;
        }
    // Only the selection is changed, so the next start shows button 1 of column 1 and keeps every
    // other setting from the first start.
    TUser user = loadUser(folder + QStringLiteral("User.xml"), folder);
    user.userSelectedColumn = 1;
    user.userColumn1.columnLastSelectedCategory = 1;
    if (saveUser(user, folder + QStringLiteral("User.xml"), true) != RESULT_LOADSAVEOKAY) {
        *whyNot = QStringLiteral("User.xml could not be written");
        return false;
    }
    return true;
}

TwoCopies::TwoCopies(const XDisplay& display)
    : display_(display)
    , copy_(display)
{
    a.name = QStringLiteral("A");
    b.name = QStringLiteral("B");
}

QString TwoCopies::categoryFile(int button) const
{
    return categoryPath(folder(), button);
}

bool TwoCopies::start(QString* whyNot)
{
    if (!copy_.valid()) {
        *whyNot = QStringLiteral("the program folder could not be copied");
        return false;
    }
    // The first start creates the data files that writeTwoCategories then rewrites; it must end
    // with exit code 0.
    QProcess* first = copy_.start();
    const QString window = copy_.waitForStartedWindow(first, kTitle);
    if (window.isEmpty() || copy_.close(first, window) != 0) {
        *whyNot = QStringLiteral("the first start did not run");
        return false;
    }
    if (!writeTwoCategories(folder(), whyNot))
        return false;

    // Each copy in a login of its own: in one login a second start only hands over to the first.
    for (Copy* c : {&a, &b}) {
        // Empty for A, which then starts in the current login.
        QString session;
        if (c == &b) {
            session = copy_.newLogin(QStringLiteral("login-b"));
            if (session.isEmpty()) {
                *whyNot = QStringLiteral("no runtime folder for the second login");
                return false;
            }
        }
        c->boxes = copy_.runtimeDir() + QStringLiteral("/boxes-") + c->name + QStringLiteral(".txt");
        // The variable is set only while this loop body runs, and the copy started inside it
        // records its boxes to its own file.
        const ScopedEnvironment record("CV_MESSAGE_RECORD", c->boxes);
        c->process = copy_.start({}, session);
        c->window = copy_.waitForStartedWindow(c->process, kTitle);
        if (c->window.isEmpty()) {
            *whyNot = QStringLiteral("copy %1 did not start").arg(c->name);
            return false;
        }
    }
    return true;
}

bool TwoCopies::press(const Copy& copy, const QStringList& keys) const
{
    // settled runs only after the keys were sent.
    return display_.focusAndType(copy.window, keys) && settled(copy);
}

// The main menu opens on a click of its tool button only after the copy has handled every key sent
// before; Escape closes it again.
bool TwoCopies::settled(const Copy& copy) const
{
    const QString name = display_.name();
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), copy.window},
            name)
        || !runTool(QStringLiteral("xdotool"),
            {QStringLiteral("mousemove"), QStringLiteral("--window"), copy.window, QStringLiteral("52"),
                QStringLiteral("52"), QStringLiteral("click"), QStringLiteral("1")},
            name))
        return false;
    // The popup is looked for by the copy's process id, so the other copy's menu cannot be taken
    // for this one's.
    const QString menu = display_.waitForPopup(copy.process->processId(), copy.window);
    return !menu.isEmpty()
        && runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")}, name)
        && display_.waitForMapped(menu, false);
}

bool TwoCopies::type(Copy& copy, const QString& word)
{
    // Ctrl+End puts every word at the end of the text, which is the order wordsOutOfOrder checks.
    return press(copy, QStringList{QStringLiteral("ctrl+End"), QStringLiteral("space")} + keysOf(word));
}

QByteArray TwoCopies::columnFile() const
{
    return bytesOf(folder() + QStringLiteral("Column1.xml"));
}

bool TwoCopies::move(Copy& copy, bool down)
{
    // The button count changes only when Column1.xml changes, so a move the program refuses, such
    // as one up from button 1, leaves copy.button as it was.
    const QByteArray before = columnFile();
    // The window manager keeps Ctrl+Alt with an arrow for itself (it switches desktops): the chord is sent
    // to the window as an event of its own, which xdotool does only while another window has the focus.
    const Copy& other = &copy == &a ? b : a;
    if (!runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), other.window},
            display_.name())
        || !display_.sendKeys(copy.window, {down ? QStringLiteral("ctrl+alt+Down") : QStringLiteral("ctrl+alt+Up")})
        || !settled(copy))
        return false;
    if (columnFile() != before)
        copy.button += down ? 1 : -1;
    return true;
}

bool TwoCopies::show(Copy& copy, int button)
{
    // Other buttons are reached one step at a time from copy.button: from 2 to 5 that is three
    // Ctrl+Down; the target button itself gives no keys and no wait.
    QStringList keys;
    if (button == 1)
        keys << QStringLiteral("ctrl+1");
    for (int at = copy.button; button > 1 && at != button; at += at < button ? 1 : -1)
        keys << (at < button ? QStringLiteral("ctrl+Down") : QStringLiteral("ctrl+Up"));
    if (!keys.isEmpty() && !press(copy, keys))
        return false;
    // Set without checking what the window shows.
    copy.button = button;
    return true;
}

bool TwoCopies::minimizeAndRestore(Copy& copy)
{
    // Waits until the window is unmapped, then mapped again, and then until the copy has handled
    // its events.
    return display_.minimize(copy.window) && display_.waitForMapped(copy.window, false)
        && runTool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), copy.window}, display_.name())
        && display_.waitForMapped(copy.window, true) && settled(copy);
}

bool TwoCopies::closeBoth()
{
    bool ok = true;
    for (Copy* c : {&a, &b})
        if (c->process)
            ok = copy_.close(c->process, c->window) == 0 && ok;
    return ok;
}

QString TwoCopies::wordFor(const Copy& copy, int step) const
{
    // Copy A's 7th step gives "ra7x", which kWord matches with step 7.
    return QStringLiteral("r%1%2x").arg(copy.name.toLower()).arg(step);
}

QString TwoCopies::text() const
{
    QByteArray all;
    for (int button = 1; button <= CATEGORIES_PER_COLUMN; ++button)
        all += bytesOf(categoryFile(button)) + '\n';
    return QString::fromLatin1(all);
}

void TwoCopies::noteWordsOnDisk()
{
    for (const QRegularExpressionMatch& m : kWord.globalMatch(text()))
        seen_.insert(m.captured(1), stepOf(m.captured(1)));
}

QStringList TwoCopies::lostWords() const
{
    QStringList lost;
    QStringList there;
    for (const QRegularExpressionMatch& m : kWord.globalMatch(text()))
        there << m.captured(1);
    // A word counts as lost when it was seen once and no category file holds it now.
    for (auto it = seen_.cbegin(); it != seen_.cend(); ++it)
        if (!there.contains(it.key()))
            lost << it.key();
    return lost;
}

QStringList TwoCopies::wordsOutOfOrder() const
{
    QStringList out;
    for (int button = 1; button <= CATEGORIES_PER_COLUMN; ++button) {
        int last = -1;
        for (const QRegularExpressionMatch& m : kWord.globalMatch(QString::fromLatin1(bytesOf(categoryFile(button))))) {
            const int step = stepOf(m.captured(1));
            // Steps are compared within one file against the highest seen so far, whichever copy
            // typed them: "ra3x ra5x ra4x" reports "ra4x".
            if (step < last)
                out << m.captured(1);
            last = std::max(last, step);
        }
    }
    return out;
}

QString TwoCopies::whatTheFilesShow() const
{
    const TColumn column = loadColumn(folder() + QStringLiteral("Column1.xml"));
    QString shown;
    for (int button = 1; button <= CATEGORIES_PER_COLUMN; ++button) {
        QStringList words;
        for (const QRegularExpressionMatch& m :
            kAnyWord.globalMatch(QString::fromLatin1(bytesOf(categoryFile(button)))))
            words << m.captured(1);
        // Buttons holding no matching word are left out; the name comes from Column1.xml, and "
        // (locked)" marks a file that is read-only.
        if (!words.isEmpty())
            shown += QStringLiteral("button %1 \"%2\"%3: %4\n")
                         .arg(button)
                         .arg(column.columnCategories[size_t(button - 1)].categoryName,
                             platform::isReadOnly(categoryFile(button)) ? QStringLiteral(" (locked)") : QString(),
                             words.join(u' '));
    }
    // Each copy's last known button follows, with the full text of its boxes file.
    for (const Copy* c : {&a, &b})
        shown += QStringLiteral("copy %1 at button %2, its boxes:\n%3")
                     .arg(c->name)
                     .arg(c->button)
                     .arg(QString::fromUtf8(bytesOf(c->boxes)));
    return shown;
}

} // namespace e2e
