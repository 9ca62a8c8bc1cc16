/*
 * Tests the shell launching functions by putting a RecordingLauncher in place of the real
 * launcher, so that each launch is stored as a Launch with a kind ("url", "program", "select" or
 * "show"), a target and an argument list, and nothing actually starts. Each test builds files in
 * the fixture's folder, calls openWithShell, shellOpen, openManual, openExplorerAt or
 * openDocument, and compares the recorded launches with an expected list. The list holds only the
 * calls that launched, so a refused call shows up as a launch that is absent. The cases cover how
 * addresses become URLs, how program arguments are split, how the manual and file manager fall
 * back, and how document opening tells documents from files the desktop would run by their
 * content.
 */
#include "common/FilesTestSupport.h"
#include "common/RecordingLauncher.h"
#include "platform/ShellLauncher.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"

using namespace platform;

// The fixture installs its own recorder as the global launcher.
class Shell : public FolderTest {
protected:
    void SetUp() override
    {
        FolderTest::SetUp();
        // This runs after the folder is set up, so the recorder sees only launches made by the
        // test body.
        setShellLauncher(&recorder);
    }
    void TearDown() override
    {
        // The global is reset before the fixture and its recorder member are destroyed, so no
        // later code records into a dead object.
        setShellLauncher(nullptr);
        FolderTest::TearDown();
    }
    // FullyEncoded turns a blank into %20, so "sub dir" gives ".../sub%20dir", the form the
    // recorder stores.
    QString fileUrl(const QString& name) const { return QUrl::fromLocalFile(path(name)).toString(QUrl::FullyEncoded); }
    void makeExecutable(const QString& name, const QByteArray& bytes)
    {
        put(name, bytes);
        // The owner execute bit is added to the existing permissions rather than replacing them.
        QFile::setPermissions(path(name), QFile::permissions(path(name)) | QFile::ExeOwner);
    }

    // The start of a zip archive with one stored file, as far as content sniffing reads it.
    static QByteArray zipWith(const QByteArray& name, const QByteArray& data)
    {
        // The lambda writes a value little-endian in the given number of bytes; for example,
        // le(20, 2) gives the bytes 0x14 0x00.
        auto le = [](quint32 value, int bytes) {
            QByteArray out;
            for (int i = 0; i < bytes; ++i)
                out += char((value >> (8 * i)) & 0xff);
            return out;
        };
        // This is a zip local file header: the signature, version 20, flags and method 0 (stored),
        // four zero bytes of time and date, a CRC left at zero, the compressed and uncompressed
        // sizes (both the data length), the name length and extra length 0, followed by the name
        // and the data themselves.
        return "PK\x03\x04" + le(20, 2) + le(0, 2) + le(0, 2) + le(0, 4) + le(0, 4) + le(quint32(data.size()), 4)
            + le(quint32(data.size()), 4) + le(quint32(name.size()), 2) + le(0, 2) + name + data;
    }

    RecordingLauncher recorder;
};

TEST_F(Shell, AddressesBecomeUrls)
{
    struct Case {
        QString target;
        QString url;
    };
    const Case cases[] = {
        {"Mailto:john@example.org", "mailto:john@example.org"},
        // Everything after "mailto:" is the address: no headers or attachments sneak in.
        {"mailto:a@b.org?attach=/etc/passwd&body=x y", "mailto:a@b.org%3Fattach=/etc/passwd&body=x%20y"},
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"WWW.example.org", "http://www.example.org"},
        {"ftp.example.org/pub", "ftp://ftp.example.org/pub"},
        {"  http://x.org  ", "http://x.org"},
    };
    for (const auto& c : cases) {
        // The list is cleared for each case, so the size check below sees only this target's
        // launch.
        recorder.launches.clear();
        openWithShell(c.target);
        ASSERT_EQ(recorder.launches.size(), 1u) << c.target.toStdString();
        EXPECT_EQ(recorder.launches[0], (Launch{"url", c.url, {}}));
    }
}

