#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A real QMessageBox blocks a test run for ever; every box must go through the seam.
TEST(SourceRules, OnlyTheSeamOpensMessageBoxes)
{
    const QString root = QStringLiteral(CV_SOURCE_DIR);
    const QString seam = root + QStringLiteral("/platform/MessageBoxes.");
    QStringList offenders;
    for (const char* folder : {"platform", "shared", "library", "program"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder), {"*.cpp", "*.h"}, QDir::Files,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!path.startsWith(seam) && file.open(QIODevice::ReadOnly) && file.readAll().contains("QMessageBox"))
                offenders << path.mid(root.size() + 1);
        }
    }
    EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char(' ')).toStdString();
}

}
