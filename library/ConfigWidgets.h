#pragma once
// Small builders for the configuration pages' controls, each placed at its pixel bounds.
#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QWidget;
class TPictureButton;
class TQWColorButton;
class TRadioGroup;

// Every hint of the dialog stays up this long.
constexpr int kConfigHintMs = 25000;

QLabel* configLabel(QWidget* parent, const char* name, const QString& text, QRect bounds, int pixels, bool bold,
    const QString& hint = {});
// A heading over a radio group: bold 15 pixels on a light panel.
QLabel* configHeading(QWidget* parent, const char* name, const QString& text, QRect bounds);
TQWColorButton* configColourButton(QWidget* parent, const char* name, const QString& caption, QRect bounds,
    const QString& hint = {});
TPictureButton* configPictureButton(QWidget* parent, const char* name, const QString& caption, QRect bounds,
    const QString& hint);
TRadioGroup* configRadioGroup(QWidget* parent, const char* name, const QStringList& items, QRect bounds,
    const QString& hint = {});
// A one-line label whose text does not fit at its font grows to the right (never over a sibling to its
// right, never past the border of a box it stands in or its parent's edge) and down to the height of a
// line; it never shrinks.
void fitLabelToText(QLabel* label);
// For a label that shows a text already shortened with an ellipsis (a folder): fitLabelToText, and where
// the room is still too small, the text shortened further in its middle to the room.
void fitShortenedText(QLabel* label);
// fitLabelToText for every label inside container.
void fitLabelsToTexts(QWidget* container);
QComboBox* configList(QWidget* parent, const char* name, const QStringList& items, QRect bounds,
    const QString& hint = {});
