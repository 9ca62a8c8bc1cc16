// The tutorial categories shipped in resources/dist/Tutorial. Their content is written here; the files
// are made from it by the program's own writer:
//   CV_WRITE_TUTORIAL=<folder> test_categories --gtest_filter='TutorialFiles.Write*'
#include "CategoryStoreTestSupport.h"
#include "common/FirstStartTestSupport.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "categories/CategoryWidgets.h"
#include "pages/DesignTables.h"
#include "shared/DesignGeometry.h"
#include "shared/LoadSaveUser.h"
#include "platform/rtf/RtfReader.h"
#include "shared/FileOperations.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {

// Fields are listed in the design's order: index f is design field f + 1, as descriptionShown
// looks it up.
struct TTutorialField {
    const char* description; // null where the page design shows no description line
    const char* text;        // paragraphs split by "\n"; a paragraph starting with "# " is a bold heading
};
// design is stored as the page's designCode and picks the fixed layout. The shipped-files test
// requires as many fields as getFieldNumberByPageDesign gives for it.
struct TTutorialPage {
    const char* tab;
    const char* title;
    uint8_t design;
    std::vector<TTutorialField> fields;
};
// file is the name under resources/dist/Tutorial. Its digits also choose the button in
// TutorialSave. name is not compared with what the file reads back.
struct TTutorialCategory {
    const char* file;
    const char* name;
    std::vector<TTutorialPage> pages;
};

