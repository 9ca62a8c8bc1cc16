/*
 * Checks two helpers of the category code. The first is the colour text conversion: on output it
 * gives a known colour as its cl name and any other as $ followed by eight hex digits, and on
 * input it takes names in any case, $ hex and signed decimal. The second is the emptiness check,
 * which decides whether a category holds anything at all. Each test runs a table of cases through
 * the same assertions, so a new case needs only a new row.
 */
#include "categories/CategoryColors.h"
#include "categories/CategoryContent.h"

#include <functional>
#include <gtest/gtest.h>

TEST(CategoryColors, WrittenByNameElseAsHexNumber)
{
    // Each pair must hold in both directions: the text is what categoryColorToText produces, and
    // categoryColorFromText must turn it back into the same value. That is why names appear here
    // in their exact cl spelling.
    const std::pair<uint32_t, const char*> cases[] = {
        {0x00000000, "clBlack"},
        {0x00FFFFFF, "clWhite"},
        {0x00F0CAA6, "clSkyBlue"},
        {0x1FFFFFFF, "clNone"},
        {0x20000000, "clDefault"},
        {0xFF00000F, "clBtnFace"},
        {0xFF00001E, "clMenuBar"},
        {0xFF000019, "$FF000019"}, // index 25 has no name
        {0x00123ABC, "$00123ABC"},
    };
    for (const auto& [color, text] : cases) {
        // The streamed text labels a failure with the case that caused it.
        EXPECT_EQ(categoryColorToText(color), QLatin1String(text)) << text;
        EXPECT_EQ(categoryColorFromText(QLatin1String(text)), color) << text;
    }
}

TEST(CategoryColors, ReadsNamesInAnyCaseAndNumbers)
{
    // Reading is more lenient than writing. Names ignore case, $ takes up to eight hex digits
    // ($123456789 has nine and fails), and plain digits are decimal. A negative decimal becomes
    // its 32-bit pattern: 2^32 - 16777201 = 4278190095 = 0xFF00000F. A leading blank, trailing
    // letters, a name with extra letters or a decimal beyond 32 bits each give nullopt.
    const std::pair<const char*, std::optional<uint32_t>> cases[] = {
        {"ClBlack", 0x00000000u},
        {"CLWHITE", 0x00FFFFFFu},
        {"clhotlight", 0xFF00001Au},
        {"$ff", 0x000000FFu},
        {"255", 0x000000FFu},
        {"-16777201", 0xFF00000Fu},
        {"", std::nullopt},
        {"$", std::nullopt},
        {"$123456789", std::nullopt},
        {"12x", std::nullopt},
        {" 12", std::nullopt},
        {"clBlackish", std::nullopt},
        {"99999999999", std::nullopt},
    };
    // Quotes around the text in the message make the empty and blank-led inputs visible.
    for (const auto& [text, color] : cases)
        EXPECT_EQ(categoryColorFromText(QString::fromUtf8(text)), color) << '"' << text << '"';
}

TEST(CategoryContentEmptiness, WhatMakesACategoryNonEmpty)
{
    // base must count as empty even though it holds a tab name of "-", a title of only blank and
    // tab, and three default fields. This proves that none of these placeholder values counts as
    // content.
    const auto base = [] {
        TCategoryContent category;
        category.pages.resize(2);
        category.pages[0].tabName = QStringLiteral("-");
        category.pages[0].titleText = QStringLiteral(" \t");
        category.pages[1].fields.resize(3);
        return category;
    };
    // Each change adds exactly one thing to a fresh base. A tab caption with non-blank text, a
    // visible title, a description or a field flagged non-empty each make the category non-empty.
    const std::pair<const char*, std::function<void(TCategoryContent&)>> cases[] = {
        {"a name", [](TCategoryContent& c) { c.name = QStringLiteral("x"); }},
        {"a tab caption", [](TCategoryContent& c) { c.pages[1].tabName = QStringLiteral(" a "); }},
        {"a visible title", [](TCategoryContent& c) { c.pages[0].titleText = QStringLiteral("t"); }},
        {"a hidden field with text",
            [](TCategoryContent& c) {
                // A hidden field still counts: its isEmpty flag decides, not its visibility.
                c.pages[1].fields[2].visible = false;
                c.pages[1].fields[2].isEmpty = false;
            }},
        {"a visible description",
            [](TCategoryContent& c) { c.pages[1].fields[0].descriptionText = QStringLiteral("d"); }},
    };
    // The unchanged base must be empty, or every case below would pass for the wrong reason.
    EXPECT_TRUE(checkIfCategoryContentIsEmpty(base()));
    for (const auto& [what, change] : cases) {
        TCategoryContent category = base();
        change(category);
        EXPECT_FALSE(checkIfCategoryContentIsEmpty(category)) << what;
    }

    // Hidden titles and descriptions do not count, whatever they hold.
    TCategoryContent hidden = base();
    hidden.pages[0].titleVisible = false;
    hidden.pages[0].titleText = QStringLiteral("t");
    hidden.pages[1].fields[0].descriptionVisible = false;
    hidden.pages[1].fields[0].descriptionText = QStringLiteral("d");
    EXPECT_TRUE(checkIfCategoryContentIsEmpty(hidden));
}
