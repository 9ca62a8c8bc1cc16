// A damaged category file either reads back with every note in it or is called damaged: a load that
// dropped content must never pass as complete, since the next save would write the loss to disk.
#include "CategoryFileFixtures.h"
#include "categories/CategoryFileLines.h"
#include "categories/CategoryFileReader.h"
#include "categories/CategoryFileWriter.h"
#include "shared/XMLHelperLibrary.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tells whether line i carries user text that a load must keep. Value lines are recognised by
// their tag. RTF lines are found by walking upward from i: reaching a <FieldContent> start above i
// means i lies inside content. Reaching a </FieldContent> end or any other tag line first means it
// does not. The start line itself is not content, since the walk then returns j != i, which is
// false.
bool isContentLine(const QStringList& lines, qsizetype i)
{
    static const QStringList textTags{"PageName", "PageDescriptionLineText", "FieldDecriptionLine"};
    if (textTags.contains(readXmlTagName(lines[i])))
        return true;
    // RTF lines: between a content start line and its end line.
    for (qsizetype j = i; j >= 0; --j) {
        const QString trimmed = lines[j].trimmed();
        // An end line found first, including line i itself, means i is at or behind the close of a
        // content block.
        if (trimmed == u"</FieldContent>")
            return false;
        if (trimmed == u"<FieldContent>")
            return j != i;
        // Line i may itself start with '<' and still be RTF, so only tag lines above it end the
        // search.
        if (j != i && trimmed.startsWith(u'<'))
            return false;
    }
    return false;
}

// True when every line of pieces appears, in order, among the lines that a save of read would write.
bool savedAgainKeeps(const TCategoryContent& read, const QStringList& pieces)
{
    // Writes read back out and looks for pieces as an ordered subsequence of the saved lines.
    // Example: pieces {a, b} against saved {x, a, y, b} match at 1 and then at 3, so the result is
    // true. Against {b, a}, a matches at 1, b is then searched from 2 and not found, so the result
    // is false.
    const QStringList saved = linesAfterRoot(writeCategoryFile(read));
    qsizetype at = 0;
    for (const QString& piece : pieces) {
        while (at < saved.size() && saved[at] != piece)
            ++at;
        // The post-increment both checks that a match was found and moves past it, so one saved
        // line never matches two pieces.
        if (at++ >= saved.size())
            return false;
    }
    return true;
}

// Ten pages of four fields each, every field with a description and three lines of text.
QStringList tenPageFile(uint8_t design = FOUR_FIELDS_SQUARES)
{
    // Each field's description and RTF text name its page and field, so any lost or misplaced note
    // shows up as a missing piece.
    TCategoryContent category;
    category.name = QStringLiteral("big");
    for (int p = 1; p <= 10; ++p) {
        TCategoryPage page;
        page.tabName = QStringLiteral("P%1").arg(p);
        page.designCode = design;
        for (int k = 1; k <= 4; ++k) {
            page.fields.push_back(textField(QStringLiteral("d%1.%2").arg(p).arg(k), 0x00FFFFFF,
                {QStringLiteral("{\\rtf1"), QStringLiteral("note %1.%2\\par").arg(p).arg(k), QStringLiteral("}")}));
            page.fields.back().position = {k * 10, k * 10, 2000, 2000};
        }
        category.pages.push_back(page);
    }
    // The lines are returned in the form parseCategoryFile takes them: everything behind the root
    // start line.
    return linesAfterRoot(writeCategoryFile(category));
}

// Gives the index of the n-th line equal to text, counting from 1; --n reaches 0 on that match. A
// missing line records a test failure and returns 0, so the damage lands on the first line instead
// of crashing the test.
int nth(const QStringList& lines, const QString& text, int n)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i] == text && --n == 0)
            return int(i);
    ADD_FAILURE() << "no line " << text.toStdString();
    return 0;
}

// The block of one more page or field, taken from a file written with it.
QStringList blockOf(const QStringList& file, const QString& first, const QString& last)
{
    // The end line is searched from the start line on, so an end tag belonging to an earlier block
    // is never taken.
    const qsizetype from = file.indexOf(first);
    return file.mid(from, file.indexOf(last, from) - from + 1);
}

} // namespace

