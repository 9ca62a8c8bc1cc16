/*
 * A modal dialog that edits one plugin slot, made of a name, a target path and an option text, and
 * hands the slot back. GetPlugin builds the form, publishes it in GetPluginForm, runs it with
 * runLibraryDialogOnTop and returns result. result starts as the incoming slot and is overwritten
 * by SavePluginAndExit from the three edit boxes just before accept. A path can be typed, picked
 * in the file chooser or dropped as a file; each route updates the OK, Clear and Test buttons.
 * Clear only blanks the boxes, and OK or Enter is still needed to save that.
 */
#include "library/GetPluginSRC.h"

#include "library/DialogArtwork.h"
#include "library/DialogFrame.h"
#include "library/DialogPlacement.h"
#include "library/DroppedFiles.h"
#include "platform/FileChoosers.h"
#include "platform/Hourglass.h"
#include "shared/PluginDefaults.h"
#include "shared/PluginIcon.h"
#include "shared/PluginStart.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

// Set by GetPlugin for the lifetime of the form; being a QPointer, it reads null once GetPlugin
// has deleted the form.
QPointer<TGetPluginForm> GetPluginForm;

namespace {

// Shown as the tooltip of the whole dialog.
const QString kHint = QStringLiteral(
    "To choose the target for this Plugin, drag and drop a file in this box or enter the targetpath in the "
    "path-box by hand. Permitted are all files, folders, net-folders, e-mail adressen and webpages!");
// The client area: the background picture and the buttons below it.
constexpr QSize kClientSize(385, 234);

// Returns the same widget so that creating, naming and placing fit in one expression.
template <class T> T* placed(T* widget, const char* name, QRect bounds)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(bounds);
    return widget;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, QRect bounds)
{
    return placed(new QLabel(text, parent), name, bounds);
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, QRect bounds)
{
    return placed(new QPushButton(text, parent), name, bounds);
}

} // namespace

TGetPluginForm::TGetPluginForm(const TPlugin& slot, const QString& fontName, const QString& defaultFolder)
    : QDialog(nullptr, kWindowWithoutButtons)
    , result(slot)
{
    setObjectName(QStringLiteral("GetPluginForm"));
    setWindowTitle(QStringLiteral("Plugin Setup"));
    setToolTip(kHint);
    client_ = addCaptionAndSingleBorder(this, kClientSize);
    setAcceptDrops(true);

    // The picture is 223 pixels tall, so it leaves the bottom 11 of the 234-pixel client area
    // uncovered. The buttons at y 190 sit on top of it. The event filter lets a press on it reach
    // dragByBackground.
    imgBackground = label(client_, "imgBackground", QString(), {0, 0, 385, 223});
    imgBackground->setPixmap(QPixmap::fromImage(pictureButtonFace({385, 223}, QColor(228, 236, 246), 0)));
    imgBackground->installEventFilter(this);
    lblPluginName = label(client_, "lblPluginName", QStringLiteral("Name:"), {12, 36, 57, 15});
    edtPluginName = placed(new QLineEdit(slot.pluginName, client_), "edtPluginName", {69, 34, 145, 23});
    lblPluginPath = label(client_, "lblPluginPath", QStringLiteral("Path"), {12, 79, 57, 15});
    // The path box and its chooser button share 290 pixels: the box is 266 wide and the button 24
    // wide, placed at x 335.
    jedPluginPath = placed(new QLineEdit(slot.pluginPath, client_), "jedPluginPath", {69, 77, 290 - 24, 23});
    jedPluginPathButton = placed(new QToolButton(client_), "jedPluginPathButton", {69 + 290 - 24, 77, 24, 23});
    jedPluginPathButton->setText(QStringLiteral("…"));
    lblPluginOption = label(client_, "lblPluginOption", QStringLiteral("Option:"), {12, 122, 57, 15});
    edtPluginOption = placed(new QLineEdit(slot.pluginOption, client_), "edtPluginOption", {69, 120, 145, 23});
    xpbPluginOk = button(client_, "xpbPluginOk", QStringLiteral("&OK"), {11, 190, 73, 21});
    xpbPluginClear = button(client_, "xpbPluginClear", QStringLiteral("Clear"), {96, 190, 73, 21});
    xpbPluginClear->setToolTip(QStringLiteral("Remove this plugin"));
    xpbPluginTest = button(client_, "xpbPluginTest", QStringLiteral("Test"), {180, 190, 73, 21});
    xpbPluginCancel = button(client_, "xpbPluginCancel", QStringLiteral("Cancel"), {283, 190, 90, 21});
    // No button takes Enter for itself; keyPressEvent handles Enter for the whole dialog.
    for (QPushButton* b : {xpbPluginOk, xpbPluginClear, xpbPluginTest, xpbPluginCancel})
        b->setAutoDefault(false);
    // Created first, so the picture must be moved below the later controls, or it would cover
    // them.
    imgBackground->lower();

    // The chooser starts in the slot's own folder, else in the default folder.
    const QFileInfo current(slot.pluginPath.trimmed());
    // absolutePath of an existing file is its folder; of an existing folder, its parent. An empty,
    // cleared or missing path falls back to defaultFolder.
    chooserFolder_ = current.exists() ? current.absolutePath() : defaultFolder;

    QFont font = this->font();
    font.setFamily(fontName);
    setFont(font);

    xpbPluginTest->setEnabled(isLinkOrPath(slot.pluginPath));
    jedPluginChange();
    // jedPluginChange always enables OK, so this line turns it off again: OK stays off until
    // something changes.
    xpbPluginOk->setEnabled(false);

    // textEdited fires only for user typing, not for setText, so code that sets texts must refresh
    // the buttons itself.
    connect(edtPluginName, &QLineEdit::textEdited, this, &TGetPluginForm::jedPluginChange);
    connect(edtPluginOption, &QLineEdit::textEdited, this, &TGetPluginForm::jedPluginChange);
    connect(jedPluginPath, &QLineEdit::textEdited, this, &TGetPluginForm::jedPluginChange);
    connect(jedPluginPathButton, &QToolButton::clicked, this, &TGetPluginForm::jedPluginPathAfterDialog);
    connect(xpbPluginOk, &QPushButton::clicked, this, &TGetPluginForm::xpbPluginOkClick);
    connect(xpbPluginClear, &QPushButton::clicked, this, &TGetPluginForm::xpbPluginClearClick);
    connect(xpbPluginTest, &QPushButton::clicked, this, &TGetPluginForm::xpbPluginTestClick);
    connect(xpbPluginCancel, &QPushButton::clicked, this, &TGetPluginForm::xpbPluginCancelClick);
}

