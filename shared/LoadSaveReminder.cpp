/*
 * Keeps the reminder panel's settings in a fixed XML line layout. loadReminderConfigFile starts
 * from defaultReminderConfig and lets readReminderConfigLines overwrite it. The five column blocks
 * and the grid flag are read at fixed line numbers, and the window and preview values at fixed
 * offsets after their section line, which findEqualLineIndex finds. buildReminderConfigLines
 * writes the same lines in the order those offsets expect, so a change to either side must be made
 * to both. saveReminderConfigFile overwrites the file with them and reduces the result to
 * RESULT_LOADSAVEOKAY or RESULT_ERRORLOCKED.
 */
#include "shared/LoadSaveReminder.h"

#include "shared/FileOperations.h"
#include "shared/SettingsLines.h"
#include "shared/XMLHelperLibrary.h"

namespace {

const QString kRootName = QStringLiteral("CorvellumReminderConfiguration");
// Written as the first line instead of a generic file head; the root's opening tag follows it.
const QString kReminderConfigDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
constexpr int kRetryWaitMs = 1;

// Each table pairs an enumeration value with the word the file holds; enumFromWord reads through
// it and wordFromEnum writes through it.
constexpr std::pair<uint8_t, const char*> kShowWords[]
    = {{ALWAYSVISIBLE, "ALWAYSVISIBLE"}, {INTELLIGENTVISIBLE, "INTELLIGENTVISIBLE"}, {NEVERVISIBLE, "NEVERVISIBLE"}};
constexpr std::pair<uint8_t, const char*> kEntryWords[] = {{TOPENTRY, "TOPENTRY"}, {TOPENTRYMEDIUM, "TOPENTRYMEDIUM"},
    {TOPENTRYHIGH, "TOPENTRYHIGH"}, {NEXTDUEENTRY, "NEXTDUEENTRY"}, {NEXTDUEENTRYMEDIUM, "NEXTDUEENTRYMEDIUM"},
    {NEXTDUEENTRYHIGH, "NEXTDUEENTRYHIGH"}};

QString tagLine(int indent, const QString& text)
{
    return QString(indent, u' ') + text;
}

void appendBounds(QStringList& out, const TBounds& b)
{
    out << xmlValueLine(12, QStringLiteral("Left"), 3, QString::number(b.left))
        << xmlValueLine(12, QStringLiteral("Top"), 4, QString::number(b.top))
        << xmlValueLine(12, QStringLiteral("Width"), 2, QString::number(b.width))
        << xmlValueLine(12, QStringLiteral("Height"), 1, QString::number(b.height));
}

// Each of the four values falls back to 0 and is held to lowest..highest, so the preview, read
// with -1000..20000, can lie further out than the main window, read with 0..10000.
TBounds readBounds(const QStringList& lines, int first, int32_t lowest, int32_t highest)
{
    TBounds b;
    b.left = readXmlInteger(lineAt(lines, first), 0, lowest, highest);
    b.top = readXmlInteger(lineAt(lines, first + 1), 0, lowest, highest);
    b.width = readXmlInteger(lineAt(lines, first + 2), 0, lowest, highest);
    b.height = readXmlInteger(lineAt(lines, first + 3), 0, lowest, highest);
    return b;
}

void readReminderConfigLines(const QStringList& lines, TReminderConfig& config)
{
    // Widths used when a column's width line has no usable value; they differ from the widths in
    // defaultReminderConfig.
    static constexpr int32_t kWidthFallbacks[5] = {188, 36, 111, 65, 45};
    for (int c = 1; c <= 5; ++c) {
        TReminderConfigColumn& column = config.reminderConfigColumns[c - 1];
        column.reminderConfigColumnVisible = readXmlBoolean(lineAt(lines, 5 * c - 3), true);
        column.reminderConfigColumnWidth = readXmlInteger(lineAt(lines, 5 * c - 2), kWidthFallbacks[c - 1], 0, 500);
        column.reminderConfigColumnSequenceNumber = uint8_t(c);
    }
    config.reminderConfigColumnGrid = readXmlBoolean(lineAt(lines, 26), true);

    const int t = findEqualLineIndex(lines, QStringLiteral("        <MainReminderPosition>"));
    // Without the section line these fields keep their defaults and the load still counts as okay.
    if (t >= 0) {
        config.reminderConfigMainReminderPosition = readBounds(lines, t + 1, 0, 10000);
        // From the section line the bounds are at t+1..t+4 and the closing tag at t+5. The Fonts
        // tag is at t+6, the two font sizes at t+7 and t+8, and the General block's visible flag
        // at t+11.
        config.reminderConfigFontSizeMainReminder = uint8_t(readXmlInteger(lineAt(lines, t + 7), 0, 0, 26));
        config.reminderConfigFontSizeAlarmDialog = uint8_t(readXmlInteger(lineAt(lines, t + 8), 0, 0, 26));
        config.reminderConfigReminderVisible = readXmlBoolean(lineAt(lines, t + 11), true);
    }

    const int u = findEqualLineIndex(lines, QStringLiteral("    <Preview>"));
    if (u >= 0) {
        // The preview bounds start at u+2 because the PreviewPosition tag sits at u+1; the
        // PreviewConfiguration tag at u+7 puts the fields at u+8..u+13.
        config.reminderConfigPreviewPosition = readBounds(lines, u + 2, -1000, 20000);
        // A missing or unknown word yields ALWAYSVISIBLE; the entry choice below yields TOPENTRY
        // the same way.
        config.reminderConfigPreviewFieldShow
            = enumFromWord(readXmlString(lineAt(lines, u + 8), QStringLiteral("ALWAYSVISIBLE")), kShowWords,
                uint8_t(ALWAYSVISIBLE));
        config.reminderConfigPreviewFieldShowEntry
            = enumFromWord(readXmlString(lineAt(lines, u + 9), QStringLiteral("TOPENTRY")), kEntryWords,
                uint8_t(TOPENTRY));
        config.reminderConfigPreviewFieldBeforeMinutes = uint8_t(readXmlInteger(lineAt(lines, u + 10), 0, 0, 59));
        config.reminderConfigPreviewFieldBeforeHours = uint8_t(readXmlInteger(lineAt(lines, u + 11), 0, 0, 23));
        config.reminderConfigPreviewFieldBeforeDays = uint8_t(readXmlInteger(lineAt(lines, u + 12), 2, 0, 14));
        config.reminderConfigPreviewFieldFontSize = uint8_t(readXmlInteger(lineAt(lines, u + 13), 0, 0, 26));
    }
}

} // namespace

