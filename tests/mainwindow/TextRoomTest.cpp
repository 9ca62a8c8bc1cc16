// Every caption the user can see has the room to show it whole: each visible label, button and tab of
// the main window and of each of the library's dialogs, at the default font and at a wide sans font, on a
// large screen; and on a laptop's screen with every font size at 12 points, where every dialog also fits.
#include "MainWindowFixture.h"

#include "appointments/ReminderEntry.h"
#include "library/ConfigSRC.h"
#include "library/CvExports.h"
#include "library/DialogEntries.h"
#include "library/GetPluginSRC.h"
#include "library/LoadSaveBackup.h"
#include "library/PictureButton.h"
#include "library/PrintSRC.h"
#include "library/RestoreSRC.h"
#include "library/ShowAlarmSRC.h"
#include "platform/TabStrip.h"
#include "shared/LoadSaveCalendar.h"
#include "shared/LoadSaveReminder.h"
#include "shared/LoadSaveUser.h"
#include "shared/QWColorButton.h"
#include "shared/ReminderRecordTexts.h"
#include "shell/CategoryBar.h"
#include "shell/WindowFrame.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

namespace {

// The part of widget's rectangle that its parents leave on screen, in its own coordinates.
QRect unclipped(const QWidget* widget)
{
    QRect shown = widget->rect();
    QPoint offset;
    for (const QWidget* w = widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        offset += w->pos();
        shown = shown.intersected(w->parentWidget()->rect().translated(-offset));
    }
    return shown;
}

// The topmost shown child of parent at pos (unlike childAt, also one that lets the mouse through).
const QWidget* topChildAt(const QWidget* parent, QPoint pos)
{
    const QObjectList& children = parent->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (auto* child = qobject_cast<const QWidget*>(*it);
            child && child->isVisible() && child->geometry().contains(pos))
            return child;
    return nullptr;
}

int textWidth(const QFont& font, const QString& text, bool mnemonic = false)
{
    return QFontMetrics(font).size(mnemonic ? Qt::TextShowMnemonic : 0, text).width();
}

// The height a single line needs so that the ink of its letters stays inside room: the line box is placed
// by the vertical alignment and the letters' ink may reach beyond it (or not fill it).
int inkHeight(const QFontMetrics& metrics, const QString& text, Qt::Alignment alignment, QRect room)
{
    int top = room.top() + (room.height() - metrics.height()) / 2;
    if (alignment & Qt::AlignTop)
        top = room.top();
    else if (alignment & Qt::AlignBottom)
        top = room.bottom() + 1 - metrics.height();
    const QRect ink = metrics.tightBoundingRect(text).translated(0, top + metrics.ascent());
    return room.height() + std::max(0, room.top() - ink.top()) + std::max(0, ink.bottom() - room.bottom());
}

struct TextRoomWalk {
    QString where;
    QStringList cut;
    QStringList reported;
    QSize screen; // every window fits on it

    void need(const QWidget* widget, const QString& text, int needed, int room)
    {
        const QString key = QStringLiteral("%1|%2").arg(quintptr(widget)).arg(text);
        if (needed > room && !reported.contains(key) && (reported << key, true))
            cut << QStringLiteral("%1/%2 (%3) \"%4\": needs %5 px, has %6")
                       .arg(where, widget->objectName(), QLatin1String(widget->metaObject()->className()), text)
                       .arg(needed)
                       .arg(room);
    }

    void label(const QLabel* label)
    {
        const QString text = label->text();
        // A text that its hint shows whole may run on past its room (the next-appointment bar's).
        if (text.trimmed().isEmpty() || label->toolTip() == text)
            return;
        const QFontMetrics metrics(label->font());
        const int margin = label->margin();
        QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
        int indent = label->indent();
        if (indent < 0 && label->frameWidth() > 0)
            indent = metrics.horizontalAdvance(u'x') / 2;
        if (indent > 0 && label->alignment() & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        else if (indent > 0 && label->alignment() & Qt::AlignRight)
            room.setRight(room.right() - indent);
        room = room.intersected(unclipped(label));
        const bool rich
            = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument document;
            document.setDocumentMargin(0);
            document.setDefaultFont(label->font());
            document.setHtml(text);
            if (label->wordWrap()) {
                document.setTextWidth(room.width());
                need(label, text, int(std::ceil(document.size().height())), room.height());
            }
            need(label, text, int(std::ceil(document.idealWidth())), room.width());
        } else if (label->wordWrap()) {
            const QRect wrapped = metrics.boundingRect(room, Qt::TextWordWrap | label->alignment(), text);
            need(label, text, wrapped.width(), room.width());
            need(label, text, wrapped.height(), room.height());
        } else {
            need(label, text, textWidth(label->font(), text, label->buddy() != nullptr), room.width());
            need(label, text, inkHeight(metrics, text, label->alignment(), room), room.height());
        }
    }