// A function-local static built on the first call and shared by all three tests. Categories and
// pages are in file and tab order, and the shipped-files test compares them by index.
const std::vector<TTutorialCategory>& tutorial()
{
    static const std::vector<TTutorialCategory> categories{
        {"t01-01-Category.cvw", "Tutorial",
            {{"Welcome", "Welcome to Corvellum", ONE_FIELD,
                 {{nullptr,
                     "Corvellum keeps your notes and appointments together in one window.\n"
                     "# How your notes are organised\n"
                     "The buttons on the right are your categories: three columns of twenty.\n"
                     "A category holds up to 50 pages, shown as tabs below the notes.\n"
                     "A page has a title line and one or more text fields, most of them with a description "
                     "line above.\n"
                     "# Saving\n"
                     "There is nothing to save by hand: your notes are written when you change category "
                     "and when you leave Corvellum."}}},
                {"Categories", "Categories", TWO_FIELDS_VERTICAL,
                    {{"Open and rename",
                         "Click a category button to open that category.\n"
                         "Double-click a button to give the category a new name."},
                        {"Colours",
                            "Give important categories a colour of their own so that you find them at a glance.\n"
                            "The three columns start as Tutorial, Column two and Column three."}}},
                {"Pages", "Pages and tabs", ONE_FIELD,
                    {{nullptr,
                        "Click a tab to show its page.\n"
                        "Double-click a tab to rename the page.\n"
                        "Drag a tab to another place to move the page.\n"
                        "Pages can be inserted and deleted from the menu."}}},
                {"Fields", "Writing in fields", TWO_FIELDS_HORIZONTAL,
                    {{nullptr,
                         "The arrow keys leave a field at its edges and go on in the next one.\n"
                         "Enter in a title or description line moves to the field below.\n"
                         "Ctrl+Space shows the field on the whole page and back."},
                        {"Formatting keys",
                            "Ctrl+B bold, Ctrl+K italic, Ctrl+U underline, Ctrl+D strike out.\n"
                            "Ctrl+R red text, Ctrl+G grey text, Ctrl+N normal text again.\n"
                            "Alt+D inserts the date chosen in the calendar."}}}}},
        {"t01-02-Category.cvw", "Examples",
            {{"Shopping", "Shopping list", ONE_FIELD, {{nullptr, "Bread\nApples\nCoffee\nBatteries for the torch"}}},
                {"Week", "My week", SEVEN_FIELDS_WEEK,
                    {{"Monday", "Dentist at 9"}, {"Tuesday", "Pay the rent"}, {"Wednesday", "Swimming"},
                        {"Thursday", "Call the garage"}, {"Friday", "Dinner with friends"}, {"Saturday", "Market"},
                        {"Sunday", "Rest"}}},
                {"Contacts", "People and places", TWO_FIELDS_VERTICAL,
                    {{"Library", "City library\nOpen Monday to Saturday\nBooks are due after four weeks"},
                        {"Plumber", "Ask for an appointment in the morning\nHas the key to the cellar"}}}}},
        {"t01-03-Category.cvw", "Manual",
            {{"Search", "Finding notes", ONE_FIELD,
                 {{nullptr,
                     "Type a word into the search box and press Enter.\n"
                     "Corvellum looks through all categories and shows the first page that holds the word, "
                     "with the word selected.\n"
                     "Press Enter again to go on to the next place."}}},
                {"Appointments", "Appointments and alarms", TWO_FIELDS_VERTICAL,
                    {{"The appointment list",
                         "The appointment list shows what is coming, with date, time, subject and priority.\n"
                         "An appointment can repeat and can raise an alarm at the time you choose."},
                        {"Calendar and next appointment",
                            "The calendar shows the month; the bar with the next appointment reminds you of what "
                            "comes next."}}},
                {"Backup", "Keeping your notes safe", ONE_FIELD,
                    {{nullptr,
                        "Configuration, Backup copies all your categories and settings to a folder of your "
                        "choice.\n"
                        "The Restore facility in the same place brings them back."}}},
                {"Keys", "Useful keys", ONE_FIELD,
                    {{nullptr,
                        "F11 brings Corvellum to the front, whatever program you are working in.\n"
                        "Alt+A selects the whole text of a field."}}}}},
        {"t01-20-Category.cvw", "Links",
            {{"Jumps", "Links between your notes", ONE_FIELD,
                 {{nullptr,
                     "A category number and a page number in brackets make a link: double-click (1/1) to go back "
                     "to the welcome page, or [2/2] to see the week of the examples.\n"
                     "The categories are counted over the three columns: 21 is the first button of column two.\n"
                     "# Addresses\n"
                     "Click a web address such as www.example.org to open it in your browser.\n"
                     "Double-click a mail address to write a new mail."}}},
                {"Tools", "Formatting and insertions", TWO_FIELDS_VERTICAL,
                    {{"The formatting tool bar",
                         "Select some text, then use the buttons for bold, italic, underline, colours, bullets "
                         "and indents.\n"
                         "The brush copies the format of the selection to the next text you click."},
                        {"Insertions",
                            "Alt+D or the date button inserts the date chosen in the calendar.\n"
                            "Play All in the menu of a field plays the files listed in it, one a line."}}}}},
    };
    return categories;
}

// Splits on "\n" only, so each piece becomes one paragraph. The text is read as Latin-1.
QStringList paragraphs(const char* text)
{
    return QString::fromLatin1(text).split(u'\n');
}

// Whether the page design shows the field's description line: a line it hides is never saved.
bool descriptionShown(uint8_t design, size_t field)
{
    // The layout is taken on a default grid; only the field placements and their description
    // visibility matter here. Layout field numbers start at 1.
    for (const TFieldPlacement& placement : fixedPageDesignLayout(TLayoutGrid{}, design).fields)
        if (placement.field == int32_t(field + 1))
            return placement.descriptionVisible;
    // A field the layout does not place counts as having no visible description.
    return false;
}