// Each named damage is applied to a fresh ten-page file, and the parse must return
// RESULT_ERRORINDEX. None of them may load as complete.
TEST(CategoryFileDamage, NamedDamagesCallTheFileDamaged)
{
    struct Case {
        const char* what;
        std::function<void(QStringList&)> damage;
    };
    const Case cases[] = {
        {"field id out of range",
            [](QStringList& l) { l[nth(l, categoryFieldLine(1), 1)] = categoryFieldLine(999999999); }},
        {"emptiness flag misspelt",
            [](QStringList& l) {
                // Only the value is changed, so the tag is still found and the misspelt value
                // itself must be caught.
                l[nth(l, xmlValueLine(16, "FieldIsEmpty", 1, "FALSE"), 1)]
                    = xmlValueLine(16, "FieldIsEmpty", 1, "FALSX");
            }},
        {"field tag misspelt",
            [](QStringList& l) {
                l[nth(l, categoryFieldLine(2), 1)] = QStringLiteral("            <Fie1d id = \"2\" >");
            }},
        {"content end damaged",
            [](QStringList& l) {
                // The third content end line is garbled, so that field's RTF has no proper end.
                l[nth(l, CATEGORY_CONTENT_END_LINE.toString(), 3)] = QStringLiteral("                </FieldContnt>");
            }},
        {"content end missing", [](QStringList& l) { l.removeAt(nth(l, CATEGORY_CONTENT_END_LINE.toString(), 5)); }},
        {"unknown page design",
            [](QStringList& l) {
                // Searches for a design line from page 4's page line on, so the design of page 4
                // or a later page is changed.
                const qsizetype at
                    = l.indexOf(QRegularExpression(QStringLiteral(" *<PageDesign>.*")), nth(l, categoryPageLine(4), 1));
                ASSERT_GE(at, 0);
                l[at].replace(QStringLiteral("FOUR_FIELDS_SQUARES"), QStringLiteral("FOUR_FIELDS_CIRCLES"));
                // Guards that the replacement happened, so the case really tests an unknown design
                // and not an intact file.
                ASSERT_TRUE(l[at].contains(u"CIRCLES")) << l[at].toStdString();
            }},
        {"empty flag with pages",
            [](QStringList& l) { l.insert(0, xmlValueLine(0, CATEGORY_EMPTY_TAG.toString(), 1, "TRUE")); }},
        {"page line of the last page damaged",
            [](QStringList& l) { l[nth(l, categoryPageLine(10), 1)] = QStringLiteral("        <Page id = \"x\" >"); }},
        {"a 51st page",
            [](QStringList& l) {
                // Pages 11 to 51 behind page 10, copies of page 10 with their own numbers.
                const QStringList page10 = blockOf(l, categoryPageLine(10), QStringLiteral("        </Page>"));
                // The copies go in before the content end line; at advances with each insert, so
                // they stay in order behind page 10. Pages 11 to 51 make 51 pages, one more than
                // the 50 that TablesStopAtTheirLimits shows the writer storing.
                qsizetype at = l.indexOf(QStringLiteral("    </CategoryContent>"));
                for (int id = 11; id <= 51; ++id) {
                    QStringList copy = page10;
                    // Only the page line is renumbered; each copy keeps page 10's tab name and
                    // fields.
                    copy[0] = categoryPageLine(id);
                    for (const QString& line : copy)
                        l.insert(at++, line);
                }
            }},
        {"a fifth field on a four-field page",
            [](QStringList& l) {
                // Field 4 is copied as field 5 and inserted before the first page end, so page 1
                // holds five fields while its design has four.
                QStringList field = blockOf(l, categoryFieldLine(4), QStringLiteral("            </Field>"));
                field[0] = categoryFieldLine(5);
                qsizetype at = nth(l, QStringLiteral("        </Page>"), 1);
                for (const QString& line : field)
                    l.insert(at++, line);
            }},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh file, so damages never pile up.
        QStringList lines = tenPageFile();
        c.damage(lines);
        TCategoryContent read;
        EXPECT_EQ(parseCategoryFile(lines, read), RESULT_ERRORINDEX) << c.what;
    }

    // A FREEFORM page holds 64 fields; the writer stores no more, so a 65th means damage.
    TCategoryContent wide;
    // 65 fields are given, but the clean parse of the written file first confirms that it loads as
    // okay.
    wide.pages.emplace_back().designCode = FREEFORM;
    for (int k = 1; k <= 65; ++k)
        wide.pages[0].fields.push_back(
            textField(QStringLiteral("f%1").arg(k), 0x00FFFFFF, {QStringLiteral("{\\rtf1 x}")}));
    QStringList lines = linesAfterRoot(writeCategoryFile(wide));
    TCategoryContent read;
    ASSERT_EQ(parseCategoryFile(lines, read), RESULT_LOADSAVEOKAY);
    // Field 64's block is cloned as field 65 and placed before the only page end.
    QStringList field = blockOf(lines, categoryFieldLine(64), QStringLiteral("            </Field>"));
    field[0] = categoryFieldLine(65);
    qsizetype at = lines.indexOf(QStringLiteral("        </Page>"));
    for (const QString& line : field)
        lines.insert(at++, line);
    EXPECT_EQ(parseCategoryFile(lines, read), RESULT_ERRORINDEX);
}

