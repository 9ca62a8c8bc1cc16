/*
 * Checks how loadXmlLines reads a user file: which lines it returns, which load state it reports
 * for damaged or unreadable files, how long it waits before its one retry, and which file time it
 * carries. The fixture writes files into a test folder with put, and load passes the root name and
 * 1 as the last argument. The retry tests pass 10000 instead, record each wait through a hook, and
 * reset the hook and any injected faults at the end so later tests start clean.
 */
#include "common/FilesTestSupport.h"
#include "platform/Hourglass.h"
#include "shared/FileOperations.h"

#include <optional>

using namespace platform;

class Loader : public FolderTest {
protected:
    TXmlLoadResult load(const QString& name) { return loadXmlLines(path(name), "CorvellumUser", 1); }
};

TEST_F(Loader, LinesStartInsideTheRoot)
{
    // CRLF, a lone LF and a lone CR each end a line here, and the opening root line is found even
    // in capitals. The returned lines start after that line and run on through the closing tag and
    // the trailing text.
    put("User.xml",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n"
        "<!-- Corvellum User-Format 1.0 - Do not change! -->\r\n"
        "<CORVELLUMUSER>\r\n"
        "    <Layout>\n"
        "        <a> = \"\xe4\" </a>\r"
        "</CorvellumUser>\r\n"
        "tail\r\n");
    const auto result = load("User.xml");
    ASSERT_EQ(result.xmlLoadState, RESULT_LOADSAVEOKAY);
    EXPECT_EQ(result.xmlLines,
        QStringList({"    <Layout>", QStringLiteral("        <a> = \"\u00e4\" </a>"), "</CorvellumUser>", "tail"}));
}

TEST_F(Loader, StatesOfDamagedFiles)
{
    struct Case {
        QByteArray content;
        TInternalLoadSaveState state;
    };
    // Nothing at all, or only the two root lines, counts as empty. A missing opening or closing
    // root line, or a closing line before the opening one, is an index error. Three lines holding
    // both root lines load even without a final line break.
    const Case cases[] = {
        {"", RESULT_ERROREMPTY}, {"<CorvellumUser>\r\n</CorvellumUser>\r\n", RESULT_ERROREMPTY},
        {"a\r\n<CorvellumUser>\r\nb\r\n", RESULT_ERRORINDEX}, {"a\r\nb\r\n</CorvellumUser>\r\n", RESULT_ERRORINDEX},
        {"</CorvellumUser>\r\nb\r\n<CorvellumUser>\r\n", RESULT_ERRORINDEX},
        {"x\r\n<CorvellumUser>\r\n</CorvellumUser>", RESULT_LOADSAVEOKAY},
        {"x\r\n  <CorvellumUser> \r\n</CorvellumUser>", RESULT_LOADSAVEOKAY}, // contained, case-sensitive
    };
    for (const auto& c : cases) {
        put("User.xml", c.content);
        const auto result = load("User.xml");
        EXPECT_EQ(result.xmlLoadState, c.state) << c.content.toStdString();
        // A failed load must hand back no lines, not a partial list.
        if (c.state != RESULT_LOADSAVEOKAY) {
            EXPECT_TRUE(result.xmlLines.isEmpty());
        }
    }
}

// Saves replace a file in one rename, so a missing or short file stays so: only a file that exists but
// cannot be read yet is worth a wait, and never a long one.
TEST_F(Loader, WaitsOnlyForAFileThatCannotBeReadYet)
{
    std::vector<int> waits;
    // The hook records each requested wait in milliseconds, so the expected lists below compare
    // exact wait times.
    setWaitHook([&waits](int ms) { waits.push_back(ms); });
    struct Case {
        const char* what;
        std::optional<QByteArray> content; // none: no file
        int readFaults;
        TInternalLoadSaveState state;
        std::vector<int> waits;
    };
    const QByteArray good = "x\r\n<CorvellumUser>\r\n</CorvellumUser>\r\n";
    // Missing, empty or damaged files fail at once with no wait. A read fault of -1 makes the
    // retry fail too, giving ERRORLOCKED after one 1000 ms wait. A count of 1 fails only the first
    // read, so the retry either loads the file or reports it as short.
    const Case cases[] = {
        {"missing", std::nullopt, 0, RESULT_ERRORNOTEXISTS, {}},
        {"0 bytes", QByteArray(), 0, RESULT_ERROREMPTY, {}},
        {"two lines", "<CorvellumUser>\r\n</CorvellumUser>\r\n", 0, RESULT_ERROREMPTY, {}},
        {"line breaks only", "\r\n\r\n\r\n\r\n", 0, RESULT_ERRORINDEX, {}},
        {"unreadable", good, -1, RESULT_ERRORLOCKED, {1000}},
        {"readable at the retry", good, 1, RESULT_LOADSAVEOKAY, {1000}},
        {"short at the retry", "<CorvellumUser>\r\n</CorvellumUser>\r\n", 1, RESULT_ERROREMPTY, {1000}},
    };
    for (const auto& c : cases) {
        // Each case starts with no file and no faults, so nothing left by the previous case can
        // change its result.
        QFile::remove(path("User.xml"));
        if (c.content)
            put("User.xml", *c.content);
        clearFileFaults();
        if (c.readFaults != 0)
            injectFileFault(FileOp::Read, "User.xml", c.readFaults);
        waits.clear();
        EXPECT_EQ(loadXmlLines(path("User.xml"), "CorvellumUser", 10000).xmlLoadState, c.state) << c.what;
        EXPECT_EQ(waits, c.waits) << c.what;
    }
    clearFileFaults();
    setWaitHook({});
}

// A reader compares this time with the file's later to see another copy's save; it must be the time of the
// lines it holds, also when the file was replaced between a failed read and the retry.
TEST_F(Loader, CarriesTheTimeOfTheFileItRead)
{
    const QByteArray good = "x\r\n<CorvellumUser>\r\n</CorvellumUser>\r\n";
    put("User.xml", good);
    EXPECT_EQ(load("User.xml").fileTime, fileTime(path("User.xml")));

    std::optional<FileTime> replaced;
    // During the one wait the file is replaced by a version with an extra line. The retry then
    // reads the new file, and the time it carries must be the replacement's, not that of the file
    // whose read failed.
    setWaitHook([&](int) {
        put("User.xml.new", good + "y\r\n");
        QFile::remove(path("User.xml"));
        QFile::rename(path("User.xml.new"), path("User.xml"));
        replaced = fileTime(path("User.xml"));
    });
    injectFileFault(FileOp::Read, "User.xml", 1);
    const auto result = loadXmlLines(path("User.xml"), "CorvellumUser", 10000);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(result.fileTime, replaced);
    // The two lines are the closing root tag and the added y line.
    EXPECT_EQ(result.xmlLines.size(), 2);
    clearFileFaults();
    setWaitHook({});

    QFile::remove(path("User.xml"));
    // A missing file carries no time at all.
    EXPECT_FALSE(load("User.xml").fileTime);
}
