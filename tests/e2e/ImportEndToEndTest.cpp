// The real program started on a folder with an older database: it asks, converts, reports a failure
// without calling it a success, and the next start finishes the job.
#include "ProgramCopy.h"

#include "common/OldDatabaseFixture.h"
#include "categories/OldCategoryFile.h"
#include "shared/LoadSaveColumn.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kTitle = QStringLiteral("Corvellum 1.9.6 (64bit)");

using e2e::bytesOf;
using e2e::ScopedEnvironment;

// The texts of a category file's fields, in file order.
QStringList fieldTexts(const QString& path)
{
    const QStringList lines = platform::splitLines(platform::fromAnsi(bytesOf(path)));
    TCategoryContent content;
    parseCategoryFile(lines.mid(lines.indexOf(QStringLiteral("<CorvellumCategory>")) + 1), content);
    QStringList texts;
    for (const TCategoryPage& page : content.pages) {
        for (const TCategoryField& field : page.fields) {
            QString rtf;
            for (const QString& line : field.rtfLines)
                rtf += line + QStringLiteral("\r\n");
            texts << plainTextOfRtf(platform::toAnsi(rtf)).trimmed();
        }
    }
    return texts;
}

struct ImportEndToEnd : e2e::PrivateDisplayTest {
    // Starts the copy with the boxes recorded and answered, waits for the end of its start and closes it.
    QString startAndClose(e2e::ProgramCopy& copy, const QString& recordName)
    {
        const QString record = copy.runtimeDir() + u'/' + recordName;
        ScopedEnvironment recordBoxes("CV_MESSAGE_RECORD", record);
        ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes,OK"));
        QProcess* cv = copy.start();
        const QString window = copy.waitForStartedWindow(cv, kTitle);
        EXPECT_FALSE(window.isEmpty());
        EXPECT_EQ(copy.close(cv, window), 0);
        return QString::fromUtf8(bytesOf(record));
    }
};

} // namespace

TEST_F(ImportEndToEnd, ConvertsTheOlderDatabaseAndFailedRunsAreFinishedByLaterStarts)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    copy.closeWelcomeAutomatically = false; // a start that converts an older database shows no welcome box
    const QString folder = copy.folder() + u'/';
    for (const QString& name : QDir(oldDatabaseFixture()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(oldDatabaseFixture() + name, folder + name));
    QFile damaged(folder + "59 Site.QD5");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly) && damaged.write("too short\r\n") > 0);
    damaged.close();

    const QString question = QStringLiteral("Yes\tA database of an older Corvellum Version was found!\\nDo you want to "
                                            "convert the database to the new Version?\n");
    // First start: the save of category 21 fails.
    QString boxes;
    {
        ScopedEnvironment faults("CV_FILE_FAULTS",
            QStringLiteral("Create:02-01-Category.cvw;Write:02-01-Category.cvw"));
        boxes = startAndClose(copy, QStringLiteral("first.txt"));
    }
    EXPECT_TRUE(boxes.startsWith(question)) << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("Category 21: the file 02-01-Category.cvw could not be written; its old "
                                              "file keeps the name \"21 Site.QD5\".")))
        << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("Category 40: the conversion stopped before it")));
    EXPECT_FALSE(boxes.contains(QStringLiteral("successfull")));
    for (const char* name : {"21 Site.QD5", "40 Site.QD5", "60 Site.QD5"})
        EXPECT_EQ(bytesOf(folder + name), bytesOf(oldDatabaseFixture() + name)) << name;
    EXPECT_EQ(bytesOf(folder + "59 Site.QD5"), QByteArray("too short\r\n")); // not reached yet
    EXPECT_TRUE(QFile::exists(folder + "-deprecated-01 Site.QD5"));
    EXPECT_TRUE(QFile::exists(folder + "-deprecated-Config.qd5"));
    EXPECT_EQ(loadColumn(folder + "Column3.xml").columnCategories[19].categoryName, "C3-B20");
    const QStringList first = fieldTexts(folder + "01-01-Category.cvw");
    for (const char* text : {"S1-1-1", "S1-2-1", "S1-5-5", "S1-6-3 plain text\nsecond line"})
        EXPECT_TRUE(first.contains(QString::fromLatin1(text))) << text;

    // Second start: category 21 is converted now, but the old file of 40 cannot be renamed.
    {
        ScopedEnvironment faults("CV_FILE_FAULTS", QStringLiteral("Rename:40 Site.QD5"));
        boxes = startAndClose(copy, QStringLiteral("second.txt"));
    }
    EXPECT_TRUE(boxes.startsWith(question)) << boxes.toStdString();
    EXPECT_TRUE(boxes.contains(QStringLiteral("Category 40: it was converted into 02-20-Category.cvw, but could not be "
                                              "renamed; its old file keeps the name \"40 Site.QD5\".")))
        << boxes.toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("Category 21")));
    EXPECT_EQ(bytesOf(folder + "40 Site.QD5"), bytesOf(oldDatabaseFixture() + "40 Site.QD5"));

    boxes = startAndClose(copy, QStringLiteral("third.txt"));
    EXPECT_TRUE(boxes.startsWith(question)) << boxes.toStdString();
    // The file no start could convert is set aside once and named; the one with a lost mark line is converted.
    EXPECT_TRUE(boxes.contains(QStringLiteral("Category 59: the file is damaged (the file is too short); its old file "
                                              "is kept unchanged as \"%1-not-converted-59 Site.QD5\".")
                                   .arg(folder)))
        << boxes.toStdString();
    EXPECT_FALSE(boxes.contains(QStringLiteral("Category 40")));
    EXPECT_FALSE(boxes.contains(QStringLiteral("Category 60")));
    EXPECT_EQ(bytesOf(folder + "-not-converted-59 Site.QD5"), QByteArray("too short\r\n"));
    EXPECT_TRUE(QFile::exists(folder + "-deprecated-21 Site.QD5"));
    EXPECT_TRUE(QFile::exists(folder + "-deprecated-40 Site.QD5"));
    EXPECT_TRUE(QFile::exists(folder + "-deprecated-60 Site.QD5"));
    const QStringList forty = fieldTexts(folder + "02-20-Category.cvw");
    for (int page = 1; page <= 6; ++page)
        EXPECT_TRUE(forty.contains(QStringLiteral("S40-%1-1").arg(page))) << page;
    const QStringList sixty = fieldTexts(folder + "03-20-Category.cvw");
    for (const char* text : {"S60-1-4", "S60-1-5", "S60-2-1", "S60-3-1"})
        EXPECT_TRUE(sixty.contains(QString::fromLatin1(text))) << text;

    // Nothing is left to convert: the next start asks nothing and shows its window.
    boxes = startAndClose(copy, QStringLiteral("fourth.txt"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.toStdString();
}
