// The real program's settings files: a User.xml that cannot be written leaves the exit without saving
// usable, the configuration dialog keeps the calendar and the next-appointment bar as the user left them,
// the box about reset User.xml values names exactly what leaving writes, and a moved or copied program
// folder, or one started on a smaller screen, starts without it.
#include "TypingSession.h"

#include "appointments/NextAppointmentBarRules.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/LoadSaveUser.h"
#include "shared/XMLHelperLibrary.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

const QString kConfigTitle = QStringLiteral("Corvellum configuration");

// Places in the configuration dialog (640 x 480, its pages at 171 + 0, 41 + 3).
const QPoint kReminderPageButton(15 + 65, 70 + 7 * 30 + 12);
const QPoint kStartOfWeekList(171 + 10 + 75, 44 + 42 + 11);
const QPoint kPreviewOn(171 + 8 + 30, 44 + 189 + 15);
const QPoint kPreviewOff(171 + 8 + 30, 44 + 189 + 40);
const QPoint kOkButton(16 + 65, 353 + 12);

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The value lines of a settings file by tag name.
QMap<QString, QString> fileValues(const QString& path)
{
    QMap<QString, QString> values;
    for (const QString& line : QString::fromLatin1(bytesOf(path)).split(QStringLiteral("\r\n")))
        if (line.contains(QLatin1String("= \"")))
            values.insert(readXmlTagName(line), readXmlString(line, QString()));
    return values;
}

// Shared by both fixtures: a copy after its first start, started again.
template <typename Session> struct SecondStart : Session {
    std::unique_ptr<e2e::ProgramCopy> copy;
    QString folder; // with a trailing '/'
    QProcess* cv = nullptr;
    QString window;

    void SetUp() override
    {
        Session::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        copy = std::make_unique<e2e::ProgramCopy>(*this->display);
        ASSERT_TRUE(copy->valid());
        folder = copy->folder() + u'/';
    }
    void startSecondTime()
    {
        window = this->startWithSettings(*copy, cv, [](TUser&) {});
        ASSERT_FALSE(window.isEmpty());
    }
};

struct SettingsFilesEndToEnd : SecondStart<e2e::TypingSession> {
    bool clickAt(const QString& window, QPoint at) const
    {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(at.x()),
                           QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")})
            .has_value();
    }
    // F10, the Reminder page, steps on it, OK; true once the dialog has closed.
    bool configureReminders(QProcess* cv, const QString& window, const std::function<bool(const QString&)>& steps)
    {
        if (!type(window, {QStringLiteral("F10")}))
            return false;
        const QString config = display->waitForWindow(cv->processId(), kConfigTitle);
        if (config.isEmpty() || !display->waitForMapped(config, true) || !clickAt(config, kReminderPageButton)
            || !steps(config) || !clickAt(config, kOkButton))
            return false;
        return display->waitForMapped(config, false);
    }
};

struct ManagedSettingsFilesEndToEnd : SecondStart<e2e::ManagedTypingSession> { };

// Leaving normally cannot write User.xml either: the exit without saving, which the error texts
// recommend, must be usable once the category is saved.
TEST_F(ManagedSettingsFilesEndToEnd, AFailedSaveOfUserXmlLeavesExitWithoutSavingUsable)
{
    const QString menus = copy->runtimeDir() + "/menus.txt";
    const QString boxes = copy->runtimeDir() + "/boxes.txt";
    const ScopedEnvironment recordMenus("CV_MENU_RECORD", menus);
    const ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", boxes);
    const ScopedEnvironment answers("CV_MESSAGE_ANSWERS", "No");
    startSecondTime();
    ASSERT_FALSE(HasFatalFailure());
    const auto exitNoSaveAfterMenu = [&](int menu) -> std::string {
        // The menu's tool button is the first of the big tool bar, 30 pixels in from the window's corner.
        if (!xdotool({"windowactivate", "--sync", window}) || !xdotool({"mousemove", "--window", window, "52", "52"})
            || !xdotool({"click", "1"}))
            return "no click";
        if (!e2e::waitUntil([&] { return bytesOf(menus).count("menu\tpmnMainMenu") >= menu; }))
            return "no menu";
        xdotool({"key", "Escape"});
        const QStringList lines = QString::fromUtf8(bytesOf(menus)).split(u'\n');
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (lines[i].endsWith(QLatin1String("\tExit (N&o! Save)")))
                return lines[i].toStdString();
        return "no item";
    };

    ASSERT_TRUE(display->focusAndType(window, {"ctrl+End", "x", "ctrl+s"}));
    ASSERT_EQ(exitNoSaveAfterMenu(1), "-\tExit (N&o! Save)") << "saved, there is nothing to lose";

    ASSERT_TRUE(QFile::remove(folder + "User.xml"));
    ASSERT_TRUE(QDir(folder).mkdir("User.xml"));
    ASSERT_TRUE(display->focusAndType(window, {"F12"}));
    ASSERT_TRUE(e2e::waitForFileText(boxes, "No\tCould not save the file " + (folder + "User.xml").toUtf8()))
        << bytesOf(boxes).constData();
    ASSERT_TRUE(display->waitForMapped(window, false));
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", window}));
    ASSERT_TRUE(display->waitForMapped(window, true));
    EXPECT_EQ(exitNoSaveAfterMenu(2), "+\tExit (N&o! Save)");

    // And it leaves.
    ASSERT_TRUE(xdotool({"mousemove", "--window", window, "52", "52"}) && xdotool({"click", "1"}));
    ASSERT_TRUE(e2e::waitUntil([&] { return bytesOf(menus).count("menu\tpmnMainMenu") >= 3; }));
    ASSERT_TRUE(xdotool({"key", "o"}));
    EXPECT_TRUE(cv->waitForFinished(e2e::kStartLimitMs));
    EXPECT_TRUE(QDir(folder + "User.xml").removeRecursively());
}

