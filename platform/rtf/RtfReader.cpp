/*
 * Reads RTF into a QTextDocument through a cursor, or into bare paragraph text for searching.
 * Reader pulls tokens from RtfLexer and keeps a stack of State, one per open group, whose
 * destination decides where text goes: document runs, the font and colour tables, picture bytes,
 * field instructions, list number texts, or nowhere. 8-bit text is buffered per code page and
 * decoded before any other token acts, text with equal character properties is gathered into one
 * run, and each paragraph end applies its paragraph's format and list to the block it closes.
 * Pictures, embedded objects and footnotes become object characters or marks that keep their raw
 * RTF for writing back. loadRtf, insertRtf and rtfParagraphs drive the reader; findInParagraphs
 * searches the paragraph text.
 */
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfLexer.h"
#include "platform/rtf/RtfModel.h"
#include "platform/rtf/RtfPicture.h"
#include <QHash>
#include <QSet>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <algorithm>
#include <atomic>
#include <vector>

namespace platform::rtf {

namespace {

    // Where a group's text and words go; each State carries one, inherited from the enclosing
    // group unless the group's first word names another.
    enum Dest {
        DEST_NORMAL, // document text
        DEST_SKIP,   // ignored with everything inside
        DEST_FONTTBL,
        DEST_COLORTBL,
        DEST_PICT,
        DEST_FIELD,
        DEST_FLDINST,
        DEST_OBJECT,
        DEST_OBJRESULT,
        DEST_PN,
        DEST_PNTXTA,
        DEST_PNTXTB,
        DEST_UPR,
        DEST_FOOTNOTE, // not shown; kept whole on the mark before it
    };

    // Compared as a whole to decide where a run ends, so any differing field, the link included,
    // starts a new run; fore and back index colors_, where 0 means automatic.
    struct CharProps {
        int font = -1;
        int halfPoints = RTF_DEFAULT_HALF_POINTS;
        bool bold = false, italic = false, underline = false, strike = false, protect = false, hidden = false;
        int fore = 0, back = 0;
        int vertical = 0; // 1 superscript, 2 subscript
        int link = -1;    // index into the fields whose result this text is
        bool operator==(const CharProps&) const = default;
    };

    // Compared as a whole in applyParagraph: consecutive paragraphs with equal list props join one
    // QTextList.
    struct ListProps {
        int style = 0; // 0 none, else QTextListFormat::Style
        int start = 1;
        QString prefix, suffix;
        bool operator==(const ListProps&) const = default;
    };

    // Indents and spacing are in twips; a negative lineSpacing means an exact height, and a
    // non-zero lineMultiple makes it proportional.
    struct ParaProps {
        int align = 0; // 0 left, 1 centre, 2 right, 3 justified
        int firstIndent = 0, leftIndent = 0, rightIndent = 0, spaceBefore = 0, spaceAfter = 0; // twips
        int lineSpacing = 0, lineMultiple = 0;
        QList<QTextOption::Tab> tabs;
        // Applies to the next \tx or \tb only and is reset to a left tab after each tab stop.
        int nextTabType = QTextOption::LeftTab;
        ListProps list;
    };

    // Copied whole when a group opens, so every change made inside a group is undone at its close
    // by popping the copy.
    struct State {
        Dest dest = DEST_NORMAL;
        CharProps chars;
        ParaProps para;
        int unicodeSkip = 1;
        // Used to cut the raw RTF of kept pictures, objects and footnotes out of the input.
        qsizetype groupStart = 0; // offset of the group's '{'
    };

    struct FontEntry {
        QString name;
        int charset = CHARSET_DEFAULT;
        int pitch = 0;
    };

    struct Picture {
        TPictureKind kind = PICT_NONE;
        bool metafile = false;
        int w = 0, h = 0, wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
        QByteArray hex, binary;
    };

    struct OpenObject {
        QImage image;
        int wGoal = 0, hGoal = 0;
    };

    // Bounds twip values read from RTF so later arithmetic stays in range; spacing and tab
    // positions pass 0 as low.
    int clampTwips(int v, int low = -31680, int high = 31680)
    {
        return std::clamp(v, low, high);
    }

    // The paragraphs' text as a document would hold it, kept when no document is built. Positions count
    // as the document's do: one for every character and one for every paragraph's end.
    struct PlainText {
        // Starts with one empty paragraph, just as an empty document holds one block.
        QStringList paragraphs{QString()};
        int position = 0;
        QSet<int> objects;       // positions of object characters
        QSet<int> footnoteMarks; // positions of characters that carry a footnote

        // Example: after "ab", a paragraph end and "cd", position is 5 and the paragraph starts at
        // 5 - 2 = 3.
        int paragraphStart() const { return position - static_cast<int>(paragraphs.back().size()); }
        void newParagraph()
        {
            paragraphs.append(QString());
            ++position;
        }
        // As a cursor inserts text: the characters that end a block in a document end a paragraph here.
        void insert(const QString& text)
        {
            for (QChar c : text) {
                const char16_t u = c.unicode();
                // Each of these characters counts as one position for the paragraph end it makes,
                // as a document counts a block end.
                if (u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1) {
                    newParagraph();
                } else {
                    paragraphs.back().append(c);
                    ++position;
                }
            }
        }
        // Whether the characters from..to hold a paragraph's end.
        bool spansParagraphEnd(int from, int to) const
        {
            // end walks the positions of the paragraph ends: with "ab" and "c" they are 2 and 4,
            // so from 1 to 3 holds an end while from 3 to 4 does not; only the first end at or
            // after from is checked.
            int end = -1;
            for (const QString& p : paragraphs) {
                end += static_cast<int>(p.size()) + 1;
                if (end >= from)
                    return end < to;
            }
            return false;
        }
    };

    // One Reader reads one input once through run(); it holds every table, buffer and flag that
    // the token handlers share.
    class Reader {
    public:
        // wholeDocument comes from loadRtf and decides in finish() how the last paragraph is
        // closed.
        Reader(QTextCursor& cursor, QByteArrayView input, bool wholeDocument)
            : cursor_(&cursor)
            , input_(input)
            , lexer_(input)
            , whole_(wholeDocument)
        {
        }
        // Reads only the text into plain; no document, no formats, no decoded pictures.
        Reader(PlainText& plain, QByteArrayView input)
            : plain_(&plain)
            , input_(input)
            , lexer_(input)
            , whole_(true)
        {
        }
        void run();

    private:
        State& top() { return stack_.back(); }
        void groupOpen(const TRtfToken& t);
        void groupClose(const TRtfToken& t);
        void word(const TRtfToken& t);
        void firstWordOfGroup(QByteArrayView w);
        void textBytes(QByteArrayView bytes);
        void flushBytes();
        void appendText(const QString& text);
        void appendChar(char16_t c)
        {
            flushBytes();
            appendText(QString(QChar(c)));
        }
        void flushRun();
        void endParagraph();
        void finish();
        int codePage();
        QTextCharFormat charFormat(const CharProps& c);
        QTextBlockFormat blockFormat(const ParaProps& p);
        void applyParagraph(QTextBlock block, const ParaProps& p);
        void insertPicture(const Picture& pict, qsizetype groupEnd);
        void insertFootnoteNumber();
        void keepFootnote(const QByteArray& raw);
        void insertObjectChar(const QImage& image, int wGoal, int hGoal, const QByteArray& raw,
            const QTextImageFormat& extra);
        // Whether text here belongs at the reader's place in the document: its own text or an
        // object's result.
        bool textDest() const { return stack_.back().dest == DEST_NORMAL || stack_.back().dest == DEST_OBJRESULT; }