// Builds the text in a real TTextFieldControl so that rtfLinesOfField writes it the same way the
// program writes a field.
QStringList rtfLinesFor(const char* text)
{
    TTextFieldControl field;
    // The font of a field at the first start, not the machine's own: the program's first save of a page
    // that was shown writes it.
    field.document()->setDefaultFont(QFont(TUser().userFontMain, 10));
    QTextCursor cursor(field.document());
    // Every run gets Arial at 10 points set explicitly. Headings differ only in bold weight, so
    // the plain text read back is the same apart from the removed "# ".
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat heading = plain;
    heading.setFontWeight(QFont::Bold);
    bool first = true;
    for (const QString& paragraph : paragraphs(text)) {
        // A new block goes before each paragraph except the first, so n paragraphs make n blocks
        // with no empty block at the end.
        if (!first)
            cursor.insertBlock();
        first = false;
        // Only a paragraph starting with "#" followed by a blank is a heading; mid(2) removes both
        // characters.
        const bool isHeading = paragraph.startsWith(QLatin1StringView("# "));
        cursor.insertText(isHeading ? paragraph.mid(2) : paragraph, isHeading ? heading : plain);
    }
    return rtfLinesOfField(&field);
}

// Turns one tutorial category into the structure the category writer takes. Every field is marked
// non-empty. A null description gives descriptionVisible false and an empty descriptionText, since
// QString::fromLatin1 of a null pointer yields a null string.
TCategoryContent contentOf(const TTutorialCategory& category)
{
    TCategoryContent content;
    content.name = QString::fromLatin1(category.name);
    for (const TTutorialPage& source : category.pages) {
        TCategoryPage page;
        page.tabName = QString::fromLatin1(source.tab);
        page.titleText = QString::fromLatin1(source.title);
        page.designCode = source.design;
        for (const TTutorialField& from : source.fields) {
            TCategoryField field;
            field.descriptionVisible = from.description != nullptr;
            field.descriptionText = QString::fromLatin1(from.description);
            field.isEmpty = false;
            field.rtfLines = rtfLinesFor(from.text);
            page.fields.push_back(field);
        }
        content.pages.push_back(page);
    }
    return content;
}

// Reads the RTF back into a QTextDocument and compares only its plain text. toPlainText separates
// paragraphs with "\n", matching the tutorial source.
QString plainText(const QStringList& rtfLines)
{
    QTextDocument document;
    // The stored lines are joined with CR LF and handed over as Latin-1 bytes.
    platform::rtf::loadRtf(document, rtfLines.join(QStringLiteral("\r\n")).toLatin1());
    return document.toPlainText();
}

QString shippedPath(const TTutorialCategory& category)
{
    // CV_SOURCE_DIR is joined as a string literal at compile time, so the tests read the files in
    // the source tree.
    return QStringLiteral(CV_SOURCE_DIR "/resources/dist/Tutorial/") + QLatin1StringView(category.file);
}

} // namespace