TEST(CategoryFileDamage, EverySingleLineDamageKeepsAllContentOrIsCalledDamaged)
{
    // Every line of the golden file is damaged in turn, in each of five ways. The parse must then
    // either report RESULT_ERRORINDEX or give content whose re-save still holds every content line
    // of the undamaged file. The damaged line itself is exempt when the damage destroys it.
    const QStringList whole = linesAfterRoot(goldenBytes("category.cvw"));
    ASSERT_GT(whole.size(), 100);
    struct Damage {
        const char* what;
        std::function<QStringList(QStringList, qsizetype)> apply;
        bool keepsLine; // the damaged line's own content survives the damage
    };
    const Damage damages[] = {
        {"removed",
            [](QStringList l, qsizetype i) {
                l.removeAt(i);
                return l;
            },
            false},
        {"doubled",
            [](QStringList l, qsizetype i) {
                // A doubled line keeps its text, so its content must still come back, and
                // keepsLine is true.
                l.insert(i, l[i]);
                return l;
            },
            true},
        {"garbled",
            [](QStringList l, qsizetype i) {
                l[i] = QStringLiteral("#%&!");
                return l;
            },
            false},
        {"cut in half",
            [](QStringList l, qsizetype i) {
                l[i].truncate(l[i].size() / 2);
                return l;
            },
            false},
        {"lower case",
            [](QStringList l, qsizetype i) {
                // Page lines in capitals still load in the reader tests, so a lowered tag line may
                // load. A lowered text line, however, changes its content.
                l[i] = l[i].toLower();
                return l;
            },
            false},
    };
    int readWhole = 0, calledDamaged = 0;
    for (const Damage& damage : damages) {
        for (qsizetype n = 0; n < whole.size(); ++n) {
            QStringList pieces;
            // pieces holds the content lines that must survive: all of them, without line n unless
            // the damage keeps it. Content is judged on the undamaged file.
            for (qsizetype i = 0; i < whole.size(); ++i)
                if ((i != n || damage.keepsLine) && isContentLine(whole, i))
                    pieces << whole[i];
            TCategoryContent read;
            // apply takes whole by value, so each round damages a fresh copy.
            const TInternalLoadSaveState state = parseCategoryFile(damage.apply(whole, n), read);
            if (state == RESULT_LOADSAVEOKAY) {
                ++readWhole;
                EXPECT_TRUE(savedAgainKeeps(read, pieces)) << "line " << n << " " << damage.what;
            } else {
                ++calledDamaged;
                // A failed load must be the index error and not another state.
                EXPECT_EQ(state, RESULT_ERRORINDEX) << "line " << n << " " << damage.what;
            }
        }
    }
    // Both outcomes occur: harmless damage (a colour, a blank line) still loads.
    EXPECT_GT(readWhole, 0);
    EXPECT_GT(calledDamaged, 0);
}