        int position() const { return cursor_ ? cursor_->position() : plain_->position; }

        QTextCursor* cursor_ = nullptr; // exactly one of these two is set
        PlainText* plain_ = nullptr;
        QByteArrayView input_;
        RtfLexer lexer_;
        bool whole_;
        std::vector<State> stack_;
        int overflow_ = 0; // groups beyond RTF_MAX_DEPTH still open
        // True from a '{' until the next token is handled, so word() reads the group's first word
        // as a possible destination; a \* in between keeps it set and sets starred_.
        bool groupStart_ = false;
        bool starred_ = false;
        int skipChars_ = 0; // characters still to skip after \uN
        bool done_ = false;
        bool nestedTableRead_ = false; // nested cells read since the last plain form of nested rows

        CodePageDecoder decoder_;
        // Set by \ansicpg in the root group and passed, with each font's charset, to
        // codePageOfCharset.
        int ansiCodePage_ = 1252;
        // \deff: the font of runs that name none, and the fallback when a run's font is missing
        // from the table.
        int defaultFont_ = 0;
        QHash<int, FontEntry> fonts_;
        int fontEntry_ = -1; // font table entry being read
        // The name of the current font entry, gathered up to its ';' and capped at 256 characters.
        QString fontName_;
        QList<QColor> colors_;
        // The components of the colour being read, -1 until given; an entry with none of them
        // becomes an invalid QColor, the automatic colour.
        int red_ = -1, green_ = -1, blue_ = -1;

        QByteArray bytes_; // 8-bit text not yet decoded
        // The code page the buffered bytes are in; bytes of another page make the buffer decode
        // first.
        int bytesCodePage_ = 0;
        // Text of the current run, not yet inserted; runProps_ holds its character properties.
        QString run_;
        CharProps runProps_;

        // The picture being read; it is reset when a picture group opens and after the outermost
        // one closes.
        Picture pict_;
        // One entry per open \object group, nested ones included; the back entry takes the picture
        // of its result.
        std::vector<OpenObject> objects_;
        struct Field {
            QString inst;
            QString href;
        };
        // Every field read, capped at 65536; CharProps::link indexes it, so entries are never
        // removed.
        std::vector<Field> fields_;
        QString pnText_;
        int footnotesRead_ = 0;
        int footnoteStart_ = 1;   // \ftnstart: the number of the first footnote
        int footnoteMarkAt_ = -1; // document position of the last automatic number not yet given its footnote
        QString footnoteMark_;
        // Where the reader began inserting; a footnote never attaches to text before it. It is
        // declared after cursor_ and plain_, so position() can already read them.
        int firstPosition_ = position();

        // The list the previous paragraph joined; a paragraph with equal list props joins it, and
        // any other paragraph drops it.
        QTextList* lastList_ = nullptr;
        ListProps lastListProps_;
        // Paragraph ends inserted; finish() weighs it with paragraphHasContent_ to settle the last
        // paragraph.
        int blocksInserted_ = 0;
        bool paragraphHasContent_ = false;
        // Paragraph props of the root group at its close, used by finish() once the stack is back
        // to the base state.
        ParaProps finalPara_;
        // The format of the block the cursor started in, put back on the text after the insertion
        // when the RTF ends inside that block.
        QTextBlockFormat originalFormat_ = cursor_ ? cursor_->blockFormat() : QTextBlockFormat();
    };

    void Reader::run()
    {
        // The base state lies below the root group; the root's '{' pushes a copy of it, so inside
        // the root the stack holds two entries.
        State base;
        stack_.push_back(base);
        bool sawRoot = false;
        while (!done_) {
            TRtfToken t = lexer_.next();
            // TEXT and HEX bytes gather across tokens, so a character written as several \'xx
            // escapes is decoded whole; any other token decodes them first, before its own formats
            // take effect.
            if (t.kind != TRtfToken::TEXT && t.kind != TRtfToken::HEX)
                flushBytes();
            if (t.kind == TRtfToken::END)
                break;
            // While groups deeper than RTF_MAX_DEPTH are open, only braces are counted; \bin data
            // is still taken so its bytes are never read as braces.
            if (overflow_ > 0) {
                if (t.kind == TRtfToken::GROUP_OPEN)
                    ++overflow_;
                else if (t.kind == TRtfToken::GROUP_CLOSE)
                    --overflow_;
                else if (t.kind == TRtfToken::WORD && t.word == "bin")
                    lexer_.takeBinary(t.hasParam ? t.param : 0);
                continue;
            }
            // Characters that stand in for a \uN character are dropped.
            if (skipChars_ > 0) {
                if (t.kind == TRtfToken::TEXT) {
                    const qsizetype n = std::min<qsizetype>(skipChars_, t.word.size());
                    skipChars_ -= static_cast<int>(n);
                    t.word = t.word.sliced(n);
                    if (t.word.isEmpty())
                        continue;
                } else if (t.kind == TRtfToken::HEX || t.kind == TRtfToken::SYMBOL) {
                    --skipChars_;
                    continue;
                } else if (t.kind == TRtfToken::WORD) {
                    // A control word counts as one skipped character, and a \bin with its data
                    // counts as one too.
                    --skipChars_;
                    if (t.word == "bin")
                        lexer_.takeBinary(t.hasParam ? t.param : 0);
                    continue;
                } else {
                    // A brace ends the skipping at once.
                    skipChars_ = 0;
                }
            }
            if (!sawRoot && t.kind != TRtfToken::GROUP_OPEN)
                continue; // nothing before the root group is RTF
            switch (t.kind) {
            case TRtfToken::GROUP_OPEN:
                sawRoot = true;
                groupOpen(t);
                continue; // keeps groupStart_
            case TRtfToken::GROUP_CLOSE: groupClose(t); break;
            case TRtfToken::WORD: word(t); break;
            case TRtfToken::SYMBOL:
                // \* right after '{' marks an optional group: firstWordOfGroup skips it unless it
                // knows the word.
                if (groupStart_ && t.param == '*') {
                    starred_ = true;
                    continue; // the group's first word is still to come
                }
                if (top().dest == DEST_SKIP) {
                    break;
                }
                switch (t.param) {
                case '~': appendChar(0x00A0); break;
                case '_': appendChar(0x2011); break;
                case '-': appendChar(0x00AD); break;
                case '\\':
                case '{':
                case '}': {
                    // Escaped braces and backslash are text bytes in the current code page, so
                    // they join the byte buffer like any other text.
                    const char literal = static_cast<char>(t.param);
                    textBytes(QByteArrayView(&literal, 1));
                    break;
                }
                case '\t': appendChar('\t'); break;
                default: break;
                }
                break;
            case TRtfToken::HEX: {
                const char b = static_cast<char>(t.param);
                textBytes(QByteArrayView(&b, 1));
                break;
            }
            case TRtfToken::TEXT: textBytes(t.word); break;
            default: break;
            }
            // Every handled token closes the group-start window; only a '{' and a leading \*
            // return before this point.
            groupStart_ = false;
            starred_ = false;
        }
        flushBytes();
        // Inserts the last run and settles the last paragraph's format.
        finish();
    }

