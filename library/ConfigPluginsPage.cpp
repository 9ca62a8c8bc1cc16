/*
 * Builds and runs the Plugins page of the configuration dialog. It shows the slot boxes, each with
 * a status label, an icon and a Set button, over the plugin list that the form holds. The
 * constructor creates the widgets and tags each box, label and button with its 1-based slot
 * number, and eventFilter reads that tag to send left clicks to the picker and file drops to
 * dropFile. loadPlugins must run first, because it fills form_.pluginList. Edits from the picker
 * and from drops go through setSlot, which raises form_.pluginsChanged, and then checkPlugins and
 * refreshPlugins redraw the page. savePlugins writes Plugins.xml only while that flag is set.
 */
#include "library/ConfigPluginsPage.h"

#include "library/ConfigSRC.h"
#include "library/DroppedFiles.h"
#include "library/CongruencySRC.h"
#include "library/GetPluginSRC.h"
#include "shared/PluginDefaults.h"
#include "shared/PluginIcon.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Top edge in pixels of each slot box within the page group, indexed by slot number minus one.
const int kBoxTops[PLUGIN_SLOTS] = {6, 47, 87, 127, 169, 210, 250, 290, 332, 372};
// Tooltip text, given only to the box of slot 1.
const QString kBoxHint = QStringLiteral(
    "To choose the target for this Plugin, drag and drop a file in this box or enter the targetpath in the "
    "path-box by hand. Permitted are all files, folders, net-folders, e-mail adressen and webpages!");

// Copies the label's palette and changes only the text colour, so its other colour roles stay as
// they were.
void setColour(QLabel* label, QColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The page object is parented to the group, so Qt deletes it together with the page widgets.
TConfigPluginsPage::TConfigPluginsPage(TConfigForm& form, QWidget* group, const QString& databasePath)
    : QObject(group)
    , grpPlugins(group)
    , form_(form)
    , databasePath_(databasePath)
{
    // GetPlugin is the default picker; a test can replace runPicker after construction and before
    // any click.
    runPicker = GetPlugin;
    // Slot numbers run from 1 to PLUGIN_SLOTS for object names and tags, and k is the 0-based
    // array index. Slot 3, for example, is grpPlugin3 at index 2 with its top at 87.
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        const size_t k = size_t(n - 1);
        auto* box = new QGroupBox(group);
        box->setObjectName(QStringLiteral("grpPlugin%1").arg(n));
        box->setGeometry(8, kBoxTops[k], 443, 41);
        box->setCursor(Qt::PointingHandCursor);
        box->setAcceptDrops(true);
        if (n == 1)
            box->setToolTip(kBoxHint);
        auto* label = new QLabel(box);
        label->setObjectName(QStringLiteral("lblPlugin%1").arg(n));
        label->setGeometry(20, 18, 350, 16);
        label->setCursor(Qt::PointingHandCursor);
        auto* icon = new QLabel(box);
        icon->setObjectName(QStringLiteral("imgPlugin%1").arg(n));
        icon->setGeometry(2, 18, 16, 16);
        icon->setScaledContents(true);
        auto* set = new QPushButton(QStringLiteral("Set"), box);
        set->setObjectName(QStringLiteral("xpbPluginPath%1").arg(n));
        set->setGeometry(372, 6, 69, 34);
        // The Tag property carries the slot number that slotOf reads back. The icon gets no tag
        // and no filter, so it routes no events.
        for (QObject* control : {static_cast<QObject*>(box), static_cast<QObject*>(label), static_cast<QObject*>(set)})
            control->setProperty("Tag", n);
        // Events on the box and the label go to eventFilter; the Set button works through its
        // clicked signal instead.
        box->installEventFilter(this);
        label->installEventFilter(this);
        // n is captured by value, so each button opens its own slot, and guarded turns any
        // exception into an error box.
        connect(set, &QPushButton::clicked, this, [this, n] { form_.guarded([this, n] { xpbPluginPathClick(n); }); });
        grpPlugin[k] = box;
        lblPlugin[k] = label;
        imgPlugin[k] = icon;
        xpbPluginPath[k] = set;
    }
}