// The dialog rewrites Calendar.xml whole: the calendar hidden with F7 stays hidden after a change of the
// week's first day.
TEST_F(SettingsFilesEndToEnd, TheConfigurationKeepsTheCalendarAsTheUserLeftIt)
{
    startSecondTime();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(loadCalendarConfig(folder + "Calendar.xml").calendarVisible);

    ASSERT_TRUE(type(window, {"F7"}));
    ASSERT_TRUE(configureReminders(cv, window, [&](const QString& config) {
        // The list opens on Sunday; the next entry is Monday.
        return clickAt(config, kStartOfWeekList) && xdotool({"key", "--delay", "100", "Down", "Return"}).has_value();
    }));
    const TCalendarConfig chosen = loadCalendarConfig(folder + "Calendar.xml");
    EXPECT_EQ(chosen.calendarStartOfWeek, MONDAY);
    EXPECT_FALSE(chosen.calendarVisible) << "the dialog wrote the calendar shown";
    ASSERT_EQ(copy->close(cv, window), 0);
    const TCalendarConfig left = loadCalendarConfig(folder + "Calendar.xml");
    EXPECT_FALSE(left.calendarVisible) << "the calendar came back";
    EXPECT_EQ(left.calendarStartOfWeek, MONDAY);
}

// The bar turned off in the dialog goes, and turned on again comes back at once.
TEST_F(SettingsFilesEndToEnd, TheNextAppointmentBarFollowsTheConfigurationBothWays)
{
    startSecondTime();
    ASSERT_FALSE(HasFatalFailure());
    const std::optional<e2e::WindowLayout> placed = layoutOf(window, folder);
    ASSERT_TRUE(placed);
    const TReminderConfig config = loadReminderConfigFile(folder + "ReminderConfig.xml");
    ASSERT_EQ(config.reminderConfigPreviewFieldShow, ALWAYSVISIBLE);
    // Where the bar stands in the window (its outer size is the screenshot's, without a window manager).
    const auto barPixels = [&] {
        const QString shot = copy->runtimeDir() + "/shot.png";
        if (!display->screenshot(window, shot))
            return QImage();
        const QImage image(shot);
        const TBounds b = getPreviewDateBounds(config.reminderConfigPreviewPosition, image.size(),
            placed->layout.layoutClientWidth, placed->layout.layoutClientHeight);
        return image.copy(b.left, b.top, b.width, b.height);
    };
    const QImage shown = barPixels();
    ASSERT_FALSE(shown.isNull()) << "imagemagick's import is needed (scripts/packages.txt)";

    ASSERT_TRUE(configureReminders(cv, window, [&](const QString& dialog) { return clickAt(dialog, kPreviewOff); }));
    ASSERT_EQ(loadReminderConfigFile(folder + "ReminderConfig.xml").reminderConfigPreviewFieldShow, NEVERVISIBLE);
    QImage hidden;
    ASSERT_TRUE(e2e::waitUntil([&] { return (hidden = barPixels()) != shown; })) << "the bar stays";

    ASSERT_TRUE(configureReminders(cv, window, [&](const QString& dialog) { return clickAt(dialog, kPreviewOn); }));
    ASSERT_EQ(loadReminderConfigFile(folder + "ReminderConfig.xml").reminderConfigPreviewFieldShow, ALWAYSVISIBLE);
    EXPECT_TRUE(e2e::waitUntil([&] { return barPixels() != hidden; })) << "the bar stays hidden";
    EXPECT_EQ(copy->close(cv, window), 0);
}

