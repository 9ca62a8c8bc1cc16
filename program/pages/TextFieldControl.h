#pragma once
// The control class of the text fields. Until the rich-text control is available this is a plain
// QTextEdit with the few settings the pages need; swap the alias to change the class everywhere.
#include <QTextEdit>

class TextFieldStandIn : public QTextEdit {
    Q_OBJECT
public:
    explicit TextFieldStandIn(QWidget* parent = nullptr);

    int maxLength() const { return maxLength_; }
    void setMaxLength(int length) { maxLength_ = length; }
    // Percent of the normal text size.
    int zoom() const { return zoom_; }
    void setZoom(int percent);
    bool wordWrap() const { return lineWrapMode() != NoWrap; }
    void setWordWrap(bool on) { setLineWrapMode(on ? WidgetWidth : NoWrap); }

signals:
    // Raised by the rich-text control; the stand-in has no protected text and no links.
    void protectChange();
    void linkClicked(const QString& link);

private:
    int maxLength_ = 0;
    int zoom_ = 100;
};

#include "platform/RichEdit.h"
using TTextFieldControl = platform::RichEdit;