    // Inside the font table a name is in the charset of the entry being read; elsewhere the run's
    // font, or \deff when it names none, decides, and a font missing from the table gives the
    // default charset.
    int Reader::codePage()
    {
        int charset = CHARSET_DEFAULT;
        if (top().dest == DEST_FONTTBL) {
            if (auto it = fonts_.constFind(fontEntry_); it != fonts_.cend())
                charset = it->charset;
        } else {
            const int f = top().chars.font >= 0 ? top().chars.font : defaultFont_;
            if (auto it = fonts_.constFind(f); it != fonts_.cend())
                charset = it->charset;
        }
        return codePageOfCharset(charset, ansiCodePage_);
    }

    void Reader::textBytes(QByteArrayView bytes)
    {
        const Dest d = top().dest;
        // These destinations keep only their named control words; their text is dropped.
        if (d == DEST_SKIP || d == DEST_OBJECT || d == DEST_FIELD || d == DEST_PN || d == DEST_UPR
            || d == DEST_FOOTNOTE)
            return;
        if (d == DEST_PICT) {
            // Picture hex is kept only when a document is built; the plain reader never decodes
            // pictures.
            if (cursor_)
                pict_.hex.append(bytes);
            return;
        }
        if (d == DEST_COLORTBL) {
            // Each ';' ends one colour entry, the components having come from \red, \green and
            // \blue; example: "\red255;" gives (255, 0, 0), and a bare ';' gives the automatic
            // colour.
            for (char c : bytes) {
                if (c != ';')
                    continue;
                if (colors_.size() < RTF_MAX_TABLE_ENTRIES)
                    colors_.append(red_ < 0 && green_ < 0 && blue_ < 0
                            ? QColor()
                            : QColor(std::clamp(red_, 0, 255), std::clamp(green_, 0, 255), std::clamp(blue_, 0, 255)));
                red_ = green_ = blue_ = -1;
            }
            return;
        }
        const int cp = codePage();
        // Bytes from different code pages are decoded apart, so a font change in mid-text decodes
        // the earlier bytes first.
        if (!bytes_.isEmpty() && cp != bytesCodePage_)
            flushBytes();
        bytesCodePage_ = cp;
        bytes_.append(bytes);
    }

    void Reader::flushBytes()
    {
        if (bytes_.isEmpty())
            return;
        QString text = decoder_.decode(bytesCodePage_, bytes_);
        bytes_.clear();
        appendText(text);
    }

    void Reader::appendText(const QString& text)
    {
        // Decoded text goes by destination: font names, field instructions and list texts are
        // gathered, document text joins the run, and other destinations drop it.
        State& s = top();
        switch (s.dest) {
        case DEST_FONTTBL: {
            for (QChar c : text) {
                if (c == u';') {
                    // A ';' ends a font entry and stores its name trimmed; without a preceding \f
                    // the name is discarded.
                    if (fontEntry_ >= 0 && fonts_.contains(fontEntry_))
                        fonts_[fontEntry_].name = fontName_.trimmed();
                    fontName_.clear();
                } else if (fontName_.size() < 256) {
                    fontName_.append(c);
                }
            }
            return;
        }
        case DEST_FLDINST:
            // Instructions are capped at 4096 characters; only their start is parsed for
            // HYPERLINK.
            if (!fields_.empty() && fields_.back().inst.size() < 4096)
                fields_.back().inst.append(text);
            return;
        case DEST_PNTXTA:
        case DEST_PNTXTB:
            // List number texts are capped at 32 characters.
            if (pnText_.size() < 32)
                pnText_.append(text);
            return;
        case DEST_NORMAL:
        case DEST_OBJRESULT: break;
        default: return;
        }
        // An object shows the picture of its result. Hidden text is kept as ordinary text: a document here
        // cannot hide text, and dropping it would lose it on the next save.
        if (s.dest == DEST_OBJRESULT)
            return;
        // A change of character properties inserts the run so far with its old format before the
        // new text starts the next run.
        if (!(s.chars == runProps_))
            flushRun();
        runProps_ = s.chars;
        // Control characters and object marks are no text; a tab is.
        for (QChar c : text) {
            const char16_t u = c.unicode();
            // Controls other than tab are dropped, and so are 0xFFFC and 0x2029, so only
            // insertObjectChar makes object characters and only endParagraph makes paragraph ends;
            // example: "a", 0x01, "b" keeps "ab".
            if ((u >= 0x20 && u != 0xFFFC && u != 0x2029) || u == u'\t')
                run_.append(c);
        }
    }

