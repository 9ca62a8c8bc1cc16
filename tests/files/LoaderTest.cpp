/*
 * Checks what loadXmlLines returns for files put into a test folder: the lines it keeps, the load
 * state of damaged, missing and unreadable files, and how an injected read fault is retried. Each
 * test writes User.xml or Short.xml with put and reads it through the fixture's load, so a fault
 * is injected just before the load it is meant for.
 */
#include "FilesTestSupport.h"
#include "shared/FileOperations.h"

using namespace platform;

class Loader : public FolderTest {
protected:
    TXmlLoadResult load(const QString& name) { return loadXmlLines(path(name), "CorvellumUser", 1); }
};

TEST_F(Loader, LinesStartInsideTheRoot)
{
    // Line endings are mixed (CRLF, LF, a lone CR). The expected lines begin after the opening
    // root line and run through the closing tag and the tail, without their endings, and the
    // Latin-1 byte comes back as the character the header names.
    put("User.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
                    "<!-- Corvellum User-Format 1.0 - Do not change! -->\r\n"
                    "<CORVELLUMUSER>\r\n"
                    "    <Layout>\n"
                    "        <a> = \"\xe4\" </a>\r"
                    "</CorvellumUser>\r\n"
                    "tail\r\n");
    const auto result = load("User.xml");
    ASSERT_EQ(result.xmlLoadState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(result.xmlLines, QStringList({"    <Layout>", QStringLiteral("        <a> = \"\u00e4\" </a>"),
                                   "</CorvellumUser>", "tail"}));
}

TEST_F(Loader, StatesOfDamagedFiles)
{
    struct Case {
        QByteArray content;
        TInternalLoadSaveState state;
    };
    // A file needs a line before the opening root tag and both tags in order. A missing or
    // reversed tag gives RESULT_ERRORINDEX; a file with no content around the tags gives
    // RESULT_ERROREMPTY.
    const Case cases[] = {
        {"", RESULT_ERROREMPTY},
        {"<CorvellumUser>\r\n</CorvellumUser>\r\n", RESULT_ERROREMPTY},
        {"a\r\n<CorvellumUser>\r\nb\r\n", RESULT_ERRORINDEX},
        {"a\r\nb\r\n</CorvellumUser>\r\n", RESULT_ERRORINDEX},
        {"</CorvellumUser>\r\nb\r\n<CorvellumUser>\r\n", RESULT_ERRORINDEX},
        {"x\r\n<CorvellumUser>\r\n</CorvellumUser>", RESULT_LOADSAVEOKAY},
        {"x\r\n  <CorvellumUser> \r\n</CorvellumUser>", RESULT_LOADSAVEOKAY}, // contained, case-sensitive
    };
    for (const auto& c : cases) {
        put("User.xml", c.content);
        const auto result = load("User.xml");
        EXPECT_EQ(result.xmlLoadState, c.state) << c.content.toStdString();
        // A failed load must leave no lines at all, not part of them.
        if (c.state != RESULT_LOADSAVEOKAY) {
            EXPECT_TRUE(result.xmlLines.isEmpty());
        }
    }
}

TEST_F(Loader, MissingAndUnreadableFilesAreRetriedOnce)
{
    EXPECT_EQ(load("User.xml").xmlLoadState, RESULT_ERRORNOTEXISTS);

    put("User.xml", "x\r\n<CorvellumUser>\r\n</CorvellumUser>\r\n");
    // Without a count the fault fails the read and its retry alike, which gives RESULT_ERRORLOCKED
    // rather than RESULT_ERRORNOTEXISTS.
    injectFileFault(FileOp::Read, "User.xml");
    EXPECT_EQ(load("User.xml").xmlLoadState, RESULT_ERRORLOCKED);

    clearFileFaults();
    injectFileFault(FileOp::Read, "User.xml", 1); // the retry succeeds
    EXPECT_EQ(load("User.xml").xmlLoadState, RESULT_LOADSAVEOKAY);

    put("Short.xml", "<CorvellumUser>\r\n</CorvellumUser>\r\n");
    injectFileFault(FileOp::Read, "Short.xml", 1); // the retry reads it: too short
    EXPECT_EQ(load("Short.xml").xmlLoadState, RESULT_ERROREMPTY);
    // With a count of 2 both the read and its one retry fail.
    injectFileFault(FileOp::Read, "Short.xml", 2);
    EXPECT_EQ(load("Short.xml").xmlLoadState, RESULT_ERRORLOCKED);
}