TEST_F(Shell, FilesFoldersAndPrograms)
{
    put("notes.txt", "x");
    makeExecutable("tool", "#!/bin/true\n");
    makeExecutable("fake-exe.txt", "MZ not a program here"); // execute bit alone makes no program
    // The quoted Exec path keeps its blank. %U is dropped, %% becomes a single %, and the caller's
    // "-t5" is appended after the entry's own arguments.
    put("app.desktop", "[Desktop Entry]\nName=App, the\nExec=\"/opt/my app/run\" --mode=a,b %U %%\nPath=/opt\n");
    QDir(dir.path()).mkdir("sub dir");

    EXPECT_TRUE(shellOpen(path("notes.txt"), "-x"));
    EXPECT_TRUE(shellOpen(path("sub dir")));
    // The quotes are removed and the text inside them stays one argument, so "; rm -rf /" is never
    // split into a command.
    EXPECT_TRUE(shellOpen(path("tool"), "-t0 -sNow:_\"Dentist; rm -rf /\""));
    EXPECT_TRUE(shellOpen(path("fake-exe.txt")));
    EXPECT_TRUE(shellOpen(path("app.desktop"), "-t5"));
    // A missing file and an empty path both return false and add nothing, so seven calls give five
    // launches.
    EXPECT_FALSE(shellOpen(path("missing.txt")));
    EXPECT_FALSE(shellOpen(""));
    const std::vector<Launch> expected = {
        {"url", fileUrl("notes.txt"), {}},
        {"url", fileUrl("sub dir"), {}},
        {"program", path("tool"), {"-t0", "-sNow:_Dentist; rm -rf /"}},
        {"url", fileUrl("fake-exe.txt"), {}},
        {"program", "/opt/my app/run", {"--mode=a,b", "%", "-t5"}},
    };
    EXPECT_EQ(recorder.launches, expected);
}

TEST_F(Shell, ManualPrefersTheFirstPdfAndFallsBackToTheWeb)
{
    const QString web = "https://www.corvellum.org/files/en/manual/";
    openManual(dir.path(), "Main");
    put("Manual.pdf", "%PDF");
    openManual(dir.path(), "Config");
    put("Corvellum-English.pdf", "%PDF");
    openManual(dir.path() + "/", "Print");
    recorder.urlWorks = false; // the PDF does not open: the web page is tried
    openManual(dir.path(), "Main");
    const std::vector<Launch> expected = {
        {"url", web, {}},
        {"url", fileUrl("Manual.pdf"), {}},
        {"url", fileUrl("Corvellum-English.pdf"), {}},
        {"url", fileUrl("Corvellum-English.pdf"), {}},
        {"url", web, {}},
    };
    EXPECT_EQ(recorder.launches, expected);
}

// An existing file is selected. A missing file shows its parent folder, and a folder is shown even
// when selection is asked for. If the file manager does not answer, the select attempt is followed
// by opening the folder as a plain URL.
TEST_F(Shell, ExplorerSelectsAnExistingFileElseOpensTheFolder)
{
    put("01-01-Category.cvw", "x");
    QDir(dir.path()).mkdir("sub");
    openExplorerAt(path("01-01-Category.cvw"), true);
    openExplorerAt(path("missing.cvw"), true);
    openExplorerAt(path("sub"), false);
    openExplorerAt(path("sub") + "/", true);
    recorder.fileManagerAnswers = false;
    openExplorerAt(path("01-01-Category.cvw"), true);
    const QString folder = QUrl::fromLocalFile(dir.path()).toString(QUrl::FullyEncoded);
    const std::vector<Launch> expected = {
        {"select", fileUrl("01-01-Category.cvw"), {}},
        {"show", folder, {}},
        {"show", fileUrl("sub"), {}},
        {"show", fileUrl("sub"), {}},
        {"select", fileUrl("01-01-Category.cvw"), {}},
        {"url", folder, {}},
    };
    EXPECT_EQ(recorder.launches, expected);
}