// Returns a reference into the form's list; n must be in 1..PLUGIN_SLOTS, and nothing here checks
// it.
TPlugin& TConfigPluginsPage::slot(int n)
{
    return form_.pluginList.pluginList[size_t(n - 1)];
}

void TConfigPluginsPage::setSlot(int n, const TPlugin& plugin)
{
    // Only a real change marks Plugins.xml for writing.
    if (slot(n) == plugin)
        return;
    slot(n) = plugin;
    form_.pluginsChanged = true;
}

void TConfigPluginsPage::loadPlugins()
{
    // Replaces the whole in-memory list, then branches on how the load went.
    form_.pluginList = loadPluginList(databasePath_ + QStringLiteral("Plugins.xml"));
    switch (form_.pluginList.pluginsInternalLoadSaveState) {
    case RESULT_LOADSAVEOKAY: ApplyPluginsConfigs(); return;
    case RESULT_ERRORNOTEXISTS:
        // The list is cleared before checkPlugins so that filling the defaults starts from empty
        // slots.
        clearPluginList(form_.pluginList);
        checkPlugins();
        refreshPlugins();
        form_.pluginsChanged = true; // a missing file is written at once, with the defaults
        savePlugins();
        return;
    // For any other load state the boxes and buttons are disabled and the status lines hidden, so
    // no click or drop can change slots read from a file that failed to load.
    default:
        for (int k = 0; k < PLUGIN_SLOTS; ++k) {
            grpPlugin[size_t(k)]->setEnabled(false);
            xpbPluginPath[size_t(k)]->setEnabled(false);
        }
        refreshPlugins();
        for (QLabel* label : lblPlugin)
            label->hide();
        return;
    }
}

void TConfigPluginsPage::ApplyPluginsConfigs()
{
    checkPlugins();
    refreshPlugins();
}

void TConfigPluginsPage::checkPlugins()
{
    // Any exception from filling defaults is swallowed and leaves the list as it stood; callers
    // still refresh the page.
    try {
        if (fillDefaultPlugins(form_.pluginList, databasePath_, TPluginDefaultRule::DIALOG))
            form_.pluginsChanged = true;
    } catch (...) {
    }
}

void TConfigPluginsPage::refreshPlugins()
{
    // The web and mail pictures are built once per refresh and shared by all slots.
    const QPixmap web = webPicture();
    const QPixmap mail = mailPicture();
    for (int n = 1; n <= PLUGIN_SLOTS; ++n) {
        const size_t k = size_t(n - 1);
        const TPlugin& plugin = slot(n);
        // A name made of a single space shows as an empty title.
        grpPlugin[k]->setTitle(plugin.pluginName == QLatin1String(" ") ? QString() : plugin.pluginName);
        QLabel* label = lblPlugin[k];
        // isLinkOrPath picks between a green "Installed" line with an icon and a red "Not
        // Installed" line with the icon cleared.
        if (isLinkOrPath(plugin.pluginPath)) {
            label->setText(QStringLiteral("Installed:   ") + shortenTextWithEllipsis(plugin.pluginPath, 35));
            setColour(label, QColor(0, 128, 0));
            setPluginIcon(plugin.pluginPath, imgPlugin[k], web, mail);
        } else {
            // Slots 1 to 6 get a colon in the heading and the others do not; a missing path is cut
            // to 30 characters instead of 35.
            const QString head = n <= 6 ? QStringLiteral("Not Installed:   ") : QStringLiteral("Not Installed    ");
            label->setText(head + shortenTextWithEllipsis(plugin.pluginPath, 30));
            setColour(label, QColor(255, 0, 0));
            imgPlugin[k]->clear();
        }
    }
}

