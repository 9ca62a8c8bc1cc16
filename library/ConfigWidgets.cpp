/*
 * Builders that create a Qt control on a parent, give it an object name, fixed pixel bounds and,
 * only when a hint is given, a tooltip lasting kConfigHintMs, then apply one shared look: Times
 * New Roman at a pixel size, the panel colour behind headings and radio groups, and an orange face
 * on both button kinds. The fit functions run once the controls stand in place, because they
 * measure each label against the geometry of its visible siblings. fitLabelsToTexts applies
 * fitLabelToText to every label of a container, and fitShortenedText adds middle elision where
 * growing was not enough.
 */
#include "library/ConfigWidgets.h"

#include "library/DialogArtwork.h"
#include "library/PictureButton.h"
#include "library/RadioGroup.h"
#include "shared/QWColorButton.h"

#include <QComboBox>
#include <QLabel>

namespace {

// Shared by headings and radio groups, so a heading and the group below it have the same
// background.
const QColor kPanel(241, 245, 248);

// Sized in pixels rather than points, so the text keeps its size relative to the fixed pixel
// bounds whatever the screen's resolution.
QFont pixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Common first step of every builder; it returns the pointer typed as W so the caller can go on
// with the subclass's own setters, and an empty hint leaves both the tooltip and its duration
// untouched.
template <class W> W* placed(W* widget, const char* name, QRect bounds, const QString& hint)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(bounds);
    if (!hint.isEmpty()) {
        widget->setToolTip(hint);
        widget->setToolTipDuration(kConfigHintMs);
    }
    return widget;
}

} // namespace

QLabel* configLabel(QWidget* parent, const char* name, const QString& text, QRect bounds, int pixels, bool bold,
    const QString& hint)
{
    auto* label = placed(new QLabel(text, parent), name, bounds, hint);
    label->setFont(pixelFont(pixels, bold));
    return label;
}

QLabel* configHeading(QWidget* parent, const char* name, const QString& text, QRect bounds)
{
    // Bold 15 pixels; no hint is passed, so headings never carry a tooltip.
    auto* heading = configLabel(parent, name, text, bounds, 15, true);
    heading->setAutoFillBackground(true);
    QPalette colours = heading->palette();
    colours.setColor(QPalette::Window, kPanel);
    heading->setPalette(colours);
    // Four pixels keep the text off the panel's left edge; fitLabelToText counts this indent when
    // it measures.
    heading->setIndent(4);
    return heading;
}

TQWColorButton* configColourButton(QWidget* parent, const char* name, const QString& caption, QRect bounds,
    const QString& hint)
{
    auto* button = placed(new TQWColorButton(parent), name, bounds, hint);
    button->setCaption(caption);
    button->setAlignment(TQWColorButton::CENTER);
    button->setMarginHorizontal(2);
    button->setMarginVertical(2);
    // The same face colour configPictureButton uses, so both kinds of button look alike on a page.
    button->setColor(QColor(253, 200, 101));
    button->setHotTrack(true);
    button->setHotColor(Qt::white);
    // Black, not white: a white caption vanishes into the white hot face and the pale pressed twin.
    button->setHotFontColor(Qt::black);
    button->setDownColor(Qt::yellow);
    button->setFontColor(Qt::black);
    button->setFont(pixelFont(17));
    return button;
}

TPictureButton* configPictureButton(QWidget* parent, const char* name, const QString& caption, QRect bounds,
    const QString& hint)
{
    auto* button = placed(new TPictureButton(parent), name, bounds, hint);
    const QColor face(253, 200, 101);
    // Three faces drawn at the button's own size from one colour, for pictureButtonFace states 0,
    // 1 and 2.
    button->setPictures(pictureButtonFace(bounds.size(), face, 0), pictureButtonFace(bounds.size(), face, 1),
        pictureButtonFace(bounds.size(), face, 2));
    button->setCaption(caption);
    button->setFont(pixelFont(17, true));
    return button;
}

TRadioGroup* configRadioGroup(QWidget* parent, const char* name, const QStringList& items, QRect bounds,
    const QString& hint)
{
    auto* group = placed(new TRadioGroup(items, parent), name, bounds, hint);
    group->setAutoFillBackground(true);
    QPalette colours = group->palette();
    colours.setColor(QPalette::Window, kPanel);
    group->setPalette(colours);
    group->setFont(pixelFont(13));
    return group;
}

void fitLabelToText(QLabel* label)
{
    QWidget* parent = label->parentWidget();
    // Pictures, wrapped text, empty text and labels without a parent keep their size, since the
    // width rule below assumes one line of text inside a parent.
    if (!parent || !label->pixmap().isNull() || label->wordWrap() || label->text().isEmpty())
        return;
    const QFontMetrics metrics(label->font());
    const int indent = std::max(0, label->indent()) + 2 * label->margin();
    const QRect placed = label->geometry();
    // The parent's right edge less two pixels is as far as the label may reach unless a sibling
    // stops it first.
    int limit = parent->width() - 2;
    for (const QWidget* sibling : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == label || !sibling->isVisibleTo(parent))
            continue;
        // A sibling that starts right of the label and overlaps its rows caps the growth two
        // pixels before it; a label at x 10 and a sibling at x 70 give a limit of 68, so a wanted
        // width of 80 is cut to 58.
        if (other.left() >= placed.right() && other.top() <= placed.bottom() && other.bottom() >= placed.top())
            limit = std::min(limit, other.left() - 2);
        else if (other.contains(placed.topLeft())) // a box the label stands in: inside its border
            limit = std::min(limit, other.right() - 1);
    }
    // Text width plus the indent, both margins and the frame on both sides.
    const int wanted = metrics.size(0, label->text()).width() + indent + label->frameWidth() * 2;
    // Never narrower than placed, even when the limit lies left of the current right edge.
    const int width = std::max(placed.width(), std::min(wanted, limit - placed.left()));
    // A pixel above and below the line for letters that reach past it (an underscore).
    const int height = std::max(placed.height(), metrics.height() + 2 + label->frameWidth() * 2);
    label->resize(width, height);
}

void fitShortenedText(QLabel* label)
{
    // Growing comes first, so text is shortened only when the room is still too small.
    fitLabelToText(label);
    const QFontMetrics metrics(label->font());
    // The contents width without indent and margins, the same parts fitLabelToText added on top of
    // the text width.
    const int room = label->contentsRect().width() - std::max(0, label->indent()) - 2 * label->margin();
    // elidedText measures by rounded advances; the drawn line may take a pixel more.
    const QString full = label->text();
    // Each pass elides the full text again at one pixel less, until the measured width fits the
    // room or the width reaches zero; eliding from the full text rather than the last result keeps
    // one cut in the middle.
    for (int width = room; width > 0 && metrics.size(0, label->text()).width() > room; --width)
        label->setText(metrics.elidedText(full, Qt::ElideMiddle, width));
}

void fitLabelsToTexts(QWidget* container)
{
    for (QLabel* label : container->findChildren<QLabel*>())
        fitLabelToText(label);
}

QComboBox* configList(QWidget* parent, const char* name, const QStringList& items, QRect bounds, const QString& hint)
{
    auto* list = placed(new QComboBox(parent), name, bounds, hint);
    list->addItems(items);
    // Index -1 leaves no item selected, so the list shows empty until the caller picks one.
    list->setCurrentIndex(-1);
    return list;
}
