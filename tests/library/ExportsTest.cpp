#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

// The library is bound by name: it must offer exactly the ten dialog functions and nothing else.
TEST(LibraryExports, ExactlyTheTenFunctions)
{
    QProcess nm;
    nm.start(QStringLiteral("nm"),
        {QStringLiteral("-D"), QStringLiteral("--defined-only"), QStringLiteral(CV_DIST_DIR "/System/libcv.so")});
    ASSERT_TRUE(nm.waitForFinished(30000));
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    QStringList names;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u' ', -1);
    names.sort();
    const QStringList expected{"Backup", "ConfigIt", "GetDate", "GetDesignCategory", "GetDesignPage", "PrintIt",
        "ShowAbout", "ShowAlarm", "ShowWelcome", "TestCongruency"};
    EXPECT_EQ(names, expected) << names.join(u' ').toStdString();
}
