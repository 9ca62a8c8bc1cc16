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
QComboBox* configList(QWidget* parent, const char* name, const QStringList& items, QRect bounds, const QString& hint = {});