// Column 4 starts hidden with the width -1; the fields not set here keep the struct's
// initializers.
TReminderConfig defaultReminderConfig()
{
    TReminderConfig config;
    config.reminderConfigColumns = {{{true, 288, 1}, {true, 36, 2}, {true, 211, 3}, {false, -1, 4}, {true, 150, 5}}};
    config.reminderConfigMainReminderPosition = {5262, 0, 4621, 10000};
    config.reminderConfigPreviewPosition = {2350, 9722, 5434, 278};
    return config;
}

TReminderConfig loadReminderConfigFile(const QString& fileName)
{
    TReminderConfig config = defaultReminderConfig();
    const TXmlLoadResult loaded = loadXmlLines(fileName, kRootName, kRetryWaitMs);
    config.reminderConfigInternalLoadSaveState = loaded.xmlLoadState;
    if (loaded.xmlLoadState != RESULT_LOADSAVEOKAY)
        return config;
    // A line past the end of the file stops reading via TLineMissing; the values read before it
    // remain and the state becomes RESULT_ERRORPARSE.
    try {
        readReminderConfigLines(loaded.xmlLines, config);
    } catch (const TLineMissing&) {
        config.reminderConfigInternalLoadSaveState = RESULT_ERRORPARSE;
    }
    return config;
}

