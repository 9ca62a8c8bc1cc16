#include "shared/GeneralHelperLibrary.h"
#include "shared/XMLHelperLibrary.h"

#include <gtest/gtest.h>

namespace {
QString line(const QString& value)
{
    return xmlValueLine(8, "userFontMain", 13, value);
}
QString rawLine(const QString& value)
{
    return "        <userFontMain>             = \"" + value + "\" </userFontMain>";
}
} // namespace

TEST(ValueReaders, WriterBuildsTheLineThatReadersTakeApart)
{
    EXPECT_EQ(xmlValueLine(8, "userHotkey", 15, "12"), "        <userHotkey>               = \"12\" </userHotkey>");
    EXPECT_EQ(xmlValueLine(0, "a", 0, "x"), "<a> = \"x\" </a>"); // at least one blank before '='
    EXPECT_EQ(xmlValueLine(2, "a", 1, "one\r\ntwo\rthree\n"), "  <a> = \"one  two three \" </a>");
    EXPECT_EQ(xmlBoolText(true), "TRUE");
    EXPECT_EQ(xmlBoolText(false), "FALSE");
    EXPECT_EQ(readXmlString(line("Arial"), "fb"), "Arial");
    EXPECT_EQ(readXmlTagName(line("Arial")), "userFontMain");
}

TEST(ValueReaders, StringWindowAndMark)
{
    struct Case {
        QString line;
        QString expected;
    };
    const Case cases[] = {
        {rawLine("Arial"), "Arial"},
        {"        <userFontMain>             = \"Arial\"</userFontMain>", ""}, // no blank before '<': no mark
        {rawLine(""), ""},                                                     // empty stays empty
        {rawLine(QString(252, 'v')), QString(252, 'v')},
        {rawLine(QString(253, 'v')), ""}, // the mark falls outside the 255 characters
        {rawLine("a\" <b"), "a"},         // cut at the first mark
        {rawLine("a = \"b"), "a = \"b"},  // only the first '= "' opens the value
        {"no value here", "fallback"}, {"", "fallback"},
        {"<a> =\"x\" </a>", "fallback"}, // no blank between '=' and the quote
    };
    for (const auto& c : cases)
        EXPECT_EQ(readXmlString(c.line, "fallback"), c.expected) << c.line.toStdString();
}

TEST(ValueReaders, IntegerConversionFallbackAndClamps)
{
    struct Case {
        QString value;
        int32_t fallback;
        int32_t expected;
    };
    const Case cases[] = {
        {"12", 7, 12}, {"+12", 7, 12}, {"0", 7, 0}, {"99999", 7, 26}, {"-5", 7, 0}, {"x", 7, 7},
        {"x", 99, 99}, // the fallback is not clamped
        {"", -3, -3}, {" 12", 7, 7}, {"12 ", 7, 7}, {"1.5", 7, 7}, {"0x1A", 7, 7}, {"$1A", 7, 26}, {"$a", 7, 10},
        {"-$3", -1, 0},                                 // -3 clamped
        {"$", 7, 7}, {"-", 7, 7}, {"2147483648", 7, 7}, // out of range fails, it is not clamped
    };
    for (const auto& c : cases)
        EXPECT_EQ(readXmlInteger(rawLine(c.value), c.fallback, 0, 26), c.expected) << c.value.toStdString();

    const int32_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(readXmlInteger(rawLine("-2147483648"), 0, lo, hi), lo);
    EXPECT_EQ(readXmlInteger(rawLine("2147483647"), 0, lo, hi), hi);
    EXPECT_EQ(readXmlInteger(rawLine("$FFFFFFFF"), 0, lo, hi), -1);
    EXPECT_EQ(readXmlInteger(rawLine("$100000000"), 5, lo, hi), 5);
    // A line without '= "' reads its window from the third character on.
    EXPECT_EQ(readXmlInteger("ab42\" </x>", 7, 0, 100), 42);
    EXPECT_EQ(readXmlInteger("        <userFontMain>             = \"12\"</userFontMain>", 7, 0, 26), 7);
}

TEST(ValueReaders, BooleanIsCaseSensitive)
{
    EXPECT_TRUE(readXmlBoolean(rawLine("TRUE"), false));
    EXPECT_FALSE(readXmlBoolean(rawLine("FALSE"), true));
    for (const char* value : {"true", "True", "", "1", "TRUE ", "yes"}) {
        EXPECT_TRUE(readXmlBoolean(rawLine(value), true)) << value;
        EXPECT_FALSE(readXmlBoolean(rawLine(value), false)) << value;
    }
    EXPECT_TRUE(readXmlBoolean("abTRUE\" </x>", false)); // window from the third character
}

TEST(ValueReaders, TagName)
{
    EXPECT_EQ(readXmlTagName("    <userHotkey>   = \"1\" </userHotkey>"), "userHotkey");
    EXPECT_EQ(readXmlTagName("    <Layout>"), "");               // no value line
    EXPECT_EQ(readXmlTagName("    <open = \"1\" no close"), ""); // no '>'
    EXPECT_EQ(readXmlTagName("tag> = \"1\""), "tag");            // no '<': from the line's start
}

TEST(FindLineIndex, WholeLineIgnoringCaseBeforeContainedText)
{
    const QStringList lines = {"  <CorvellumUser>", "<corvellumuser>", "x"};
    EXPECT_EQ(findLineIndex(lines, "<CorvellumUser>"), 1); // whole line, other case, wins over contained
    EXPECT_EQ(findLineIndex({"  <CorvellumUser>", "b"}, "<CorvellumUser>"), 0);
    EXPECT_EQ(findLineIndex({"  <corvellumuser>"}, "<CorvellumUser>"), -1); // contained only case-sensitive
    EXPECT_EQ(findLineIndex({}, "x"), -1);
    EXPECT_EQ(findLineIndex({"a", "b"}, "c"), -1);
}
