#pragma once
// A small box that Enter and Esc close.
#include <QDialog>
#include <QKeyEvent>

class TKeyClosedDialog : public QDialog {
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: accept(); return;
        default: QDialog::keyPressEvent(event);
        }
    }
};