    // Each run states its size, weight, italic, underline and strike-out outright, so it looks the
    // same wherever the cursor inserts it.
    QTextCharFormat Reader::charFormat(const CharProps& c)
    {
        QTextCharFormat f;
        const int id = c.font >= 0 ? c.font : defaultFont_;
        auto it = fonts_.constFind(id);
        // A font number missing from the table falls back to the \deff entry; a font without a
        // name sets no family and leaves the document's default in place.
        if (it == fonts_.cend())
            it = fonts_.constFind(defaultFont_);
        if (it != fonts_.cend() && !it->name.isEmpty()) {
            f.setFontFamilies({it->name});
            f.setProperty(PROP_CHARSET, it->charset);
            if (it->pitch)
                f.setProperty(PROP_PITCH, it->pitch);
        }
        // Half-points to points: \fs24 gives 12 pt.
        f.setFontPointSize(c.halfPoints / 2.0);
        f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(c.italic);
        f.setFontUnderline(c.underline);
        f.setFontStrikeOut(c.strike);
        // Colour index 0 is automatic and sets no brush; so does an index past the table or an
        // empty entry.
        if (c.fore > 0 && c.fore < colors_.size() && colors_[c.fore].isValid())
            f.setForeground(colors_[c.fore]);
        if (c.back > 0 && c.back < colors_.size() && colors_[c.back].isValid())
            f.setBackground(colors_[c.back]);
        if (c.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (c.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        if (c.protect)
            f.setProperty(PROP_PROTECTED, true);
        // Only fields whose instruction gave an address make a link; other field results stay
        // plain text.
        if (c.link >= 0 && c.link < static_cast<int>(fields_.size()) && !fields_[c.link].href.isEmpty()) {
            f.setAnchor(true);
            f.setAnchorHref(fields_[c.link].href);
        }
        return f;
    }

    // Inserts the pending run with its format, or into the plain text, and records that the
    // paragraph has content for finish().
    void Reader::flushRun()
    {
        if (run_.isEmpty())
            return;
        if (cursor_)
            cursor_->insertText(run_, charFormat(runProps_));
        else
            plain_->insert(run_);
        run_.clear();
        paragraphHasContent_ = true;
    }

    // Twips to pixels at 15 twips per pixel: \li720 gives a 48 px left margin. Zero fields are
    // left unset so the document's defaults apply.
    QTextBlockFormat Reader::blockFormat(const ParaProps& p)
    {
        QTextBlockFormat f;
        static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
        f.setAlignment(aligns[p.align]);
        if (p.firstIndent)
            f.setTextIndent(p.firstIndent / TWIPS_PER_PIXEL);
        if (p.leftIndent)
            f.setLeftMargin(p.leftIndent / TWIPS_PER_PIXEL);
        if (p.rightIndent)
            f.setRightMargin(p.rightIndent / TWIPS_PER_PIXEL);
        if (p.spaceBefore)
            f.setTopMargin(p.spaceBefore / TWIPS_PER_PIXEL);
        if (p.spaceAfter)
            f.setBottomMargin(p.spaceAfter / TWIPS_PER_PIXEL);
        // With \slmult1, \sl is in 240ths of a line: \sl360 gives 150 % proportional height, and
        // \sl240 is left unset as single spacing; without it, a positive \sl is a minimum height
        // and a negative one an exact height.
        if (p.lineSpacing > 0 && p.lineMultiple && p.lineSpacing != 240)
            f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.lineSpacing > 0 && !p.lineMultiple)
            f.setLineHeight(p.lineSpacing / TWIPS_PER_PIXEL, QTextBlockFormat::MinimumHeight);
        else if (p.lineSpacing < 0)
            f.setLineHeight(-p.lineSpacing / TWIPS_PER_PIXEL, QTextBlockFormat::FixedHeight);
        if (!p.tabs.isEmpty())
            f.setTabPositions(p.tabs);
        return f;
    }

    void Reader::applyParagraph(QTextBlock block, const ParaProps& p)
    {
        // Sets the block's format, then its list: a paragraph whose list props equal the previous
        // one's joins that list, and any change creates a new list, whose numbering starts again.
        QTextCursor c(block);
        c.setBlockFormat(blockFormat(p));
        if (p.list.style == 0) {
            lastList_ = nullptr;
            return;
        }
        if (!lastList_ || !(lastListProps_ == p.list)) {
            QTextListFormat lf;
            lf.setStyle(static_cast<QTextListFormat::Style>(p.list.style));
            lf.setProperty(PROP_LIST_START, p.list.start);
            lf.setNumberPrefix(p.list.prefix);
            lf.setNumberSuffix(p.list.suffix);
            // A list paragraph without its own left indent gets list indent 1; one with \li keeps
            // its margin as set and takes list indent 0.
            lf.setIndent(p.leftIndent > 0 ? 0 : 1);
            lastList_ = c.createList(lf);
            lastListProps_ = p.list;
        } else {
            lastList_->add(block);
        }
    }

    void Reader::endParagraph()
    {
        flushBytes();
        flushRun();
        if (cursor_) {
            applyParagraph(cursor_->block(), top().para);
            // The new block starts with a default format and the current character format; its own
            // paragraph format is applied when it ends.
            cursor_->insertBlock(QTextBlockFormat(), charFormat(top().chars));
        } else {
            plain_->newParagraph();
        }
        ++blocksInserted_;
        paragraphHasContent_ = false;
    }

    void Reader::finish()
    {
        flushRun();
        if (plain_) {
            // The last paragraph end leaves an empty trailing paragraph in the plain text; it is
            // removed, matching the block the document branch below deletes.
            if (!paragraphHasContent_ && blocksInserted_ > 0 && plain_->paragraphs.back().isEmpty()) {
                plain_->paragraphs.removeLast();
                --plain_->position;
            }
            return;
        }
        // If the root group never closed, the innermost open group's paragraph props still apply.
        const ParaProps& para = stack_.size() > 1 ? stack_.back().para : finalPara_;
        // A paragraph with content, or a whole document without any paragraph end, takes the last
        // paragraph props.
        if (paragraphHasContent_ || (whole_ && blocksInserted_ == 0)) {
            applyParagraph(cursor_->block(), para);
        } else if (whole_ && blocksInserted_ > 0 && cursor_->block().length() == 1) {
            // The last \par closes the last paragraph; it opens no empty one.
            cursor_->deletePreviousChar();
        } else if (blocksInserted_ > 0) {
            // The rest of the paragraph the RTF went into keeps its format.
            cursor_->setBlockFormat(originalFormat_);
        }
    }

    // Inserts one object character sized from the goals in twips, or from the image itself,
    // clamped to 1..RTF_MAX_PICTURE_SIDE pixels, so a goal of 1440 gives 96 px; a non-empty raw
    // marks it kept so its RTF is written back.
    void Reader::insertObjectChar(const QImage& image, int wGoal, int hGoal, const QByteArray& raw,
        const QTextImageFormat& extra)
    {
        flushRun();
        paragraphHasContent_ = true;
        if (plain_) {
            // The position is recorded before inserting, so keepFootnote can tell objects from
            // text.
            plain_->objects.insert(plain_->position);
            plain_->insert(QString(QChar::ObjectReplacementCharacter));
            return;
        }
        QTextDocument* doc = cursor_->document();
        const QImage shown = image.isNull() ? standInImage() : image;
        const QString name = addPictureResource(*doc, shown);
        QTextImageFormat f;
        // The run's character format is merged first and extra second, so the picture properties
        // win over it.
        f.merge(charFormat(top().chars));
        f.merge(extra);
        f.setName(name);
        double w = wGoal > 0 ? wGoal / TWIPS_PER_PIXEL : shown.width();
        double h = hGoal > 0 ? hGoal / TWIPS_PER_PIXEL : shown.height();
        f.setWidth(std::clamp(w, 1.0, double(RTF_MAX_PICTURE_SIDE)));
        f.setHeight(std::clamp(h, 1.0, double(RTF_MAX_PICTURE_SIDE)));
        if (!raw.isEmpty()) {
            f.setProperty(PROP_PICT_KIND, PICT_KEPT);
            f.setProperty(PROP_RAW_RTF, raw);
        }
        cursor_->insertImage(f);
    }

    // Decodes the picture and then either hands it to the enclosing object's result, shows it with
    // its properties for writing back, or keeps the whole group raw when it cannot be shown.
    void Reader::insertPicture(const Picture& pict, qsizetype groupEnd)
    {
        const qsizetype start = top().groupStart;
        if (plain_) {
            // Whatever the picture shows, it is one object character, unless an object shows it.
            if (objects_.empty()
                || std::none_of(stack_.begin(), stack_.end(), [](const State& s) { return s.dest == DEST_OBJRESULT; }))
                insertObjectChar(QImage(), 0, 0, {}, {});
            return;
        }
        // \bin data, when present, takes precedence over the hex text.
        QByteArray data = pict.binary.isEmpty() ? hexToBytes(pict.hex) : pict.binary;
        QImage image;
        if (pict.kind == PICT_PNG || pict.kind == PICT_JPEG || pict.kind == PICT_DIB)
            image = decodePicture(pict.kind, data);
        else if (pict.metafile)
            image = bitmapInMetafile(data);
        const int sx = pict.scaleX > 0 ? pict.scaleX : 100;
        const int sy = pict.scaleY > 0 ? pict.scaleY : 100;
        int wGoal = pict.wGoal > 0 ? pict.wGoal : 0;
        int hGoal = pict.hGoal > 0 ? pict.hGoal : 0;
        // With no goal size, the decoded image's pixels give it: 100 px becomes 1500 twips.
        if (!wGoal && !image.isNull())
            wGoal = static_cast<int>(image.width() * TWIPS_PER_PIXEL);
        if (!hGoal && !image.isNull())
            hGoal = static_cast<int>(image.height() * TWIPS_PER_PIXEL);
        // Shown size is goal times scale over 100 in 64 bits, capped at 1 << 28: a goal of 1500 at
        // \picscalex50 gives 750 twips, drawn as 50 px.
        const int shownW = static_cast<int>(std::min<qint64>(qint64(wGoal) * sx / 100, 1 << 28));
        const int shownH = static_cast<int>(std::min<qint64>(qint64(hGoal) * sy / 100, 1 << 28));

        // The first picture that decodes in an object's result becomes the object's image; the
        // others there are dropped without insertion.
        if (!objects_.empty() && stack_.size() >= 2) {
            // The result of an embedded object: the object shows it.
            for (auto it = stack_.rbegin(); it != stack_.rend(); ++it)
                if (it->dest == DEST_OBJRESULT) {
                    if (objects_.back().image.isNull()) {
                        objects_.back().image = image;
                        objects_.back().wGoal = shownW;
                        objects_.back().hGoal = shownH;
                    }
                    return;
                }
        }
        // Metafiles keep PICT_NONE, so even a bitmap found inside one is shown but the metafile is
        // kept raw and written back as it came.
        const bool shown = !image.isNull() && pict.kind != PICT_NONE;
        if (!shown) {
            // The raw slice runs from the group's '{' to its '}' inclusive.
            const QByteArray raw = input_.sliced(start, groupEnd + 1 - start).toByteArray();
            insertObjectChar(image, shownW, shownH, raw, {});
            return;
        }
        QTextImageFormat extra;
        extra.setProperty(PROP_PICT_KIND, pict.kind);
        extra.setProperty(PROP_PICT_DATA, data);
        extra.setProperty(PROP_PICT_W, pict.w);
        extra.setProperty(PROP_PICT_H, pict.h);
        extra.setProperty(PROP_PICT_WGOAL, wGoal);
        extra.setProperty(PROP_PICT_HGOAL, hGoal);
        extra.setProperty(PROP_PICT_SCALEX, sx);
        extra.setProperty(PROP_PICT_SCALEY, sy);
        insertObjectChar(image, shownW, shownH, {}, extra);
    }

    // \chftn inserts the next footnote number as text and remembers where, so the footnote group
    // that follows can attach to it; example: \ftnstart3 with one footnote read gives "4".
    void Reader::insertFootnoteNumber()
    {
        flushBytes();
        flushRun();
        footnoteMarkAt_ = position();
        footnoteMark_ = QString::number(footnoteStart_ + footnotesRead_);
        appendText(footnoteMark_);
    }

    // The footnote goes onto its automatic number, else onto the character before it as a mark of its own.
    // Where no character stands before it, a kept-object character holds it, so no note is lost.
    void Reader::keepFootnote(const QByteArray& raw)
    {
        // The counter is shared by all readers in the process, so marks from separate reads get
        // different ids.
        static std::atomic<int> lastId{0};
        flushBytes();
        flushRun();
        ++footnotesRead_;
        QTextCharFormat mark;
        mark.setProperty(PROP_FOOTNOTE_RTF, raw);
        mark.setProperty(PROP_FOOTNOTE_ID, ++lastId);
        // By default the mark is the one character before the footnote group.
        int from = position() - 1, to = position();
        // The pending number is used only once it lies wholly before the current position.
        if (footnoteMarkAt_ >= 0 && footnoteMarkAt_ + footnoteMark_.size() <= position()) {
            from = footnoteMarkAt_;
            to = footnoteMarkAt_ + static_cast<int>(footnoteMark_.size());
            mark.setProperty(PROP_FOOTNOTE_NUMBER, footnoteMark_);
        }
        footnoteMarkAt_ = -1;
        if (plain_) {
            // The text qualifies when it starts at or after the reader's start, holds no paragraph
            // end, and its last character is neither an object nor already a mark; otherwise the
            // footnote becomes a kept object character.
            const bool onText = from >= firstPosition_ && !plain_->spansParagraphEnd(from, to)
                && !plain_->footnoteMarks.contains(to - 1) && !plain_->objects.contains(to - 1);
            if (!onText)
                insertObjectChar(QImage(), 0, 0, raw, {});
            for (int p = from; onText && p < to; ++p)
                plain_->footnoteMarks.insert(p);
            return;
        }
        QTextCursor c(cursor_->document());
        // from is -1 when nothing stands before the footnote; clamping keeps the cursor valid,
        // while the firstPosition_ test below still rejects it.
        c.setPosition(std::max(from, 0));
        c.setPosition(to, QTextCursor::KeepAnchor);
        // The same test on the document; with a selection, charFormat() reads the character just
        // before the cursor's position, the last one of the range.
        const bool onText = from >= firstPosition_ && !c.selectedText().contains(QChar::ParagraphSeparator)
            && !c.charFormat().hasProperty(PROP_FOOTNOTE_RTF) && !c.charFormat().isImageFormat();
        if (onText)
            c.mergeCharFormat(mark);
        else
            insertObjectChar(QImage(), 0, 0, raw, {});
    }

    void Reader::groupOpen(const TRtfToken& t)
    {
        flushBytes();
        // The base and root take two slots, so depth counts from there; past the limit this group
        // and all inside it are skipped by run().
        if (static_cast<int>(stack_.size()) > RTF_MAX_DEPTH) {
            overflow_ = 1;
            return;
        }
        // A group inherits the destination and its first word may name another (firstWordOfGroup); inside
        // an object, a field or a list definition only the named parts count, so a group there starts skipped.
        State s = top();
        s.groupStart = t.start;
        if (s.dest == DEST_OBJECT || s.dest == DEST_FIELD || s.dest == DEST_PN)
            s.dest = DEST_SKIP;
        stack_.push_back(s);
        groupStart_ = true;
        starred_ = false;
    }

    void Reader::groupClose(const TRtfToken& t)
    {
        flushBytes();
        if (stack_.size() <= 1) {
            done_ = true; // the root group is closed; whatever follows is no longer RTF
            return;
        }
        // The closed state is copied before popping, since several destinations still act on it
        // afterwards.
        State closed = stack_.back();
        switch (closed.dest) {
        case DEST_FONTTBL:
            if (fontEntry_ >= 0 && !fontName_.trimmed().isEmpty() && fonts_.contains(fontEntry_)
                && fonts_[fontEntry_].name.isEmpty())
                fonts_[fontEntry_].name = fontName_.trimmed();
            fontName_.clear();
            break;
        case DEST_PICT:
            // Only the outermost picture group inserts; a \pict nested in another just closes.
            if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest != DEST_PICT) {
                stack_.pop_back();
                // The picture lands where the group stood, with the formats around it.
                State& outer = top();
                if (outer.dest == DEST_NORMAL || outer.dest == DEST_OBJRESULT) {
                    // The group's start is swapped in for insertPicture to cut its RTF, then the
                    // outer state is restored.
                    State saved = outer;
                    outer.groupStart = closed.groupStart;
                    insertPicture(pict_, t.start);
                    outer = saved;
                }
                pict_ = Picture();
                return;
            }
            break;
        case DEST_OBJECT:
            // An object inserts only when it is the outermost one and sits in document text;
            // nested objects travel inside the outer one's raw RTF.
            if (!objects_.empty()) {
                OpenObject obj = objects_.back();
                objects_.pop_back();
                stack_.pop_back();
                if (textDest() && objects_.empty()) {
                    const QByteArray raw
                        = input_.sliced(closed.groupStart, t.start + 1 - closed.groupStart).toByteArray();
                    insertObjectChar(obj.image, obj.wGoal, obj.hGoal, raw, {});
                }
                return;
            }
            break;
        case DEST_FOOTNOTE:
            // Only the outermost footnote group is kept, whole, on its mark.
            if (stack_.size() >= 2 && stack_[stack_.size() - 2].dest != DEST_FOOTNOTE) {
                stack_.pop_back();
                keepFootnote(input_.sliced(closed.groupStart, t.start + 1 - closed.groupStart).toByteArray());
                return;
            }
            break;
        case DEST_PNTXTA:
        case DEST_PNTXTB:
            stack_.pop_back();
            // \pntxta gives the text after the number, \pntxtb the text before it.
            if (closed.dest == DEST_PNTXTA)
                top().para.list.suffix = pnText_;
            else
                top().para.list.prefix = pnText_;
            pnText_.clear();
            return;
        case DEST_PN:
            stack_.pop_back();
            // Bullet styles drop any number text.
            if (closed.para.list.style >= QTextListFormat::ListSquare
                && closed.para.list.style <= QTextListFormat::ListDisc) {
                // a bullet's text is the bullet itself, no prefix of a number
                closed.para.list.prefix.clear();
                closed.para.list.suffix.clear();
            }
            // The list props reach the paragraph only from the outermost \pn group.
            if (top().dest != DEST_PN)
                top().para.list = closed.para.list;
            return;
        default: break;
        }
        // Runs end where formats change: a group's end restores the formats before it.
        stack_.pop_back();
        if (stack_.size() == 1) {
            finalPara_ = closed.para; // the root group is closed; whatever follows is no longer RTF
            done_ = true;
        }
    }

