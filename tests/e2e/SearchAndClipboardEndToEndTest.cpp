// The real program on a fresh copy of its folder: the search box finds a word in another column, Enter in
// a title line moves on to the field below, and a page copied with Ctrl+Shift+C and pasted with Ctrl+V
// into another category is in both after a restart.
#include "TypingSession.h"

#include "common/CategoryFiles.h"
#include "shared/LoadSaveUser.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using e2e::bytesOf;

QStringList keysOf(const QString& word)
{
    QStringList keys;
    for (QChar c : word)
        keys << QString(c);
    return keys;
}

struct SearchAndClipboardEndToEnd : e2e::TypingSession {
    QString folder;

    // A first start, then the files written and User.xml showing button `category` of column 1.
    bool prepare(e2e::ProgramCopy& copy, int category, const std::function<void()>& write)
    {
        folder = copy.folder() + u'/';
        QProcess* cv = nullptr;
        const QString first = startAndWait(copy, cv);
        if (first.isEmpty() || copy.close(cv, first) != 0)
            return false;
        write();
        TUser user = loadUser(folder + "User.xml", folder);
        user.userSelectedColumn = 1;
        user.userColumn1.columnLastSelectedCategory = uint8_t(category);
        user.userColumn1.columnLastSelectedPage = 1;
        return saveUser(user, folder + "User.xml", true) == RESULT_LOADSAVEOKAY;
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
};

TEST_F(SearchAndClipboardEndToEnd, SearchBoxFindsAWordThatOnlyCategory45Holds)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(prepare(copy, 5, [this] {
        writeFile("03-05-Category.cvw", categoryFileWithPages({"nothing here", "a zebracorn grazes"}));
    }));
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, QStringList{"F4"} + keysOf("zebracorn") + QStringList{"Return"}));
    // Leaving waits for the running search, so the window closes on what the search showed.
    ASSERT_EQ(copy.close(cv, window), 0);

    const TUser user = loadUser(folder + "User.xml", folder);
    EXPECT_EQ(user.userSelectedColumn, 3);
    EXPECT_EQ(user.userColumn3.columnLastSelectedCategory, 5);
    EXPECT_EQ(user.userColumn3.columnLastSelectedPage, 2);
    EXPECT_TRUE(bytesOf(folder + "03-05-Category.cvw").contains("zebracorn"));
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

TEST_F(SearchAndClipboardEndToEnd, EnterInTheTitleLineMovesToTheFirstField)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(
        prepare(copy, 5, [this] { writeFile("01-05-Category.cvw", categoryFileWithPages({QString()}, false)); }));
    QProcess* cv = nullptr;
    const QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    // Down in the search box goes to the page's first element, its title line.
    ASSERT_TRUE(type(window, QStringList{"F4", "Down"} + keysOf("Head") + QStringList{"Return"} + keysOf("Body")));
    ASSERT_EQ(copy.close(cv, window), 0);

    const QByteArray saved = bytesOf(folder + "01-05-Category.cvw");
    EXPECT_TRUE(saved.contains("\"Head\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("Body")) << saved.constData();
    EXPECT_FALSE(saved.contains("HeadBody")) << saved.constData();
}

TEST_F(SearchAndClipboardEndToEnd, PageCopiedIntoAnotherCategoryIsInBothAfterARestart)
{
    e2e::ProgramCopy copy(*display);
    ASSERT_TRUE(copy.valid());
    ASSERT_TRUE(prepare(copy, 5, [this] { writeFile("01-05-Category.cvw", categoryFileWithPages({"copied words"})); }));
    QProcess* cv = nullptr;
    QString window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    // Copy the page, show column 2 (its first category is empty) and paste.
    ASSERT_TRUE(type(window, {"ctrl+shift+c", "ctrl+2", "ctrl+v"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    EXPECT_TRUE(bytesOf(folder + "01-05-Category.cvw").contains("copied words"));
    EXPECT_TRUE(bytesOf(folder + "02-01-Category.cvw").contains("copied words"));

    // Loaded and saved again by a second run, both keep the page.
    window = startAndWait(copy, cv);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(type(window, {"ctrl+1"}));
    ASSERT_EQ(copy.close(cv, window), 0);
    EXPECT_TRUE(bytesOf(folder + "01-05-Category.cvw").contains("copied words"));
    EXPECT_TRUE(bytesOf(folder + "02-01-Category.cvw").contains("copied words"));
    EXPECT_TRUE(leftovers(folder).isEmpty());
}

} // namespace