    void button(const QAbstractButton* button)
    {
        if (button->text().isEmpty())
            return;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(button))
            return; // tool buttons show pictures
        const QRect room = button->style()->subElementRect(contents, &option, button).intersected(unclipped(button));
        int needed = textWidth(button->font(), button->text(), true);
        if (!button->icon().isNull() && contents == QStyle::SE_PushButtonContents)
            needed += button->iconSize().width() + 4;
        need(button, button->text(), needed, room.width());
    }

    void tabs(const platform::TabStrip* strip)
    {
        // Room for the bold look each tab has while it is the selected one.
        QFont bold = strip->font();
        bold.setBold(true);
        for (int k = 0; k < strip->count(); ++k) {
            const QRect tab = strip->tabRect(k);
            if (tab.isEmpty())
                continue;
            const int room = std::min(tab.width() - strip->tabMarginLeft() - strip->tabMarginRight(),
                tab.intersected(unclipped(strip)).width());
            need(strip, strip->tabCaption(k), textWidth(bold, strip->tabCaption(k)), room);
        }
    }

    void widget(const QWidget* w)
    {
        if (auto* l = qobject_cast<const QLabel*>(w))
            label(l);
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            button(b);
        else if (auto* c = qobject_cast<const TQWColorButton*>(w))
            need(c, c->caption(), textWidth(c->font(), c->caption(), true),
                std::min(c->width() - 2 * c->marginHorizontal(), unclipped(c).width()));
        else if (auto* p = qobject_cast<const TPictureButton*>(w))
            need(p, p->caption(), textWidth(p->font(), p->caption()), unclipped(p).width());
        else if (auto* category = qobject_cast<const TCategoryButton*>(w))
            need(category, category->caption(), textWidth(category->font(), category->caption()),
                std::min(category->width() - 6, unclipped(category).width()));
        else if (auto* strip = qobject_cast<const platform::TabStrip*>(w))
            tabs(strip);
        else if (auto* group = qobject_cast<const QGroupBox*>(w); group && !group->title().isEmpty())
            need(group, group->title(), textWidth(group->font(), group->title(), true), unclipped(group).width() - 16);
    }

    void walk(const QWidget* top)
    {
        const QSize outer = top->frameGeometry().size();
        if (top->isWindow() && (outer.width() > screen.width() || outer.height() > screen.height()))
            cut << QStringLiteral("%1: the window of %2 x %3 px does not fit a screen of %4 x %5")
                       .arg(where)
                       .arg(outer.width())
                       .arg(outer.height())
                       .arg(screen.width())
                       .arg(screen.height());
        QList<const QWidget*> all{top};
        for (const QWidget* child : top->findChildren<QWidget*>())
            if (child->isVisible() && child->window() == top->window() && !unclipped(child).isEmpty())
                all << child;
        for (const QWidget* w : all)
            widget(w);
    }
};

// Opens a modal dialog with open() and, once it shows, walks it, lets look() walk further, and closes
// it. A dialog that asks a question as it opens is walked while the question is up (answered No, or with
// answer where the window shows only after a Yes).
void walkModal(TextRoomWalk& walk, platform::ScriptedMessageBoxes& boxes, const std::function<void()>& open,
    const std::function<void(QWidget*, TextRoomWalk&)>& look = {},
    platform::MessageAnswer answer = platform::MessageAnswer::NO)
{
    bool seen = false;
    const auto walkShown = [&](bool close) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (seen || !dialog || !dialog->isVisible())
            return;
        if (auto* preview = qobject_cast<TPrintForm*>(dialog); preview && !preview->isBuilt())
            return;
        seen = true;
        walk.walk(dialog);
        if (look)
            look(dialog, walk);
        if (close && qobject_cast<QDialog*>(dialog))
            static_cast<QDialog*>(dialog)->reject();
        else if (close)
            dialog->close();
    };
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] { walkShown(true); });
    poll.start();
    boxes.onShow([&](const platform::MessageRequest&) {
        walkShown(false);
        return answer;
    });
    open();
    boxes.onShow({});
    EXPECT_TRUE(seen) << walk.where.toStdString()
                      << " never showed; messages: " << boxes.texts().join(u'|').toStdString();
}

