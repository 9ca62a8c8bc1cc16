#include "categories/CategoryFileWriter.h"
#include "categories/SearchPrescan.h"
#include "common/FileTimes.h"
#include "platform/AnsiText.h"
#include "platform/FileFaults.h"
#include "platform/RichEdit.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writeCategory(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    TCategoryContent content;
    TCategoryPage& page = content.pages.emplace_back();
    page.tabName = QStringLiteral("Page");
    page.designCode = 1;
    TCategoryField& field = page.fields.emplace_back();
    platform::RichEdit rich;
    rich.setPlainText(text);
    field.rtfLines = platform::splitLines(platform::fromAnsi(rich.streamOut()));
    field.isEmpty = false;
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(writeCategoryFile(content));
    return path;
}

} // namespace

// A result found ahead is the search's only while its file is as it was scanned; a file changed after
// the scan is scanned again and its hit found.
TEST(SearchPrescan, UsesAResultFoundAheadOnlyWhileItsFileIsUnchanged)
{
    QTemporaryDir dir;
    const QString unchanged = writeCategory(dir, QStringLiteral("01-02-Category.cvw"), QStringLiteral("hay"));
    const QString changed = writeCategory(dir, QStringLiteral("01-03-Category.cvw"), QStringLiteral("straw"));
    const QString needle = QStringLiteral("needle");
    TSearchPrescan prescan;
    prescan.start({unchanged, changed}, needle);
    prescan.waitForDone();

    // Reading the unchanged file again would fail and count as a possible hit: the result found ahead holds.
    platform::injectFileFault(platform::FileOp::Read, QStringLiteral("01-02-Category.cvw"));
    EXPECT_FALSE(prescan.check(unchanged, needle));
    platform::clearFileFaults();

    writeCategory(dir, QStringLiteral("01-03-Category.cvw"), QStringLiteral("needle"));
    moveFileTimeOn(changed);
    EXPECT_TRUE(prescan.check(changed, needle));
    // Another text than the one scanned ahead is scanned on the spot.
    EXPECT_TRUE(prescan.check(unchanged, QStringLiteral("hay")));
}
