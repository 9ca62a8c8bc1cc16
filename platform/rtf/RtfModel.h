#pragma once
// What a rich-text field can hold, as the RTF reader stores it in a QTextDocument and the writer
// takes it back out. Everything that QTextFormat has no slot for lives in the user properties below.
#include <QByteArray>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>

namespace platform::rtf {

enum RtfProperty : int {
    // Character formats
    PROP_PROTECTED = QTextFormat::UserProperty + 0x5200, // bool: protected text
    PROP_CHARSET,                                        // int: \fcharset of the run's font
    PROP_PITCH,                                          // int: \fprq of the run's font
    // Pictures (QTextImageFormat); the picture is a resource of the document named by the format
    PROP_PICT_KIND,   // int: TPictureKind
    PROP_PICT_DATA,   // QByteArray: the picture's bytes as stored in the RTF (PNG, JPEG or DIB)
    PROP_PICT_W,      // int: \picw
    PROP_PICT_H,      // int: \pich
    PROP_PICT_WGOAL,  // int: \picwgoal, twips
    PROP_PICT_HGOAL,  // int: \pichgoal, twips
    PROP_PICT_SCALEX, // int: \picscalex, percent
    PROP_PICT_SCALEY, // int: \picscaley, percent
    // A group the control cannot show (metafile, embedded object, unknown picture): the object
    // character shows a stand-in and the RTF of the group is written back as it came.
    PROP_RAW_RTF, // QByteArray
    // Lists (QTextListFormat)
    PROP_LIST_START, // int: the number of the first item (\pnstart)
    // Footnotes: the reference mark carries the footnote's group, written back after the mark. The
    // footnote's own text is not shown.
    PROP_FOOTNOTE_RTF,    // QByteArray: the {\footnote ...} group as it came
    PROP_FOOTNOTE_ID,     // int: tells footnotes apart when a mark is split into several runs
    PROP_FOOTNOTE_NUMBER, // QString: the automatic number (\chftn) shown as the mark; absent for a mark of its own
};

enum TPictureKind : int {
    PICT_NONE = 0,
    PICT_PNG,
    PICT_JPEG,
    PICT_DIB,  // device-independent bitmap without file header (\dibitmap)
    PICT_KEPT, // not shown as itself: the group is kept raw (PROP_RAW_RTF)
};

// Windows character sets (\fcharset)
constexpr int CHARSET_ANSI = 0;
constexpr int CHARSET_DEFAULT = 1;
constexpr int CHARSET_SYMBOL = 2;

// Picture and indent units: the document works in pixels at 96 dpi, RTF in twips (1/1440 inch).
constexpr double TWIPS_PER_PIXEL = 15.0;

// The default character size of RTF when a run names none: 12 pt.
constexpr int RTF_DEFAULT_HALF_POINTS = 24;

// The font family of a run: its own, else the document's.
inline QString fontFamilyOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() || families.first().isEmpty() ? doc.defaultFont().family() : families.first();
}

// A run's text and highlight colours; invalid when the run has none (automatic, no highlight).
inline QColor foregroundOf(const QTextCharFormat& f)
{
    return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush ? f.foreground().color()
                                                                                                : QColor();
}
inline QColor backgroundOf(const QTextCharFormat& f)
{
    return f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush ? f.background().color()
                                                                                                : QColor();
}

// Calls visit(fragment, start, end) for every run of the characters from..to, clipped to them.
template <typename Visit> void forEachFragment(const QTextDocument& doc, int from, int to, Visit&& visit)
{
    for (QTextBlock b = doc.findBlock(from); b.isValid() && b.position() < to; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int start = std::max(frag.position(), from);
            const int end = std::min(frag.position() + frag.length(), to);
            if (start < end)
                visit(frag, start, end);
        }
}

// Limits of the reader (damaged or hostile input must not exhaust the machine).
constexpr qsizetype RTF_MAX_INPUT = 256 * 1024 * 1024; // bytes of RTF accepted
constexpr int RTF_MAX_DEPTH = 1000;                    // group nesting followed; deeper groups are skipped
constexpr int RTF_MAX_TABLE_ENTRIES = 32768;           // fonts and colours
constexpr int RTF_MAX_TABS = 64;                       // tab stops per paragraph
constexpr int RTF_MAX_PICTURE_SIDE = 20000;            // pixels; larger pictures show a stand-in
} // namespace platform::rtf