struct TextRoomCase {
    const char* name;
    const char* font; // empty: the program's own
    int points;       // every font size of the settings; 0: "Automatic"
    QSize window;     // the main window's size
    QSize screen;
};

void PrintTo(const TextRoomCase& c, std::ostream* out)
{
    *out << c.name;
}

struct TextRoomTest : MainWindowTest, ::testing::WithParamInterface<TextRoomCase> {
    std::unique_ptr<TForm1> form;
    QString font;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        font = QString::fromLatin1(GetParam().font);
        if (!font.isEmpty()) {
            ASSERT_EQ(QFontInfo(QFont(font)).family(), font)
                << "the font " << font.toStdString() << " is not installed (scripts/packages.txt installs it)";
        }
        // The data folder holds what the program folder ships: the tutorial that the first start copies and
        // the skins.
        for (const QString folder : {"Tutorial", "Skins/2012", "Skins/Vista"}) {
            const QDir shipped(QStringLiteral(CV_DIST_DIR "/") + folder);
            ASSERT_TRUE(QDir().mkpath(path(folder)));
            for (const QString& name : shipped.entryList(QDir::Files))
                ASSERT_TRUE(QFile::copy(shipped.filePath(name), path(folder + u'/' + name)));
        }
        leave(*start());
        TUser user = loadUser(path("User.xml"), data());
        if (font.isEmpty())
            font = user.userFontMain;
        user.userFontMain = font;
        // The size lists' entries: "Automatic", then 6 .. 26 points.
        const uint8_t size = GetParam().points ? uint8_t(GetParam().points - 5) : 0;
        user.userFontSizeTextFields = user.userFontSizeDecriptions = size;
        user.userFontSizeCategoryButtons = user.userFontSizePageTabs = size;
        ASSERT_EQ(saveUser(user, path("User.xml"), true), RESULT_LOADSAVEOKAY);
        TCalendarConfig calendar = loadCalendarConfig(path("Calendar.xml"));
        calendar.calendarFontSize = size;
        ASSERT_EQ(saveCalendarConfig(calendar, path("Calendar.xml"), true), uint8_t(RESULT_LOADSAVEOKAY));
        TReminderConfig reminder = loadReminderConfigFile(path("ReminderConfig.xml"));
        reminder.reminderConfigFontSizeMainReminder = reminder.reminderConfigFontSizeAlarmDialog = size;
        reminder.reminderConfigPreviewFieldFontSize = size;
        ASSERT_EQ(saveReminderConfigFile(reminder, path("ReminderConfig.xml"), true), RESULT_LOADSAVEOKAY);
        ASSERT_TRUE(QDir().mkpath(path("Backup")));
        ASSERT_EQ(saveBackupInfoFile(defaultBackupInfo(data()), path("Backup.xml"), true), 0);
        form = start();
        form->show();
        QApplication::setActiveWindow(form.get());
        // Sized as on its screen, through the window's own resize handling.
        form->resize(GetParam().window);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        if (form)
            leave(*form);
        form.reset();
        MainWindowTest::TearDown();
    }
    QString data() const { return dir.path() + u'/'; }
    uint64_t handle() const { return uint64_t(form->winId()); }
};