// Adding or moving a line here shifts the offsets readReminderConfigLines counts from the column
// start and from the MainReminderPosition and Preview section lines.
QStringList buildReminderConfigLines(const TReminderConfig& config)
{
    QStringList out;
    out << kReminderConfigDeclaration << QStringLiteral("<CorvellumReminderConfiguration>")
        << tagLine(4, QStringLiteral("<ReminderConfigColumns>"));
    for (int c = 1; c <= 5; ++c) {
        const TReminderConfigColumn& column = config.reminderConfigColumns[c - 1];
        out << tagLine(8, QStringLiteral("<Column id= \"%1\">").arg(c))
            << xmlValueLine(12, QStringLiteral("reminderConfigColumnVisible"), 8,
                   xmlBoolText(column.reminderConfigColumnVisible))
            << xmlValueLine(12, QStringLiteral("reminderConfigColumnWidth"), 10,
                   QString::number(column.reminderConfigColumnWidth))
            << xmlValueLine(12, QStringLiteral("reminderConfigColumnSequenceNumber"), 1,
                   QString::number(column.reminderConfigColumnSequenceNumber))
            << tagLine(8, QStringLiteral("</Column>"));
    }
    out << xmlValueLine(8, QStringLiteral("reminderConfigColumnGrid"), 1, xmlBoolText(config.reminderConfigColumnGrid))
        << tagLine(4, QStringLiteral("</ReminderConfigColumns>")) << tagLine(4, QStringLiteral("<ReminderWindows>"))
        << tagLine(8, QStringLiteral("<MainReminderPosition>"));
    appendBounds(out, config.reminderConfigMainReminderPosition);
    out << tagLine(8, QStringLiteral("</MainReminderPosition>")) << tagLine(8, QStringLiteral("<Fonts>"))
        << xmlValueLine(12, QStringLiteral("reminderConfigFontSizeMainReminder"), 1,
               QString::number(config.reminderConfigFontSizeMainReminder))
        << xmlValueLine(12, QStringLiteral("reminderConfigFontSizeAlarmDialog"), 2,
               QString::number(config.reminderConfigFontSizeAlarmDialog))
        << tagLine(8, QStringLiteral("</Fonts>")) << tagLine(8, QStringLiteral("<General>"))
        << xmlValueLine(12, QStringLiteral("reminderConfigReminderVisible"), 1,
               xmlBoolText(config.reminderConfigReminderVisible))
        << tagLine(8, QStringLiteral("</General>")) << tagLine(4, QStringLiteral("</ReminderWindows>"))
        << tagLine(4, QStringLiteral("<Preview>")) << tagLine(8, QStringLiteral("<PreviewPosition>"));
    appendBounds(out, config.reminderConfigPreviewPosition);
    out << tagLine(8, QStringLiteral("</PreviewPosition>")) << tagLine(8, QStringLiteral("<PreviewConfiguration>"))
        << xmlValueLine(12, QStringLiteral("reminderConfigPreviewFieldShow"), 10,
               wordFromEnum(config.reminderConfigPreviewFieldShow, kShowWords, "NEVERVISIBLE"))
        << xmlValueLine(12, QStringLiteral("reminderConfigPreviewFieldShowEntry"), 5,
               wordFromEnum(config.reminderConfigPreviewFieldShowEntry, kEntryWords, "NEXTDUEENTRYHIGH"))
        << xmlValueLine(12, QStringLiteral("reminderConfigPreviewFieldBeforeMinutes"), 1,
               QString::number(config.reminderConfigPreviewFieldBeforeMinutes))
        << xmlValueLine(12, QStringLiteral("reminderConfigPreviewFieldBeforeHours"), 3,
               QString::number(config.reminderConfigPreviewFieldBeforeHours))
        << xmlValueLine(12, QStringLiteral("reminderConfigPreviewFieldBeforeDays"), 4,
               QString::number(config.reminderConfigPreviewFieldBeforeDays))
        << xmlValueLine(12, QStringLiteral("reminderConfigPreviewFieldFontSize"), 6,
               QString::number(config.reminderConfigPreviewFieldFontSize))
        << tagLine(8, QStringLiteral("</PreviewConfiguration>")) << tagLine(4, QStringLiteral("</Preview>"))
        << QStringLiteral("</CorvellumReminderConfiguration>");
    return out;
}

// The write is left to writeXmlLinesOverwrite with the 1 ms retry wait and noWait; any failure is
// reported as RESULT_ERRORLOCKED.
TInternalLoadSaveState saveReminderConfigFile(TReminderConfig config, const QString& fileName, bool noWait)
{
    return writeXmlLinesOverwrite(fileName, buildReminderConfigLines(config), kRetryWaitMs, noWait)
        ? RESULT_LOADSAVEOKAY
        : RESULT_ERRORLOCKED;
}

int findEqualLineIndex(const QStringList& lines, const QString& text)
{
    // Whole lines are compared, so leading spaces count: the reader's section texts must carry the
    // indentation the builder writes.
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
