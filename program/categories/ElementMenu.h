#pragma once
// The popup menu of the page elements (title line, description lines, text fields). Each entry is shown
// only for the kinds of element it serves; the menu opens for the element under the pointer or, from the
// keyboard, for the focused one.
#include <QObject>

class QAction;
class QMenu;
class QWidget;
class TElementModel;
namespace platform { class RichEdit; }

class TElementMenu : public QObject {
    Q_OBJECT
public:
    // fieldPrint: the window's command "&Printpreview Text", shown for text fields only.
    TElementMenu(TElementModel& elements, QAction* fieldPrint, QWidget* parent);

    QMenu* const pmnRichTextMenu;
    QAction* const mnuFeldDrucken;

    // The text field the menu was opened for; nullptr for other elements.
    platform::RichEdit* popupTextField() const;
    void pmnRichTextMenuOnPopup();

private:
    TElementModel& elements_;
};