void TGetPluginForm::jedPluginChange()
{
    xpbPluginOk->setEnabled(true);
    const QString name = edtPluginName->text();
    // The path is not counted here. A name of a single space is what Clear writes, so right after
    // Clear (name " ", option empty) this yields false.
    xpbPluginClear->setEnabled((!name.isEmpty() && name != QLatin1String(" ")) || !edtPluginOption->text().isEmpty());
    xpbPluginTest->setEnabled(isLinkOrPath(jedPluginPath->text()));
}

void TGetPluginForm::xpbPluginClearClick()
{
    edtPluginName->setText(QStringLiteral(" "));
    jedPluginPath->setText(QString::fromUtf16(CLEARED_PLUGIN_PATH));
    edtPluginOption->clear();
    jedPluginChange();
    xpbPluginClear->setEnabled(false);
}

void TGetPluginForm::xpbPluginTestClick()
{
    // Runs the target from the current, unsaved texts; testing does not store anything in result.
    platform::showHourglass();
    startPluginTarget(jedPluginPath->text(), edtPluginOption->text());
    platform::hideHourglass();
}

void TGetPluginForm::jedPluginPathAfterDialog()
{
    platform::ChooserRequest request;
    request.folder = false;
    request.title = QStringLiteral("Select a file to use as plugin:");
    request.startFolder = chooserFolder_;
    request.showHidden = true;
    request.parent = this;
    const QString chosen = platform::chooseFile(request);
    // An empty string means the chooser was cancelled; the boxes stay as they were.
    if (chosen.isEmpty())
        return;
    jedPluginPath->setText(chosen);
    // The name derived from the file replaces any name typed before. chooserFolder_ is not updated
    // here.
    edtPluginName->setText(pluginNameOfFile(chosen));
    jedPluginChange();
}

void TGetPluginForm::SavePluginAndExit()
{
    result = {edtPluginName->text(), jedPluginPath->text(), edtPluginOption->text()};
    accept();
}

void TGetPluginForm::dropFile(const QString& file, const QPoint& pos)
{
    // pos is in client coordinates. childAt gives null over bare client area, and such a drop is
    // taken; a drop onto any control other than the picture or the path box is ignored.
    QWidget* target = client_->childAt(pos);
    if (file.isEmpty() || (target && target != imgBackground && target != jedPluginPath))
        return;
    xpbPluginOk->setEnabled(true);
    edtPluginName->setText(pluginNameOfFile(file));
    jedPluginPath->setText(file);
    xpbPluginTest->setEnabled(isLinkOrPath(file));
}

void TGetPluginForm::keyPressEvent(QKeyEvent* event)
{
    // Enter saves even while OK is still disabled.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Saves whatever the boxes hold, even when nothing was edited.
        SavePluginAndExit();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects
}

void TGetPluginForm::dragEnterEvent(QDragEnterEvent* event)
{
    // Accepting only drags that carry a file decides whether a drop is offered at all.
    if (!firstDroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TGetPluginForm::dropEvent(QDropEvent* event)
{
    // The event position is relative to the dialog, which includes the caption above client_, so
    // it is mapped into client coordinates.
    dropFile(firstDroppedFile(event->mimeData()), client_->mapFrom(this, event->position().toPoint()));
    event->acceptProposedAction();
}

bool TGetPluginForm::eventFilter(QObject* watched, QEvent* event)
{
    // When dragByBackground handles the press, returning true keeps it from going any further.
    if (watched == imgBackground && event->type() == QEvent::MouseButtonPress
        && dragByBackground(this, static_cast<QMouseEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

TPlugin GetPlugin(const TPlugin& slot, const QString& fontName, bool stayOnTop, const QString& defaultFolder,
    uint64_t mainHandle)
{
    // The form has no parent. The unique_ptr deletes it once result has been copied for the
    // return.
    const std::unique_ptr<TGetPluginForm> form(new TGetPluginForm(slot, fontName, defaultFolder));
    GetPluginForm = form.get();
    runLibraryDialogOnTop(form.get(), mainHandle, form->size(), stayOnTop);
    return form->result;
}
