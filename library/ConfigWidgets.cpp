#include "library/ConfigWidgets.h"

#include "library/DialogArtwork.h"
#include "library/PictureButton.h"
#include "library/RadioGroup.h"
#include "shared/QWColorButton.h"

#include <QComboBox>
#include <QLabel>

namespace {

const QColor kPanel(241, 245, 248);

QFont pixelFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template <class W>
W* placed(W* widget, const char* name, QRect bounds, const QString& hint)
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
    auto* heading = configLabel(parent, name, text, bounds, 15, true);
    heading->setAutoFillBackground(true);
    QPalette colours = heading->palette();
    colours.setColor(QPalette::Window, kPanel);
    heading->setPalette(colours);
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
    button->setColor(QColor(253, 200, 101));
    button->setHotTrack(true);
    button->setHotColor(Qt::white);
    button->setHotFontColor(Qt::white);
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

QComboBox* configList(QWidget* parent, const char* name, const QStringList& items, QRect bounds, const QString& hint)
{
    auto* list = placed(new QComboBox(parent), name, bounds, hint);
    list->addItems(items);
    list->setCurrentIndex(-1);
    return list;
}