TEST_P(TextRoomTest, EveryVisibleCaptionOfTheWindowAndItsDialogsFits)
{
    TextRoomWalk walk;
    walk.screen = GetParam().screen;
    walk.where = QStringLiteral("main window");
    walk.walk(form.get());
    // The title the frame writes into its top-right corner lies under no other control.
    TFramePicture* corner = form->frame()->picture(QStringLiteral("imgTopRight"));
    const QRect title = frameFallbackTitleRect(corner->size());
    QWidget* client = form->centralWidget();
    for (int x = title.left(); x <= title.right(); x += 4) {
        const QWidget* at = topChildAt(client, corner->mapTo(client, QPoint(x, title.center().y())));
        if (at != corner) {
            walk.cut << QStringLiteral("main window/imgTopRight: its title is covered by %1 at x = %2")
                            .arg(at ? at->objectName() : QStringLiteral("nothing"))
                            .arg(x);
            break;
        }
    }

    walk.where = QStringLiteral("configuration");
    walkModal(
        walk, boxes, [&] { configDialog(data(), CONFIGPAGE_INFO, handle()); },
        [](QWidget* dialog, TextRoomWalk& w) {
            auto* config = static_cast<TConfigForm*>(dialog);
            for (int k = 0; k < TConfigForm::PAGE_COUNT; ++k) {
                QTest::mouseClick(config->pageButtons[k], Qt::LeftButton);
                w.where = QStringLiteral("configuration, page ") + config->shownPageName();
                w.walk(config);
            }
        });
    walk.where = QStringLiteral("backup");
    walkModal(walk, boxes, [&] { backupDialog(data(), font, false, handle()); });
    walk.where = QStringLiteral("restore");
    // The restore asks before its window shows; after the Yes the window stands behind the report of the
    // copy that fails (the backup folder is empty), which leaves the data folder as it was.
    walkModal(
        walk, boxes, [&] { restoreDialog(data(), font, false, handle()); }, {}, platform::MessageAnswer::YES);
    walk.where = QStringLiteral("appointment editor");
    walkModal(walk, boxes, [&] {
        TReminderEntry entry;
        entry.reminderSubject = QStringLiteral("Dentist");
        entry.reminderAlarmType = POPUP;
        TReminderDataRecord record = toReminderRecord(entry);
        TReminderDataRecord result{};
        getDateDialog(&result, 0, font, false, handle(), &record);
        freeReminderTexts(result);
        freeReminderTexts(record);
    });
    walk.where = QStringLiteral("print preview");
    walkModal(walk, boxes, [&] {
        printDialog(600, 400, data(), QString(), 1, QStringLiteral("Tutorial"), 0, font, false, QString(), handle());
    });
    walk.where = QStringLiteral("category design picker");
    walkModal(walk, boxes, [&] { designCategoryDialog(1, font, false, handle()); });
    walk.where = QStringLiteral("page design picker");
    walkModal(walk, boxes, [&] { designPageDialog(1, font, false, handle()); });
    walk.where = QStringLiteral("plugin picker");
    walkModal(walk, boxes, [&] {
        TPlugin slot;
        slot.pluginName = QStringLiteral("Calculator");
        slot.pluginPath = QStringLiteral("/usr/bin/true");
        GetPlugin(slot, font, false, data() + QStringLiteral("Plugins"), handle());
    });
    walk.where = QStringLiteral("welcome");
    walkModal(walk, boxes, [] { showWelcomeDialog(); });
    walk.where = QStringLiteral("about");
    walkModal(walk, boxes, [&] { showAboutDialog(false, handle()); });

    // The alarm popup does not wait for the user.
    walk.where = QStringLiteral("alarm popup");
    showAlarmPopup(QStringLiteral("Reminder"), QStringLiteral("Dentist"), QStringLiteral("Today, Tuesday (May.14)"),
        QStringLiteral("14:30"), QStringLiteral("at work"), 0, false, false, font, handle());
    ASSERT_TRUE(ShowAlarmDialog);
    walk.walk(ShowAlarmDialog.data());
    ShowAlarmDialog->closeDialog();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(walk.cut.isEmpty()) << walk.cut.join(u'\n').toStdString();
}

// The wide sans is wider than the usual sans fonts at nearly every letter; fonts-dejavu-core installs it.
// On the laptop the main window takes the share of the screen a first start gives it.
INSTANTIATE_TEST_SUITE_P(Fonts, TextRoomTest,
    ::testing::Values(TextRoomCase{"DefaultFont", "", 0, {1440, 900}, {1600, 1200}},
        TextRoomCase{"WideSans", "DejaVu Sans", 0, {1440, 900}, {1600, 1200}},
        TextRoomCase{"WideSansAt12PointsOnALaptop", "DejaVu Sans", 12, {1229, 691}, {1366, 768}}),
    [](const ::testing::TestParamInfo<TextRoomCase>& info) { return info.param.name; });

} // namespace
