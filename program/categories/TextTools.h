#pragma once
// The text tools: the formatting tool bar's commands acting on the last focused element, the element
// menu's formatting, colour, link and insertion commands acting on the element the menu opened for,
// the font colour button, the format brush, links and jump links, date insertion and the play list.
// The main window creates one; it registers its commands and connects itself to the elements.
//
// Formatting: TextTools.cpp; links and jump links: TextLinks.cpp; insertions and play list:
// TextInsertions.cpp.
#include "categories/LaunchRules.h"
#include "categories/TextFormatting.h"
#include "platform/ShellLauncher.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

class QLineEdit;
class QMainWindow;
class TCalendarPanel;
class TCategoryBar;
class TCategoryStore;
class TCommandRegistry;
class TFontColorButton;
class TMainWindowState;
class TPagesAndTabs;
struct TUser;
struct TWindowLayout;

class TTextTools : public QObject {
    Q_OBJECT
public:
    // userData gives the main font and word wrap as they stand; layout the text fields' font size of the
    // moment; calendar the date to insert; dataPath the program's folder, where pictures are chosen from
    // and play lists written.
    TTextTools(QMainWindow& window, TCommandRegistry& commands, TMainWindowState& state, TCategoryStore& store,
        TPagesAndTabs& pages, TCategoryBar& categoryBar, TCalendarPanel& calendar, const TUser& userData,
        const TWindowLayout& layout, const QString& dataPath);

    // The tool bar's target: the last focused text field, or title or description line (kept in the
    // window's state object).
    TTextFieldControl* activeTextField() const;
    QLineEdit* activeEditLine() const;
    void rtfOnEnter(QWidget* field);
    void ctlOnEnter(QWidget* line);
    void clearActiveElements();

    // The colour button of the formatting tool bar (placed by the tool bar's owner).
    TFontColorButton* fontColorButton() const { return fontColorButton_; }

    // Formatting (TextTools.cpp).
    void applyFontColor(QWidget* element, uint32_t color);
    void tbnCopyFormatClick();
    void tbnCopyFormatMouseDown(Qt::MouseButton button);
    void rtfOnMouseUp(QWidget* field);
    // An edit of protected text: unprotects the whole field and lets the edit go ahead, even after a failure.
    static bool protectChange(QWidget* field);
    bool formatBrushArmed() const { return formatBrushArmed_; }
    void tbnInsertImageClick();

    // Links (TextLinks.cpp).
    void ctlInFieldDblClick(QWidget* element);
    void ctlInDescriptionDblClick(QWidget* element);
    void rtfURLClick(QWidget* field, const QString& url);
    QString getDoubleclickLine(TTextFieldControl* field) const;
    bool selectLaunchText(TTextFieldControl* field, const QString& token, int lineIndex);
    void warpToPage(const QString& link);
    void mnuOpenCategoryFolderHereClick();

    // Insertions and the play list (TextInsertions.cpp).
    // "ddd mmm.dd" of the calendar's selected date, in the system's language.
    static QString insertionDateText(const QDate& date);
    void InsertDateInRich(TTextFieldControl* field);
    void InsertDateInEdit(QLineEdit* line);
    void mnuDatumEinfuegenClick(); // "insert date"
    void mnuAllesSpielenClick();   // "play all": the field's media links as one play list
    // "OutList_" + a GUID + ".m3u" in the data folder, one name per run.
    QString GetOutListFileName();
    QString outListFile() const { return outListFile_; }

protected:
    // A right press on a button of the brush command disarms the brush.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void registerCommands();
    void registerInsertionCommands();
    void wire();
    void updateStates();
    bool lock() const;
    // The tool bar's field, or nullptr when it is missing or hidden.
    TTextFieldControl* visibleActiveField() const;
    QLineEdit* visibleActiveLine() const;
    // The element the element menu opened for.
    QWidget* popupElement() const;
    TTextFieldControl* popupField() const;
    void onToolField(void (*operation)(TTextFieldControl*));
    void onPopupField(void (*operation)(TTextFieldControl*));
    // The element menu's element: a text field, or else a title or description line.
    void onPopupElement(const std::function<void(TTextFieldControl*)>& onField,
        const std::function<void(QLineEdit*)>& onLine);
    QDate dateToInsert();
    platform::DocumentOpening openFromNote(const QString& target);
    // A path token of a note opened as a document; a network path or a drive letter names nothing here.
    platform::DocumentOpening openPathFromNote(const QString& token, TTokenKind kind);
    // The box for a token that did not open: not a document, or not found.
    void reportUnopened(const QString& token, bool network, platform::DocumentOpening opening);
    void reportMissingPath(const QString& token, bool network);

    QMainWindow& window_;
    TCommandRegistry& commands_;
    TMainWindowState& state_;
    TCategoryStore& store_;
    TPagesAndTabs& pages_;
    TCategoryBar& categoryBar_;
    TCalendarPanel& calendar_;
    const TUser& userData_;
    const TWindowLayout& layout_;
    const QString& dataPath_;
    TFontColorButton* fontColorButton_;
    TFormatBrush formatBrush_;
    bool formatBrushArmed_ = false;
    QString outListFile_;
};