void TConfigPluginsPage::savePlugins()
{
    // With no change since prepare cleared the flag, nothing is written.
    if (!form_.pluginsChanged)
        return;
    // Any nonzero return from savePluginList is reported as locked, and writeFile shows the
    // locked-file message.
    form_.writeFile(QStringLiteral("Plugins.xml"), [this] {
        return savePluginList(form_.pluginList, databasePath_ + QStringLiteral("Plugins.xml"), false) == 0
            ? RESULT_LOADSAVEOKAY
            : RESULT_ERRORLOCKED;
    });
}

void TConfigPluginsPage::xpbPluginPathClick(int n)
{
    // Out-of-range slots are dropped here because slot() does not check.
    if (n < 1 || n > PLUGIN_SLOTS)
        return;
    TPlugin handed = slot(n);
    // A stored option of "0" reaches the picker as empty.
    if (handed.pluginOption == QLatin1String("0"))
        handed.pluginOption.clear();
    // The picker gets the user's main font, the stay-on-top choice, the Plugins folder under the
    // database path as its start folder, and the dialog's native window id.
    const TPlugin chosen = runPicker(handed, form_.userData.userFontMain, form_.cbxStayOnTop->isChecked(),
        databasePath_ + QStringLiteral("Plugins"), uint64_t(form_.winId()));
    // The result is compared with the edited copy. If the slot held option "0" and the picker
    // returns it unchanged with an empty option, nothing is stored and "0" stays.
    if (chosen != handed)
        setSlot(n, chosen);
    // The page redraws even when nothing was chosen, because defaults may fill empty slots.
    checkPlugins();
    refreshPlugins();
}

void TConfigPluginsPage::dropFile(int n, const QString& file)
{
    // Disabled boxes, as after a failed load, take no drops, and an empty file name is ignored.
    if (n < 1 || n > PLUGIN_SLOTS || file.isEmpty() || !grpPlugin[size_t(n - 1)]->isEnabled())
        return;
    TPlugin dropped = slot(n);
    // Only the name and path come from the file; the slot's other fields stay.
    dropped.pluginName = pluginNameOfFile(file);
    dropped.pluginPath = file;
    setSlot(n, dropped);
    checkPlugins();
    refreshPlugins();
}

// Returns 0 for an object without a Tag, meaning it is not a slot control.
int TConfigPluginsPage::slotOf(QObject* watched) const
{
    const QVariant tag = watched->property("Tag");
    return tag.isValid() ? tag.toInt() : 0;
}

bool TConfigPluginsPage::eventFilter(QObject* watched, QEvent* event)
{
    const int n = slotOf(watched);
    if (n < 1)
        return QObject::eventFilter(watched, event);
    auto* box = grpPlugin[size_t(n - 1)];
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // A left release on an enabled box or on its label opens the picker and consumes the
        // event.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && box->isEnabled()) {
            form_.guarded([this, n] { xpbPluginPathClick(n); });
            return true;
        }
        break;
    case QEvent::DragEnter:
    // The decision is made again on each move, so moving onto the Set button turns an accepted
    // drag into a refused one.
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // The Set button is no part of the box for drops.
        const bool onButton
            = watched == box && box->childAt(drag->position().toPoint()) == xpbPluginPath[size_t(n - 1)];
        // A drag is accepted only when the box is enabled, the pointer is not over Set, and the
        // mime data yields a file.
        if (box->isEnabled() && !onButton && !firstDroppedFile(drag->mimeData()).isEmpty())
            drag->acceptProposedAction();
        else
            drag->ignore();
        // Drag events on slot controls are always consumed, whether accepted or not.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // On the label, watched is not the box, so onButton is false there.
        const bool onButton
            = watched == box && box->childAt(drop->position().toPoint()) == xpbPluginPath[size_t(n - 1)];
        if (!onButton)
            form_.guarded([this, n, file = firstDroppedFile(drop->mimeData())] { dropFile(n, file); });
        // A drop over the button is still accepted, but nothing is stored.
        drop->acceptProposedAction();
        return true;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
