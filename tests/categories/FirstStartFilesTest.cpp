/*
 * Tests three first-start operations. copyTutorialFiles moves files named
 * Tutorial/t01-NN-Category.cvw into the data folder as 01-NN-Category.cvw.
 * previousInstallationFolders builds the list of folders to search for an earlier installation.
 * The detection functions report every such folder that holds a database. The write, read, exists
 * and entries helpers take paths relative to data(), and boxes collects the texts of the message
 * boxes shown.
 */
#include "common/FirstStartTestSupport.h"
#include "categories/FirstStartFiles.h"

class TutorialCopyTest : public DataFolderTest {
protected:
    // Each tutorial file holds "tutorial NN", so a copied file can be told from one already in the
    // data folder.
    void ship(std::initializer_list<const char*> numbers)
    {
        for (const char* number : numbers)
            write(QStringLiteral("Tutorial/t01-%1-Category.cvw").arg(QLatin1StringView(number)),
                QByteArray("tutorial ") + number);
    }
};

TEST_F(TutorialCopyTest, TutorialFilesBecomeCategoriesOfColumnOneAndTheEmptyFolderGoes)
{
    ship({"01", "02", "03"});
    // A read-only tutorial file is still moved, and its copy ends up writable.
    platform::setReadOnly(data() + "Tutorial/t01-02-Category.cvw", true);
    copyTutorialFiles(data());

    EXPECT_EQ(read("01-01-Category.cvw"), "tutorial 01");
    EXPECT_EQ(read("01-02-Category.cvw"), "tutorial 02");
    EXPECT_EQ(read("01-03-Category.cvw"), "tutorial 03");
    EXPECT_FALSE(platform::isReadOnly(data() + "01-02-Category.cvw"));
    // Once every file has been moved, the Tutorial folder is removed, and no message is shown.
    EXPECT_FALSE(exists("Tutorial"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(TutorialCopyTest, ExistingCategoriesAndOlderDatabasesKeepTheirNumbers)
{
    // Number 02 already exists as a category, and numbers 01 and 20 have an older database
    // whatever its letter case. Those three tutorial files stay in Tutorial, so the folder stays
    // too. Only 03 is moved.
    ship({"01", "02", "03", "20"});
    write("01-02-Category.cvw", "mine");
    write("01 site.qd5", "older database"); // any letter case
    write("20 Site.QD5", "older database");
    copyTutorialFiles(data());

    EXPECT_FALSE(exists("01-01-Category.cvw"));
    EXPECT_EQ(read("01-02-Category.cvw"), "mine");
    EXPECT_EQ(read("01-03-Category.cvw"), "tutorial 03");
    EXPECT_FALSE(exists("01-20-Category.cvw"));
    EXPECT_EQ(entries("Tutorial"), (QStringList{"t01-01-Category.cvw", "t01-02-Category.cvw", "t01-20-Category.cvw"}));
}

TEST_F(TutorialCopyTest, AFailedRenameSkipsOnlyThatFile)
{
    ship({"01", "02"});
    write("Tutorial/Readme.txt");
    // The rename fault hits only t01-01. It stays behind with Readme.txt, which is not a tutorial
    // file, while t01-02 is still moved.
    platform::injectFileFault(platform::FileOp::Rename, "t01-01-Category.cvw");
    copyTutorialFiles(data());

    EXPECT_FALSE(exists("01-01-Category.cvw"));
    EXPECT_EQ(read("01-02-Category.cvw"), "tutorial 02");
    EXPECT_EQ(entries("Tutorial"), (QStringList{"Readme.txt", "t01-01-Category.cvw"}));
}

TEST(PreviousInstallationFolders, SearchOrderSkipsTheFixedPlaceThatIsTheProgramFolder)
{
    const TInstallationRoots roots{"/drive/Program Files/", "/drive/"};
    // For each of the two names, the list holds the first root, then the second root, then the
    // second root's five other program folder names: 7 entries. The neighbour of the program
    // folder, /apps/QD5/, comes last, for 15 in all.
    const QStringList expected{"/drive/Program Files/Corvellum/", "/drive/Corvellum/", "/drive/Programme/Corvellum/",
        "/drive/Programme (x86)/Corvellum/", "/drive/Program Files (x86)/Corvellum/",
        "/drive/Archivos de programas/Corvellum/", "/drive/Archivos de programas (x86)/Corvellum/",
        "/drive/Program Files/QD5/", "/drive/QD5/", "/drive/Programme/QD5/", "/drive/Programme (x86)/QD5/",
        "/drive/Program Files (x86)/QD5/", "/drive/Archivos de programas/QD5/",
        "/drive/Archivos de programas (x86)/QD5/", "/apps/QD5/"};
    // /apps/Corvellum/ is the running program's folder, and no entry of the list equals it.
    EXPECT_EQ(previousInstallationFolders(roots, "/apps/Corvellum/"), expected);

    // Folders that differ only in letter case are both searched; the predecessor's folder beside the
    // data folder is left out when it is one of the others.
    const QStringList other = previousInstallationFolders({"/opt/", "/home/u/"}, "/opt/Corvellum/");
    EXPECT_EQ(other.size(), 16);
    EXPECT_EQ(other.first(), "/opt/Corvellum/");
    EXPECT_EQ(other.last(), "/home/u/Archivos de programas (x86)/QD5/");
    // /opt/QD5/ is not among the /OPT/ entries, so it is kept. It closes the list as the folder
    // beside the program folder.
    EXPECT_EQ(previousInstallationFolders({"/OPT/", "/home/u/"}, "/opt/Corvellum/").last(), "/opt/QD5/");
}

class PreviousInstallationTest : public DataFolderTest {
protected:
    TInstallationRoots roots() const { return {data() + "opt/", data() + "home/"}; }
    // Builds the expected box text. It is compared exactly, CR LF included.
    static QString message(const QString& folder)
    {
        return "Attention! Corvellum detected a database of a previous installation in " + folder
            + "\r\nThis database will not be imported automatically, but you can restore it if you need it with "
              "the Restore Facillity (in the Configuraration -> Backup).";
    }
};

TEST_F(PreviousInstallationTest, EveryFolderWithADatabaseIsReportedButNotTheDataFolder)
{
    // The data folder lies among the searched folders. Its own category file is not reported.
    const QString dataFolder = data() + "home/Program Files/Corvellum/";
    write("home/Program Files/Corvellum/01-01-Category.cvw"); // the running program's own data
    write("opt/Corvellum/01-01-Category.cvw");
    // A database is recognised by category 1 or by an NN name ending in .QD5 in any case. The
    // Backup subfolder is searched, and an empty Backup folder reports nothing.
    write("home/Corvellum/02-01-Category.cvw"); // no category 1: nothing to report
    write("home/QD5/Backup/01 SITE.QD5");
    write("home/Program Files/QD5/Backup/01-01-Category.cvw");
    QDir().mkpath(data() + "home/Programme/Corvellum/Backup");

    // Returns true because at least one folder was reported. The reports come in search order.
    EXPECT_TRUE(detectPreviousInstallations(dataFolder, roots()));
    EXPECT_EQ(boxes.texts(),
        (QStringList{message(data() + "opt/Corvellum/"), message(data() + "home/QD5/Backup/"),
            message(data() + "home/Program Files/QD5/Backup/")}));
}

TEST_F(PreviousInstallationTest, NothingFoundShowsNothing)
{
    write("home/QD5/readme.txt");
    write("home/Program Files/Corvellum/01-01-Category.cvw");
    // The data folder is recognised in any letter case, also as the Backup subfolder of a searched one.
    EXPECT_FALSE(detectPreviousInstallations(data() + "HOME/Program Files/Corvellum/", roots()));
    write("home/Corvellum/Backup/01-01-Category.cvw");
    // The second argument names the data folder in another case. It matches the folder's Backup
    // subfolder, so its category file is not reported.
    EXPECT_FALSE(detectPreviousDatabaseInFolder(data() + "home/Corvellum/", data() + "home/Corvellum/backup/"));
    EXPECT_TRUE(boxes.texts().isEmpty());
}