// Each value of User.xml that the start could not keep is named in one box with the value that leaving
// then writes, and no other value changes unnamed: what could not be read apart from what was read and
// adjusted. A window only placed on this screen brings no box.
TEST_F(ManagedSettingsFilesEndToEnd, TheResetBoxNamesExactlyWhatLeavingWrites)
{
    enum class Box { None, Reset, Adjusted };
    struct Case {
        const char* what;
        std::function<QByteArray(QByteArray, const QString& folder)> change;
        Box box;
    };
    const auto value = [](QByteArray bytes, const char* tag, const QByteArray& text) {
        const QRegularExpression line(QStringLiteral("(<%1>\\s*= \")[^\"]*\"").arg(QLatin1String(tag)));
        return QString::fromLatin1(bytes).replace(line, QStringLiteral("\\1%1\"").arg(QLatin1String(text))).toLatin1();
    };
    const Case cases[] = {
        {"as written", [](QByteArray bytes, const QString&) { return bytes; }, Box::None},
        {"page beyond the category",
            [&](QByteArray b, const QString&) { return value(b, "column1LastSelectedPage", "99"); }, Box::Reset},
        {"window narrower than its minimum",
            [&](QByteArray b, const QString&) { return value(b, "userZoomWindowHorizontal", "5"); }, Box::Reset},
        // Ten screens high: the window manager moves the window up to the screen's top edge.
        {"window far higher than the screen",
            [&](QByteArray b, const QString&) { return value(b, "userZoomWindowVertical", "1000000000"); }, Box::Reset},
        {"window beyond the screen's right edge",
            [&](QByteArray b, const QString&) { return value(b, "userFormPositionLeft", "5000"); }, Box::None},
        {"skin folder gone",
            [&](QByteArray b, const QString& folder) {
                return value(b, "userSkinFolder", (folder + "Gone").toLatin1());
            },
            Box::Adjusted},
        {"unknown interface language",
            [](QByteArray b, const QString&) {
                return b.replace("    </Usability>",
                    "        <userInterfaceLanguage>    = \"FRANCAIS\" </userInterfaceLanguage>\r\n    </Usability>");
            },
            Box::Reset},
    };
    startSecondTime();
    ASSERT_FALSE(HasFatalFailure());
    const QString user = folder + "User.xml";
    ASSERT_EQ(copy->close(cv, window), 0);
    const QByteArray written = bytesOf(user);
    const QString boxes = copy->runtimeDir() + "/boxes.txt";
    const ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", boxes);
    // The box as recorded: its line breaks written "\n".
    const QString resetHead
        = QStringLiteral("OK\tSome settings in the file %1 could not be read and have been reset:\\n\\n").arg(user);
    const QString adjustedHead = QStringLiteral("OK\tSome settings in the file %1 have been adjusted:\\n\\n").arg(user);
    const QString adjustedBeside = QStringLiteral("\\n\\nThese settings have been adjusted:\\n\\n");
    // A skin folder is kept with or without its trailing '/', and written relative to the program folder.
    const auto skinFolder
        = [&](const QString& text) { return QDir::cleanPath(QDir::isAbsolutePath(text) ? text : folder + text); };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeBytes(user, c.change(written, folder)));
        const QMap<QString, QString> before = fileValues(user);
        QFile::remove(boxes);
        window = startAndWait(*copy, cv);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_EQ(copy->close(cv, window), 0);
        const QMap<QString, QString> after = fileValues(user);

        QStringList named;
        const QString told = QString::fromUtf8(bytesOf(boxes)).trimmed();
        Box box = Box::None;
        if (!told.isEmpty()) {
            ASSERT_EQ(told.count(u'\n'), 0) << "more than one box: " << told.toStdString();
            box = told.startsWith(resetHead) ? Box::Reset : told.startsWith(adjustedHead) ? Box::Adjusted : Box::None;
            ASSERT_NE(box, Box::None) << told.toStdString();
            const QString list = told.mid((box == Box::Reset ? resetHead : adjustedHead).size());
            for (const QString& part : list.split(adjustedBeside))
                named << part.split(QStringLiteral("\\n"));
        }
        EXPECT_EQ(int(box), int(c.box)) << told.toStdString();
        QStringList changed;
        for (const QString& tag : QStringList(before.keys()) + after.keys()) {
            QString was = before.value(tag), now = after.value(tag);
            if (tag == QLatin1String("userSkinFolder")) {
                was = skinFolder(was);
                now = skinFolder(now);
            }
            const QString line
                = tag + " = " + (tag == QLatin1String("userSkinFolder") ? now : after.value(tag, "ENGLISH"));
            if (was != now && !changed.contains(line))
                changed << line;
        }
        named.sort();
        changed.sort();
        if (c.box == Box::None && QLatin1String(c.what) != QLatin1String("as written"))
            EXPECT_EQ(changed.join(u'|').toStdString(), "userFormPositionLeft = 20");
        else
            EXPECT_EQ(named.join(u'|').toStdString(), changed.join(u'|').toStdString());
    }
}