    // Decides a new group's destination from its parent's destination first, then from its first
    // word; only groups within document text can open the known destinations.
    void Reader::firstWordOfGroup(QByteArrayView w)
    {
        State& s = top();
        const Dest parent = stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : DEST_NORMAL;
        if (parent == DEST_SKIP) {
            s.dest = DEST_SKIP;
            return;
        }
        if (parent == DEST_UPR) {
            s.dest = (starred_ && w == "ud") ? DEST_NORMAL : DEST_SKIP;
            return;
        }
        if (parent == DEST_PICT) {
            s.dest = DEST_SKIP; // picture properties
            return;
        }
        if (parent == DEST_PN) {
            s.dest = w == "pntxta" ? DEST_PNTXTA : w == "pntxtb" ? DEST_PNTXTB : DEST_SKIP;
            if (s.dest != DEST_SKIP)
                pnText_.clear();
            return;
        }
        if (parent == DEST_OBJECT) {
            s.dest = w == "result" ? DEST_OBJRESULT : DEST_SKIP;
            return;
        }
        if (parent == DEST_FIELD) {
            if (w == "fldinst")
                s.dest = DEST_FLDINST;
            else if (w == "fldrslt") {
                // the result is text where the field stands (inside an object's result it stays there)
                const Dest outer = stack_.size() >= 3 ? stack_[stack_.size() - 3].dest : DEST_NORMAL;
                s.dest = outer == DEST_OBJRESULT ? DEST_OBJRESULT : DEST_NORMAL;
                if (!fields_.empty()) {
                    Field& f = fields_.back();
                    QString inst = f.inst.trimmed();
                    // The first plain or quoted argument is the target and \l's argument the
                    // anchor; \o and \t lose their argument, other switches only their two
                    // characters. Example: HYPERLINK "a.html" \l "top" gives a.html#top.
                    if (inst.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) {
                        QString rest = inst.mid(9).trimmed();
                        QString target, anchor;
                        while (!rest.isEmpty()) {
                            QString arg;
                            bool isSwitch = rest.startsWith(u'\\');
                            if (isSwitch) {
                                const QChar sw = rest.size() > 1 ? rest[1] : QChar();
                                rest = rest.mid(2).trimmed();
                                if (sw != u'l' && sw != u'o' && sw != u't')
                                    continue;
                                if (sw != u'l') {
                                    // switches with an argument that is no part of the address
                                    if (rest.startsWith(u'"')) {
                                        const qsizetype e = rest.indexOf(u'"', 1);
                                        rest = e < 0 ? QString() : rest.mid(e + 1).trimmed();
                                    } else {
                                        const qsizetype e = rest.indexOf(u' ');
                                        rest = e < 0 ? QString() : rest.mid(e + 1).trimmed();
                                    }
                                    continue;
                                }
                            }
                            if (rest.startsWith(u'"')) {
                                const qsizetype e = rest.indexOf(u'"', 1);
                                arg = e < 0 ? rest.mid(1) : rest.mid(1, e - 1);
                                rest = e < 0 ? QString() : rest.mid(e + 1).trimmed();
                            } else {
                                const qsizetype e = rest.indexOf(u' ');
                                arg = e < 0 ? rest : rest.left(e);
                                rest = e < 0 ? QString() : rest.mid(e + 1).trimmed();
                            }
                            if (isSwitch)
                                anchor = arg;
                            else if (target.isEmpty())
                                target = arg;
                        }
                        f.href = anchor.isEmpty() ? target : target + u'#' + anchor;
                    }
                    // The result's text points at this field by index even when no address was
                    // found; charFormat then adds no anchor.
                    s.chars.link = static_cast<int>(fields_.size()) - 1;
                }
            } else
                s.dest = DEST_SKIP;
            return;
        }
        if (parent == DEST_FONTTBL) {
            // a font entry ({\f1...}) stays in the table; its sub-groups (\panose, \falt) are skipped
            s.dest = w == "f" ? DEST_FONTTBL : DEST_SKIP;
            return;
        }
        if (parent != DEST_NORMAL && parent != DEST_OBJRESULT) {
            // Tables, field instructions and list texts hold no destinations of their own; formatting
            // groups in instructions and list texts still belong to them.
            const bool text = parent == DEST_FLDINST || parent == DEST_PNTXTA || parent == DEST_PNTXTB;
            s.dest = text && !starred_ ? parent : DEST_SKIP;
            return;
        }
        // Destinations that open a group. The tables belong to the document: in a deeper group (a kept
        // object, say) they would change how the text around it reads after a write.
        const bool documentLevel = stack_.size() == 3 && parent == DEST_NORMAL;
        if (w == "fonttbl" || w == "colortbl") {
            s.dest = !documentLevel ? DEST_SKIP : w == "fonttbl" ? DEST_FONTTBL : DEST_COLORTBL;
            fontEntry_ = -1;
            red_ = green_ = blue_ = -1;
        } else if (w == "pict") {
            s.dest = DEST_PICT;
            pict_ = Picture();
        } else if (w == "object") {
            s.dest = DEST_OBJECT;
            objects_.push_back({});
        } else if (w == "field") {
            s.dest = DEST_FIELD;
            if (fields_.size() < 65536)
                fields_.push_back({});
        } else if (w == "pn") {
            s.dest = DEST_PN;
            // \pn starts from fresh list props with a bullet style until a word inside names
            // another.
            s.para.list = ListProps();
            s.para.list.style = QTextListFormat::ListDisc;
        } else if (w == "upr") {
            s.dest = DEST_UPR;
        } else if (w == "footnote" && parent == DEST_NORMAL) {
            s.dest = DEST_FOOTNOTE;
        } else if (w == "shppict" || w == "shprslt" || w == "ud") {
            // pictures in the shape form, read as the plain form
        } else if (w == "nesttableprops") {
            // a nested row's properties: nothing in it is text but its \nestrow, which ends the row
        } else if (w == "nonesttables") {
            // the plain form of nested rows for readers that skip them: it would repeat rows read already
            if (nestedTableRead_)
                s.dest = DEST_SKIP;
            // Every \nonesttables group clears the flag, so each plain form is weighed only
            // against the nested cells read before it.
            nestedTableRead_ = false;
        } else if (w == "nonshppict" || w == "pntext" || w == "info" || w == "stylesheet" || w == "header"
            || w == "footer" || w == "headerl" || w == "headerr" || w == "headerf" || w == "footerl" || w == "footerr"
            || w == "footerf" || w == "footnote" || w == "annotation" || w == "xe" || w == "tc" || w == "txe"
            || w == "rxe" || w == "private" || w == "ftnsep" || w == "ftnsepc" || w == "ftncn" || w == "aftnsep"
            || w == "aftnsepc" || w == "aftncn" || w == "template" || w == "listtable" || w == "listoverridetable"
            || w == "revtbl" || w == "atnid" || w == "atnauthor" || w == "bkmkstart" || w == "bkmkend" || starred_) {
            // Other starred groups are skipped; unstarred groups with an unknown first word stay
            // text.
            s.dest = DEST_SKIP;
        }
    }

