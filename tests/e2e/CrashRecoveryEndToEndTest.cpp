// The real program after it was killed: the next start offers a complete copy that an interrupted save
// left, and takes over the category lock that the killed copy held.
#include "TypingSession.h"

#include "categories/CategoryContent.h"
#include "categories/CategoryFileWriter.h"
#include "pages/DesignTables.h"
#include "platform/FileSystem.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;
using e2e::ScopedEnvironment;

constexpr int SHOWN_CATEGORY = 5; // empty after the first start
const QString kCategory = QStringLiteral("01-05-Category.cvw");

struct CrashRecoveryEndToEnd : e2e::FirstStartedSession {
    CrashRecoveryEndToEnd()
        : FirstStartedSession(SHOWN_CATEGORY)
    {
    }

    QString boxes() const { return copy->runtimeDir() + QStringLiteral("/boxes.txt"); }
    QString recordedBoxes() const { return QString::fromUtf8(bytesOf(boxes())); }
};

TEST_F(CrashRecoveryEndToEnd, ACopyThatAnInterruptedSaveLeftIsOfferedAndPutInPlace)
{
    TCategoryContent content;
    TCategoryPage& page = content.pages.emplace_back();
    page.designCode = TWO_FIELDS_HORIZONTAL;
    TCategoryField& field = page.fields.emplace_back();
    field.isEmpty = false;
    field.rtfLines = {QStringLiteral("{\\rtf1\\ansi rescued words\\par"), QStringLiteral("}")};
    const QString leftover = folder + kCategory + QStringLiteral("_{12345678-1234-1234-1234-123456789ABC}.tmp");
    {
        QFile file(leftover);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(writeCategoryFile(content));
    }

    ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("Yes"));
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_EQ(copy->close(cv, window), 0);

    const QStringList shown = recordedBoxes().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(shown.size(), 1) << recordedBoxes().toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Yes\tA save of ") + kCategory)) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"rescued words")) << shown[0].toStdString();
    EXPECT_TRUE(bytesOf(folder + kCategory).contains("rescued words"));
    EXPECT_TRUE(leftovers(folder).isEmpty()) << leftovers(folder).join(u' ').toStdString();
}

TEST_F(CrashRecoveryEndToEnd, TheLockOfAKilledCopyIsTakenOverAtTheNextStart)
{
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"a", "b", "c"}));
    ASSERT_TRUE(e2e::waitUntil([&] { return platform::isReadOnly(folder + kCategory); }));
    cv->kill();
    cv->waitForFinished();

    ScopedEnvironment record("CV_MESSAGE_RECORD", boxes());
    ScopedEnvironment answers("CV_MESSAGE_ANSWERS", QStringLiteral("OK"));
    window = startAndWait(*copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"x", "y"}));
    ASSERT_EQ(copy->close(cv, window), 0);

    const QString shown = recordedBoxes();
    EXPECT_TRUE(shown.startsWith(u"OK\tThis category was still locked by a copy of Corvellum on this computer"))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(u"write protected")) << shown.toStdString();
    EXPECT_TRUE(bytesOf(folder + kCategory).contains("xy"));
    EXPECT_FALSE(platform::isReadOnly(folder + kCategory));
}

} // namespace
