#pragma once
// The popup menu of the page elements (title line, description lines, text fields). Its entries are
// commands of the window's registry; commands of areas not built yet show disabled until their area adds
// them. Each time the menu opens, the entries follow the element it was opened for: its selection, its
// kind, the clipboard, and the freeform and full-page modes.
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TCommandRegistry;
class TElementModel;
class TMainWindowState;
namespace platform {
class RichEdit;
}

// The caption of the element menu's "&Find" entry for a selection, or empty when the entry is hidden:
// 1 to 34 characters that are not only blanks; line breaks become blanks.
QString searchShortCaption(const QString& selection);

class TElementMenu : public QObject {
    Q_OBJECT
public:
    // lockActualCategory: the edit lock that the background colours take; calendarDate: the calendar's
    // selected date for the "&Insert Date" caption.
    TElementMenu(TElementModel& elements, TCommandRegistry& commands, const TMainWindowState& state,
        std::function<bool()> lockActualCategory, std::function<QDate()> calendarDate, QWidget* parent);

    QMenu* const pmnRichTextMenu;
    QMenu* const mnuFormat; // font, colour and paragraph entries; text fields only
    QMenu* const mnuBackgroundColor;

    // The text field the menu was opened for; nullptr for other elements.
    platform::RichEdit* popupTextField() const;
    void pmnRichTextMenuOnPopup();

private:
    void setEnabled(const QString& name, bool enabled);
    void setVisible(const QString& name, bool visible);

    TElementModel& elements_;
    TCommandRegistry& commands_;
    const TMainWindowState& state_;
    const std::function<QDate()> calendarDate_;
};