    void Reader::word(const TRtfToken& t)
    {
        const QByteArrayView w = t.word;
        const int p = t.param;
        // \bin data is taken here in every destination so its bytes are never lexed as RTF; only a
        // picture in a document read keeps it, below RTF_MAX_INPUT in total.
        if (w == "bin") {
            const TRtfToken data = lexer_.takeBinary(t.hasParam ? p : 0);
            if (cursor_ && top().dest == DEST_PICT && pict_.binary.size() + data.word.size() < RTF_MAX_INPUT)
                pict_.binary.append(data.word);
            return;
        }
        // Runs before the switch so the group's own first word already acts in its new
        // destination.
        if (groupStart_)
            firstWordOfGroup(w);
        State& s = top();
        switch (s.dest) {
        case DEST_SKIP:
        case DEST_FOOTNOTE: return;
        case DEST_FONTTBL:
            if (w == "f") {
                fontEntry_ = p;
                fontName_.clear();
                if (fonts_.size() < RTF_MAX_TABLE_ENTRIES && !fonts_.contains(p))
                    fonts_.insert(p, FontEntry());
            } else if (w == "fcharset") {
                if (auto it = fonts_.find(fontEntry_); it != fonts_.end())
                    it->charset = p;
            } else if (w == "fprq") {
                if (auto it = fonts_.find(fontEntry_); it != fonts_.end())
                    it->pitch = p;
            } else if (w == "u") {
                appendText(QString(QChar(static_cast<char16_t>(p))));
                skipChars_ = s.unicodeSkip;
            } else if (w == "uc") {
                s.unicodeSkip = std::clamp(p, 0, 16);
            }
            return;
        case DEST_COLORTBL:
            if (w == "red")
                red_ = p;
            else if (w == "green")
                green_ = p;
            else if (w == "blue")
                blue_ = p;
            return;
        case DEST_PICT:
            if (w == "pngblip")
                pict_.kind = PICT_PNG;
            else if (w == "jpegblip")
                pict_.kind = PICT_JPEG;
            else if (w == "dibitmap")
                pict_.kind = PICT_DIB;
            else if (w == "wmetafile") {
                pict_.kind = PICT_NONE;
                pict_.metafile = true;
            } else if (w == "emfblip" || w == "macpict" || w == "pmmetafile" || w == "wbitmap")
                pict_.kind = PICT_NONE;
            else if (w == "picw")
                pict_.w = p;
            else if (w == "pich")
                pict_.h = p;
            else if (w == "picwgoal")
                pict_.wGoal = std::clamp(p, 0, RTF_MAX_PICTURE_SIDE * 15);
            else if (w == "pichgoal")
                pict_.hGoal = std::clamp(p, 0, RTF_MAX_PICTURE_SIDE * 15);
            else if (w == "picscalex")
                pict_.scaleX = std::clamp(p, 1, 1000);
            else if (w == "picscaley")
                pict_.scaleY = std::clamp(p, 1, 1000);
            return;
        case DEST_PN:
            if (w == "pnlvlblt")
                s.para.list.style = QTextListFormat::ListDisc;
            else if (w == "pnlvlbody" || w == "pnlvl" || w == "pndec")
                s.para.list.style = QTextListFormat::ListDecimal;
            else if (w == "pnucltr")
                s.para.list.style = QTextListFormat::ListUpperAlpha;
            else if (w == "pnlcltr")
                s.para.list.style = QTextListFormat::ListLowerAlpha;
            else if (w == "pnucrm")
                s.para.list.style = QTextListFormat::ListUpperRoman;
            else if (w == "pnlcrm")
                s.para.list.style = QTextListFormat::ListLowerRoman;
            else if (w == "pnlvlcont")
                s.para.list.style = 0;
            else if (w == "pnstart")
                s.para.list.start = std::clamp(p, 0, 32767);
            return;
        case DEST_OBJECT:
        case DEST_FIELD:
        case DEST_UPR:
        case DEST_PNTXTA:
        case DEST_PNTXTB:
        case DEST_FLDINST:
            if (w == "u" && (s.dest == DEST_FLDINST || s.dest == DEST_PNTXTA || s.dest == DEST_PNTXTB)) {
                appendText(QString(QChar(static_cast<char16_t>(p))));
                skipChars_ = s.unicodeSkip;
            } else if (w == "uc")
                s.unicodeSkip = std::clamp(p, 0, 16);
            return;
        default: break;
        }

        CharProps& c = s.chars;
        ParaProps& para = s.para;
        // A word with no parameter or a non-zero one turns a toggle on: \b and \b1 set bold, \b0
        // clears it.
        const bool on = !t.hasParam || p != 0;
        // Document
        if (w == "ansicpg") {
            // \ansicpg and \deff count only in the root group, where the stack holds two entries.
            if (p > 0 && p < 100000 && stack_.size() == 2)
                ansiCodePage_ = p;
        } else if (w == "deff") {
            if (stack_.size() == 2)
                defaultFont_ = p;
        } else if (w == "ftnstart") {
            footnoteStart_ = std::clamp(p, 0, 32767);
        } else if (w == "uc") {
            s.unicodeSkip = std::clamp(p, 0, 16);
        } else if (w == "u") {
            appendChar(static_cast<char16_t>(p));
            skipChars_ = s.unicodeSkip;
        }
        // Characters
        else if (w == "plain") {
            // \plain resets the character props but keeps the field link, so a field result stays
            // linked through it.
            const int link = c.link;
            c = CharProps();
            c.link = link;
        } else if (w == "f") {
            c.font = p;
        } else if (w == "fs") {
            // \fs0 or a negative size falls back to 12 pt; sizes above 3276 half-points are
            // capped.
            c.halfPoints = p > 0 ? std::min(p, 3276) : RTF_DEFAULT_HALF_POINTS;
        } else if (w == "b") {
            c.bold = on;
        } else if (w == "i") {
            c.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "uldb"
            || w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" || w == "ululdbwave" || w == "ulthd"
            || w == "ulthdash" || w == "ulldash" || w == "ulthldash" || w == "ulthdashd" || w == "ulthdashdd") {
            c.underline = on;
        } else if (w == "ulnone") {
            c.underline = false;
        } else if (w == "strike" || w == "striked") {
            c.strike = on;
        } else if (w == "cf") {
            c.fore = std::max(p, 0);
        } else if (w == "highlight" || w == "cb" || w == "chcbpat") {
            c.back = std::max(p, 0);
        } else if (w == "super") {
            c.vertical = on ? 1 : 0;
        } else if (w == "sub") {
            c.vertical = on ? 2 : 0;
        } else if (w == "nosupersub") {
            c.vertical = 0;
        } else if (w == "protect") {
            c.protect = on;
        } else if (w == "v") {
            c.hidden = on;
        }
        // Paragraphs
        else if (w == "pard") {
            para = ParaProps();
        } else if (w == "ql") {
            para.align = 0;
        } else if (w == "qc") {
            para.align = 1;
        } else if (w == "qr") {
            para.align = 2;
        } else if (w == "qj" || w == "qd") {
            para.align = 3;
        } else if (w == "fi") {
            para.firstIndent = clampTwips(p);
        } else if (w == "li") {
            para.leftIndent = clampTwips(p);
        } else if (w == "ri") {
            para.rightIndent = clampTwips(p);
        } else if (w == "sb") {
            para.spaceBefore = clampTwips(p, 0);
        } else if (w == "sa") {
            para.spaceAfter = clampTwips(p, 0);
        } else if (w == "sl") {
            para.lineSpacing = p == 1000 ? 0 : clampTwips(p);
        } else if (w == "slmult") {
            para.lineMultiple = p;
        } else if (w == "tqr") {
            para.nextTabType = QTextOption::RightTab;
        } else if (w == "tqc") {
            para.nextTabType = QTextOption::CenterTab;
        } else if (w == "tqdec") {
            para.nextTabType = QTextOption::DelimiterTab;
        } else if (w == "tx" || w == "tb") {
            if (para.tabs.size() < RTF_MAX_TABS) {
                QTextOption::Tab tab;
                // Tab stops are in pixels: \tx720 gives 48.
                tab.position = clampTwips(p, 0) / TWIPS_PER_PIXEL;
                tab.type = static_cast<QTextOption::TabType>(para.nextTabType);
                if (tab.type == QTextOption::DelimiterTab)
                    tab.delimiter = u'.';
                para.tabs.append(tab);
            }
            para.nextTabType = QTextOption::LeftTab;
        }
        // Text
        else if (w == "par" || w == "row" || w == "nestrow" || w == "page" || w == "sect") {
            // Rows, pages and sections end a paragraph like \par; a nested row also records that
            // nested cells were read.
            nestedTableRead_ = nestedTableRead_ || w == "nestrow";
            if (s.dest == DEST_NORMAL) // an object's result is shown by the object alone
                endParagraph();
        } else if (w == "line") {
            // \line is a line separator within the paragraph, not a block end.
            appendChar(0x2028);
        } else if (w == "tab" || w == "cell" || w == "nestcell") {
            // a cell's end keeps its text apart from the next cell's, at every depth of nesting
            nestedTableRead_ = nestedTableRead_ || w == "nestcell";
            appendChar('\t');
        } else if (w == "emdash") {
            appendChar(0x2014);
        } else if (w == "endash") {
            appendChar(0x2013);
        } else if (w == "emspace") {
            appendChar(0x2003);
        } else if (w == "enspace") {
            appendChar(0x2002);
        } else if (w == "qmspace") {
            appendChar(0x2005);
        } else if (w == "bullet") {
            appendChar(0x2022);
        } else if (w == "lquote") {
            appendChar(0x2018);
        } else if (w == "rquote") {
            appendChar(0x2019);
        } else if (w == "ldblquote") {
            appendChar(0x201C);
        } else if (w == "rdblquote") {
            appendChar(0x201D);
        } else if (w == "chftn") {
            // Inside an object's result no number is inserted.
            if (s.dest == DEST_NORMAL)
                insertFootnoteNumber();
        } else if (w == "zwj") {
            appendChar(0x200D);
        } else if (w == "zwnj") {
            appendChar(0x200C);
        }
    }

} // namespace

// Only leading blanks, tabs and line ends are skipped before the literal "{\rtf" prefix, so any
// version number after it passes.
bool isRtf(QByteArrayView data)
{
    qsizetype i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

// Bytes that are no RTF, as text in Windows-1252 with its lines ended by line feeds.
static QString plainTextOf(QByteArrayView data)
{
    QString text = CodePageDecoder().decode(1252, data);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    // Controls other than line feed and tab are removed, as appendText does for RTF text.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != u'\n' && c != u'\t'; });
    return text;
}

static TRtfReadStatus insertData(QTextCursor& cursor, QByteArrayView data, bool whole)
{
    // All changes go into one edit block, so a single undo removes the whole insertion, the
    // removed selection included.
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    TRtfReadStatus status = RTF_READ_OKAY;
    if (!isRtf(data)) {
        cursor.insertText(plainTextOf(data));
        status = RTF_READ_PLAIN;
    } else {
        // Longer input is cut at the limit; the read ends wherever the cut falls and the status
        // reports the truncation.
        if (data.size() > RTF_MAX_INPUT) {
            data = data.first(RTF_MAX_INPUT);
            status = RTF_READ_TRUNCATED;
        }
        Reader reader(cursor, data, whole);
        reader.run();
    }
    cursor.endEditBlock();
    return status;
}

TRtfReadStatus loadRtf(QTextDocument& document, QByteArrayView data)
{
    const bool undo = document.isUndoRedoEnabled();
    // Undo is off while loading and restored afterwards, and the document is marked unmodified
    // once loaded.
    document.setUndoRedoEnabled(false);
    document.clear();
    QTextCursor cursor(&document);
    const TRtfReadStatus status = insertData(cursor, data, true);
    document.setUndoRedoEnabled(undo);
    document.setModified(false);
    return status;
}

TRtfReadStatus insertRtf(QTextCursor& cursor, QByteArrayView data)
{
    return insertData(cursor, data, false);
}

// Uses the plain reader, which splits paragraphs and counts object characters as a load would, so
// the positions match a loaded document's.
QStringList rtfParagraphs(QByteArrayView data)
{
    PlainText plain;
    if (!isRtf(data)) {
        plain.insert(plainTextOf(data));
        return plain.paragraphs;
    }
    // Over-long input is cut here without any status.
    Reader reader(plain, data.first(std::min(data.size(), RTF_MAX_INPUT)));
    reader.run();
    return plain.paragraphs;
}

// Searches case-insensitively with no-break spaces read as spaces and returns the document
// position of the first match, one per paragraph end included; example: in "ab" and "cd", "c" is
// at 3. A match across a paragraph end is not found.
int findInParagraphs(const QStringList& paragraphs, const QString& text)
{
    if (text.isEmpty())
        return -1;
    int position = 0;
    for (QString paragraph : paragraphs) {
        paragraph.replace(QChar::Nbsp, u' ');
        if (const qsizetype at = paragraph.indexOf(text, 0, Qt::CaseInsensitive); at >= 0)
            return position + static_cast<int>(at);
        position += static_cast<int>(paragraph.size()) + 1;
    }
    return -1;
}
} // namespace platform::rtf
