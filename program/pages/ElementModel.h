#pragma once
// The elements of the pages (title line, description lines, text fields) as real controls on the
// notebook pages: created on demand, found by their component names, walked in reading order.
// The page table and the tab map it lays out by belong to the pages (TPagesAndTabs).
#include "pages/NameRegistry.h"
#include "pages/PageTable.h"
#include "pages/TextFieldControl.h"
#include "shared/ZoomHelper.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <array>
#include <functional>

class QKeyEvent;
#include <QMenu>
class QMouseEvent;
class QStackedWidget;

// The user settings that a new element takes; its sizes come from the window's layout of the moment.
struct TElementSettings {
    QString userFontMain = QStringLiteral("Times New Roman");
    bool userWordWrap = true;
};

// The answers an element's events need from the program around it; read when the event comes.
class TElementAnswers {
public:
    // A key pressed in an element; true consumes it.
    virtual bool elementKeyDown(QWidget* element, QKeyEvent* event) = 0;
    // A key that types a character, when elementKeyDown let it pass; true swallows it.
    virtual bool elementKeyPress(QWidget* element, QKeyEvent* event) = 0;
    // An edit of protected text in a text field; true lets it go ahead.
    virtual bool protectChange(QWidget* field) = 0;

protected:
    ~TElementAnswers() = default;
};

class TElementModel : public QObject {
    Q_OBJECT
public:
    // pageTable and tabToPage: the tables of the pages that own this model.
    // layout: the window's layout of the moment, which new elements and page designs follow.
    TElementModel(QStackedWidget* notebook, TNameRegistry& registry, TElementAnswers& answers, TPageTable& pageTable,
        TTabToPage& tabToPage, const TWindowLayout& layout, QObject* parent = nullptr);

    // Pages of the loaded category (1..50) and the highest page created so far (never shrinks).
    int numberOfPages = 50;
    int numberOfCreatedPages = 0;

    TElementSettings settings;
    // The element popup menu; popupElement() is the element it was opened for.
    void setElementMenu(QMenu* menu) { elementMenu_ = menu; }
    QWidget* popupElement() const { return popupElement_; }

    // The guard report of a failed operation: the standard error box.
    void reportGuard(const QString& operation) const;
    // Runs body; an exception is reported under the operation's name and gives false.
    bool runGuarded(const QString& operation, const std::function<void()>& body) const;
    // An error box (through the message-box seam).
    void error(const QString& message) const;

    QStackedWidget* notebook() const { return notebook_; }
    TNameRegistry& registry() const { return registry_; }
    const TWindowLayout& layout() const { return layout_; }

    // Lookup without creating; nullptr when missing.
    QWidget* findElement(const QString& name) const { return registry_.find(name); }
    QLineEdit* findTitleLine(int page) const;
    QLineEdit* findDescriptionLine(int page, int field) const;
    TTextFieldControl* findTextField(int page, int field) const;
    // Notebook page of page number 1..50, nullptr when not created.
    QWidget* notebookPage(int page) const;

    // Visible is the control's own flag, whatever its page or window shows.
    static bool isElementVisible(const QWidget* element) { return element && !element->isHidden(); }
    static bool isTextField(const QWidget* element);

    // Name parsing on a control; -1 for nullptr.
    int getPageNumberOfCorvellumElement(const QWidget* element) const;
    int getNumberOfCorvellumElement(const QWidget* element) const; // reports a malformed name
    uint8_t getTypeOfCorvellumElement(const QWidget* element) const;

    // Creators: each reports its own failure and leaves nothing half made.
    void createPage(int page);
    void createTitleLineJvEdit(int page);
    void createDescriptionLineJvEdit(int page, int field);
    void createTextFieldRichEdit(int page, int field);

    // Get-or-create; nullptr (after an error box) when the control could not be made.
    QLineEdit* getTitleLineOfPageIfMissingCreate(int page);
    QLineEdit* getDescriptionLineIfMissingCreate(int page, int field);
    TTextFieldControl* getTextFieldIfMissingCreate(int page, int field);

    // Partners of an element; nullptr for the element itself or a failure.
    QLineEdit* getDescriptionByTextFieldIfMissingCreate(QWidget* element);
    TTextFieldControl* getTextFieldByDescriptionOrTitleIfMissingCreate(QWidget* element);
    QLineEdit* getTitleOfCorvellumElementIfMissingCreate(QWidget* element);

    // First, next and last.
    TTextFieldControl* getFirstTextFieldOfPage(int page);
    QWidget* getFirstFieldElementOfPage(int page);
    QWidget* getFirstElementOfPage(int page);
    TTextFieldControl* getLastVisibleTextFieldOfPage(int page) const;
    QWidget* getNextElementAfterTextField(QWidget* textField) const;

    // Page designs: places, shows and hides the page's controls for a design code and records the
    // code in the page table (fields beyond a fixed design lose their slot flags).
    void makePageDesign(int page, uint8_t code);
    // Lays out every page in tab order with its recorded design (after the window size changed).
    void makeAllPagesDesign();
    void makeAllFollowingPageElementsInvisible(int page, int firstField);
    // A fixed design without field 1's description line shows that text in an empty title line.
    void copyDescriptionLineToTitleLineInSpecialCases(int page, QWidget* textField);

    // Existing elements of a page, numbered runs stopping at the first missing number; nothing is
    // created. readingOrder holds only the visible ones: title, description 1, field 1, ...
    QList<QLineEdit*> descriptionLinesOfPage(int page) const;
    QList<TTextFieldControl*> textFieldsOfPage(int page) const;
    // The highest field number a text field of the page was created with (0: none). Fields are never
    // destroyed and renumbering only exchanges numbers, so no field of the page has a higher one.
    int highestTextField(int page) const { return page >= 1 && page <= MAX_PAGES ? highestTextField_[page] : 0; }
    QList<QWidget*> readingOrder(int page) const;
    // Links a title or description line into the page's tab chain at its position (title 1,
    // description line M at M + 1).
    void placeInTabChain(int page, QWidget* line, int tabPosition);

signals:
    // A notebook page was created (1..50): its background picture goes on it.
    void pageCreated(int page);
    // Every element kind: its text changed.
    void change(QWidget* element);
    // Double-clicks, after the control selected the word under the pointer.
    void lineDoubleClick(QWidget* line);   // title and description lines
    void fieldDoubleClick(QWidget* field); // text fields
    void lineEnter(QWidget* line);         // focus enters a title or description line
    void fieldEnter(QWidget* field);       // focus enters a text field
    void lineMouseDown(QWidget* line, QMouseEvent* event);
    void fieldMouseUp(QWidget* field, QMouseEvent* event);
    void linkClick(QWidget* field, const QString& link);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Page and element number parsed from the name; false when either is outside the scheme.
    bool addressOf(const QWidget* element, int& page, int& number) const;
    QLineEdit* makeLine(int page, const QString& name, bool title, int tabPosition);
    void wire(QWidget* element);

    QStackedWidget* notebook_;
    TNameRegistry& registry_;
    TElementAnswers& answers_;
    TPageTable& pageTable_;
    TTabToPage& tabToPage_;
    const TWindowLayout& layout_;
    QPointer<QMenu> elementMenu_;
    QPointer<QWidget> popupElement_;
    bool deliveringDoubleClick_ = false;
    std::array<int, MAX_PAGES + 1> highestTextField_{};
};