// A program folder started once on a screen of 1600 x 1200, then moved, copied or carried to a laptop,
// and started there: the same look, the same window share of the screen, and no box about settings that
// "could not be read". The skin folder follows the program folder, also when an older copy wrote it as a
// whole path into the former place.
TEST(MovedProgramFolderEndToEnd, StartsWithoutABoxAndKeepsItsSettings)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "DISPLAY is not set; end-to-end tests run under xvfb-run (scripts/test.sh)";
    struct Case {
        const char* what;
        QSize screen;
        bool originalKept;
        bool olderWholePath; // the skin folder as older copies wrote it: the former place's whole path
    };
    const Case cases[] = {
        {"moved", {1600, 1200}, false, false},
        {"moved, its settings written by an older copy", {1600, 1200}, false, true},
        {"copied beside the original, its settings written by an older copy", {1600, 1200}, true, true},
        {"copied to a laptop of 1366 x 768", {1366, 768}, true, false},
    };
    QString whyNot;
    const std::unique_ptr<e2e::XDisplay> large = e2e::XDisplay::privateWithWindowManager(&whyNot, {1600, 1200});
    ASSERT_TRUE(large) << whyNot.toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<e2e::XDisplay> laptop
            = c.screen == QSize(1600, 1200) ? nullptr : e2e::XDisplay::privateWithWindowManager(&whyNot, c.screen);
        ASSERT_TRUE(c.screen == QSize(1600, 1200) || laptop) << whyNot.toStdString();
        e2e::ProgramCopy original(*large);
        e2e::ProgramCopy moved(laptop ? *laptop : *large);
        ASSERT_TRUE(original.valid() && moved.valid());
        QProcess* cv = original.start();
        const QString first = original.waitForStartedWindow(cv, e2e::kMainWindowTitle);
        ASSERT_FALSE(first.isEmpty());
        ASSERT_EQ(original.close(cv, first), 0);
        const QString from = original.folder() + u'/';
        if (c.olderWholePath) {
            TUser user = loadUser(from + "User.xml", from);
            ASSERT_EQ(user.userSkinFolder, from + "Skins/2012/");
            QByteArray bytes = bytesOf(from + "User.xml");
            ASSERT_TRUE(bytes.contains("= \"Skins/2012/\" </userSkinFolder>")) << bytes.constData();
            bytes.replace("= \"Skins/2012/\"", "= \"" + user.userSkinFolder.toUtf8() + '"');
            ASSERT_TRUE(writeBytes(from + "User.xml", bytes));
        }
        // The whole program folder in the place of the other copy's.
        const QString to = moved.folder() + u'/';
        ASSERT_TRUE(QDir(to).removeRecursively());
        ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), original.folder(), moved.folder()}),
            0);
        if (!c.originalKept) {
            ASSERT_TRUE(QDir(from).removeRecursively());
        }

        const QString boxes = moved.runtimeDir() + "/boxes.txt";
        const ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", boxes);
        cv = moved.start();
        const QString window = moved.waitForStartedWindow(cv, e2e::kMainWindowTitle);
        ASSERT_FALSE(window.isEmpty());
        ASSERT_EQ(moved.close(cv, window), 0);
        EXPECT_EQ(QString::fromUtf8(bytesOf(boxes)).toStdString(), "");
        const QMap<QString, QString> left = fileValues(to + "User.xml");
        EXPECT_EQ(left.value("userSkinFolder").toStdString(), "Skins/2012/");
        EXPECT_EQ(loadUser(to + "User.xml", to).userSkinFolder, to + "Skins/2012/");
        for (const char* tag : {"userZoomWindowHorizontal", "userZoomWindowVertical"})
            EXPECT_EQ(left.value(QLatin1String(tag)).toStdString(), "9000") << tag;
        for (const char* tag : {"userFormPositionLeft", "userFormPositionTop"})
            EXPECT_EQ(left.value(QLatin1String(tag)).toStdString(), "20") << tag;
    }
}

} // namespace