// Writes nothing unless the variable names a folder. Each file is written with the program's own
// writer and replaces any file of the same name. A failed open stops the test and leaves the files
// already written in place.
TEST(TutorialFiles, WriteFromTheContentAbove)
{
    const QString folder = qEnvironmentVariable("CV_WRITE_TUTORIAL");
    if (folder.isEmpty())
        GTEST_SKIP() << "set CV_WRITE_TUTORIAL to a folder to write the tutorial files";
    for (const TTutorialCategory& category : tutorial()) {
        QFile file(folder + u'/' + QLatin1StringView(category.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writeCategoryFile(contentOf(category)));
    }
}

// Each shipped file is checked in two steps. First the parsed content must match the tutorial
// table page by page and field by field. Then writing it again must give exactly the file's bytes.
TEST(TutorialFiles, ShippedFilesHoldTheTutorialAndReadBackUnchanged)
{
    for (const TTutorialCategory& category : tutorial()) {
        SCOPED_TRACE(category.file);
        // The loaded lines must come from a file whose root element has the category file's name.
        const TXmlLoadResult loaded = loadXmlLines(shippedPath(category), QStringLiteral("CorvellumCategory"), 0);
        ASSERT_EQ(loaded.xmlLoadState, RESULT_LOADSAVEOKAY);
        TCategoryContent read;
        ASSERT_EQ(parseCategoryFile(loaded.xmlLines, read), RESULT_LOADSAVEOKAY);

        ASSERT_EQ(read.pages.size(), category.pages.size());
        for (size_t p = 0; p < read.pages.size(); ++p) {
            const TTutorialPage& source = category.pages[p];
            const TCategoryPage& page = read.pages[p];
            EXPECT_EQ(page.tabName, source.tab);
            EXPECT_EQ(page.titleText, source.title);
            EXPECT_EQ(page.designCode, source.design);
            ASSERT_EQ(page.fields.size(), source.fields.size());
            // The count of fields in the table is also checked against the design itself, not only
            // against the file.
            EXPECT_EQ(int(page.fields.size()), getFieldNumberByPageDesign(source.design));
            for (size_t f = 0; f < page.fields.size(); ++f) {
                // Checks the table, not the file: a description is given exactly where the design
                // shows the line.
                EXPECT_EQ(source.fields[f].description != nullptr, descriptionShown(source.design, f)) << f;
                EXPECT_EQ(page.fields[f].descriptionVisible, source.fields[f].description != nullptr);
                EXPECT_EQ(page.fields[f].descriptionText, QString::fromLatin1(source.fields[f].description));
                QString expected = QString::fromLatin1(source.fields[f].text);
                // Removes the heading marks from the expected text, because the read-back plain
                // text has lost them.
                expected.replace(QLatin1StringView("# "), QString());
                EXPECT_EQ(plainText(page.fields[f].rtfLines), expected);
            }
        }
        QFile file(shippedPath(category));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // What the program writes when the user saves the category unchanged (the name comes from the
        // column file).
        read.name = QString::fromLatin1(category.name);
        EXPECT_EQ(writeCategoryFile(read), file.readAll());
    }
}

// The first save of a shipped category, every page seen, writes the file as shipped: nothing that the
// pages hold is dropped (a page with one field shows no description line, so it has none), and a save cut
// short leaves a copy that holds the same text as the file.
struct TutorialSave : storetest::StoreTest { };

// Copies each shipped file into the store's folder, opens it as column 1 at the button named in
// the file name, and forces every field's text to load. It then saves and requires the same bytes
// as shipped.
TEST_F(TutorialSave, ShippedCategoriesSaveBackTheSameBytes)
{
    for (const TTutorialCategory& category : tutorial()) {
        SCOPED_TRACE(category.file);
        const QString name = QLatin1StringView(category.file).mid(1); // "01-03-Category.cvw"
        const QByteArray shipped = bytesOf(shippedPath(category));
        ASSERT_TRUE(QFile::copy(shippedPath(category), dir.filePath(name)));
        // The copy gets owner read and write, whatever permissions the source file had, so the
        // store can lock it and write it again.
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(name), QFile::ReadOwner | QFile::WriteOwner));
        auto c = copy();
        // mid(3, 2) of "01-03-Category.cvw" is "03", so button 3; "01-20-Category.cvw" gives
        // button 20.
        const int button = name.mid(3, 2).toInt();
        c->currentAddress = [button] { return TCategoryAddress{1, button}; };
        c->shownCategoryName = QString::fromLatin1(category.name);
        c->store->LoadCategory();
        // The store must have resolved the address to exactly the copied file.
        ASSERT_EQ(c->path(), dir.filePath(name));
        ASSERT_EQ(c->pages->numberOfPages(), int(category.pages.size()));
        TElementModel& elements = c->pages->elements();
        // Pages are numbered from 1, and numberOfCreatedPages bounds the loop. Each field's
        // deferred RTF is loaded so that it holds its text as a shown page would.
        for (int page = 1; page <= elements.numberOfCreatedPages; ++page)
            for (const TTextFieldControl* field : elements.textFieldsOfPage(page))
                field->loadDeferredRtf();

        // The save needs the lock. categoryChanged is set by hand because nothing was edited, and
        // the assert below shows that the save cleared it.
        ASSERT_TRUE(c->store->lockActualCategory());
        c->store->categoryChanged = true;
        c->store->SaveCategory();
        ASSERT_FALSE(c->store->categoryChanged);
        // Both sides are compared as std::string so that a failure prints the two contents.
        EXPECT_EQ(bytesOf(c->path()).toStdString(), shipped.toStdString());
    }
}