// Targets taken from note text: documents and addresses open, nothing ever runs.
TEST_F(Shell, DocumentOpenerNeverStartsAProgram)
{
    put("notes.txt", "x");
    makeExecutable("tool.sh", "#!/bin/sh\ntouch /tmp/ran\n");
    // What the desktop's opener would hand to a shell, wine or java, whatever the execute bits say.
    put("plain-script.txt", "#!/bin/sh\necho hi\n");
    makeExecutable("no-shebang", "touch /tmp/ran\n");
    put("setup.dat", QByteArray("MZ\x90\0\x03", 5));
    put("tool.jar", QByteArray("PK\x03\x04", 4));
    put("run-me.sh", "touch /tmp/ran\n");
    put("Tool.AppImage", "x");
    // Documents stay documents: an execute bit on a binary file is common on shared mounts.
    makeExecutable("scan.pdf", QByteArray("%PDF-1.4\n\0\x01", 12));
    makeExecutable("elf",
        QByteArray("\x7f"
                   "ELF",
            4));
    put("app.desktop", "[Desktop Entry]\nExec=/bin/true\n");
    // On a vfat or SMB share every file carries the execute bit: documents open by their content, whose
    // first bytes need hold no NUL, RTF and SVG among them; other text, entries and unknown data stay
    // refused.
    makeExecutable("share.pdf", "%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");
    makeExecutable("share.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    makeExecutable("share.gif", "GIF89a");
    makeExecutable("letter.odt", zipWith("mimetype", "application/vnd.oasis.opendocument.text"));
    makeExecutable("share.zip", zipWith("a.txt", "hello"));
    makeExecutable("share.doc", QByteArray("\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1\0\0", 10));
    makeExecutable("share.rtf", "{\\rtf1 hello}");
    makeExecutable("share.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    makeExecutable("drawing",
        "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"x\">\n<svg/>");
    // Text documents by their name only: a shell would run them.
    makeExecutable("script.rtf", "touch /tmp/ran\n");
    makeExecutable("script.svg", "touch /tmp/ran # <svg xmlns=\"http://www.w3.org/2000/svg\"/>\n");
    makeExecutable("share.dat", QByteArray("\x01\x02\0\x03", 4));
    makeExecutable("entry", "[Desktop Entry]\nExec=/bin/true\n");
    put("entry-without-bit", "[Desktop Entry]\nExec=/bin/true\n");
    makeExecutable("app", zipWith("META-INF/MANIFEST.MF", "Main-Class: A\n")); // a jar by another name
    // The link points to an executable script, and the case list below expects it to be refused as
    // a program despite its .txt name.
    QFile::link(path("tool.sh"), path("harmless.txt"));
    QDir(dir.path()).mkdir("sub dir");

    struct Case {
        QString target;
        QString url;          // empty: nothing opens
        // Its default is false, so cases without a third field expect the plain NOT_OPENED
        // refusal.
        bool program = false; // refused as a file the desktop would run, not as a missing one
    };
    const Case cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"http://example.org/x", "http://example.org/x"},
        {"ftp.example.org", "ftp://ftp.example.org"},
        {"mailto:a@b.org", "mailto:a@b.org"},
        {path("notes.txt"), fileUrl("notes.txt")},
        {path("scan.pdf"), fileUrl("scan.pdf")},
        {fileUrl("notes.txt"), fileUrl("notes.txt")},
        {path("sub dir"), fileUrl("sub dir")},
        {path("share.pdf"), fileUrl("share.pdf")},
        {path("share.png"), fileUrl("share.png")},
        {path("share.gif"), fileUrl("share.gif")},
        {path("letter.odt"), fileUrl("letter.odt")},
        {path("share.zip"), fileUrl("share.zip")},
        {path("share.doc"), fileUrl("share.doc")},
        {path("app"), fileUrl("app")}, // the desktop sees an archive
        {path("share.rtf"), fileUrl("share.rtf")},
        {path("share.svg"), fileUrl("share.svg")},
        {path("drawing"), fileUrl("drawing")},
        {"ftp", ""},
        {"www", ""},
        {"http:", ""},
        {"HTTP://", ""},
        {"mailto:", ""},
        {"sh", ""},
        {"true", ""},
        {"notes.txt", ""}, // relative: never looked up anywhere
        {path("tool.sh"), "", true},
        {fileUrl("tool.sh"), "", true},
        {path("harmless.txt"), "", true},
        {path("elf"), "", true},
        {path("app.desktop"), "", true},
        {path("plain-script.txt"), "", true},
        {path("no-shebang"), "", true},
        {path("setup.dat"), "", true},
        {path("tool.jar"), "", true},
        {path("run-me.sh"), "", true},
        {path("Tool.AppImage"), "", true},
        {path("missing.txt"), ""},
        {path("script.rtf"), "", true},
        {path("script.svg"), "", true},
        {path("share.dat"), "", true},
        {path("entry"), "", true},
        {path("entry-without-bit"), "", true},
        {"telnet://example.org", ""},
    };
    for (const auto& c : cases) {
        recorder.launches.clear();
        // openDocument returns true exactly when a URL is expected.
        EXPECT_EQ(openDocument(c.target), !c.url.isEmpty()) << c.target.toStdString();
        if (c.url.isEmpty()) {
            // A refusal is checked a second time with tryOpenDocument, which tells a file the
            // desktop would run (NOT_A_DOCUMENT) apart from a bad address or missing file
            // (NOT_OPENED).
            EXPECT_EQ(tryOpenDocument(c.target),
                c.program ? DocumentOpening::NOT_A_DOCUMENT : DocumentOpening::NOT_OPENED)
                << c.target.toStdString();
        }
        const std::vector<Launch> expected
            = c.url.isEmpty() ? std::vector<Launch>{} : std::vector<Launch>{{"url", c.url, {}}};
        // An opened target must give exactly one "url" launch, and a refused one must give none.
        EXPECT_EQ(recorder.launches, expected) << c.target.toStdString();
    }
}
