#pragma once
// The popup menu of the page elements (title line, description lines, text fields). Each entry is shown
// only for the kinds of element it serves; the menu opens for the element under the pointer or, from the
// keyboard, for the focused one.
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TElementModel;
namespace platform { class RichEdit; }

class TElementMenu : public QObject {
    Q_OBJECT
public:
    TElementMenu(TElementModel& elements, QWidget* parent);

    QMenu* const pmnRichTextMenu;
    QAction* mnuFeldDrucken; // "&Printpreview Text", text fields only

    // The field print; required.
    std::function<void(platform::RichEdit* textField)> printField;

    void pmnRichTextMenuOnPopup();

private:
    TElementModel& elements_;
};
