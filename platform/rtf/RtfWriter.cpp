/*
 * Writes a QTextDocument, or a character range of it, as RTF bytes. A Writer first gathers the
 * fonts and colours of the range's fragments into tables, writes a header holding them, then walks
 * each block and its fragments. It emits paragraph properties only when they change and character
 * properties only where they differ from the previous run, and writes text as ASCII with escapes.
 * Links become HYPERLINK fields that open and close as the href changes between fragments,
 * pictures become pict groups or kept raw groups, and each footnote is written once, after its
 * mark. Two checks test that output lines hold only printable ASCII and that the whole ends in a
 * closing brace and CRLF.
 */
#include "platform/rtf/RtfWriter.h"
#include "platform/rtf/RtfCodePage.h"
#include "platform/rtf/RtfEmitter.h"
#include "platform/rtf/RtfModel.h"
#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextList>
#include <QSet>
#include <QUrl>
#include <cmath>

namespace platform::rtf {

namespace {

    // A font table entry; two formats share an index only when family, charset and pitch all
    // match.
    struct FontKey {
        QString name;
        int charset = CHARSET_ANSI;
        int pitch = 0;
    };

    // The character properties last written, as table indices or 0/1 flags; -1 means not yet
    // written, and since every computed value is at least 0, the first writeChars emits every
    // property.
    struct CharState {
        int font = -1, halfPoints = -1, fore = -1, back = -1, vertical = -1;
        int bold = -1, italic = -1, underline = -1, strike = -1, protect = -1;
    };

    // Paragraph properties in twips, with align as 0 left, 1 centre, 2 right, 3 justify; compared
    // by value so consecutive paragraphs with equal properties share one \pard.
    struct ParaState {
        int align = 0, fi = 0, li = 0, ri = 0, sb = 0, sa = 0, sl = 0, slmult = 0;
        QList<QTextOption::Tab> tabs;
        int listStyle = 0, listStart = 1;
        QString prefix, suffix;
        bool operator==(const ParaState&) const = default;
    };

    // Qt's bullet styles are the three values square through disc (-3 to -1); the numbered styles
    // lie below them.
    bool isBullet(int style)
    {
        return style >= QTextListFormat::ListSquare && style <= QTextListFormat::ListDisc;
    }

    // Rounds to the nearest twip with halves away from zero.
    int twips(qreal pixels)
    {
        return static_cast<int>(std::lround(pixels * TWIPS_PER_PIXEL));
    }

    // Holds the state of one run(); a second call would append to out_ and to the tables again.
    class Writer {
    public:
        // emit_ writes into out_, which is declared before it and so is constructed first.
        Writer(const QTextDocument& doc, int from, int to)
            : doc_(doc)
            , from_(from)
            , to_(to)
            , out_()
            , emit_(out_)
        {
        }
        QByteArray run();

    private:
        void collect();
        int fontIndex(const QTextCharFormat& f);
        int colorIndex(const QColor& c);
        void writeHeader();
        void writeParagraph(const QTextBlock& block, bool first);
        void writeChars(const QTextCharFormat& f);
        void writeText(QStringView text, const QTextCharFormat& f);
        void writeObject(const QTextImageFormat& f);
        void writeFootnoteMark(QStringView text, const QTextCharFormat& f);
        void openLink(const QString& href);
        void closeLink();
        ParaState paraOf(const QTextBlock& block) const;

        const QTextDocument& doc_;
        int from_, to_;
        QByteArray out_;
        RtfEmitter emit_;
        // The index is the \f number; entry 0 is the document's default font, matching \deff0 in
        // the header.
        QList<FontKey> fonts_;
        // Colour references are the list index plus 1, because the colour table begins with an
        // empty entry (the lone ';') that stands for the automatic colour.
        QList<QColor> colors_;
        // Index of the Symbol font added when the range holds a bullet list; -1 otherwise.
        int symbolFont_ = -1;
        CharState chars_;
        // Restored by closeLink, because closing the field's groups returns an RTF reader to the
        // character state from before the link.
        CharState charsBeforeLink_;
        // Href of the open field; empty when no field is open.
        QString link_;
        ParaState para_;
        bool paraWritten_ = false;
        // Footnote ids already written, so a mark met again (for example, split across fragments)
        // writes only its text.
        QSet<int> footnotesWritten_;
    };

    // Linear search; CHARSET_DEFAULT is folded into ANSI so formats with either value share one
    // entry, and an unseen key is appended.
    int Writer::fontIndex(const QTextCharFormat& f)
    {
        const QString name = fontFamilyOf(f, doc_);
        int charset = f.hasProperty(PROP_CHARSET) ? f.intProperty(PROP_CHARSET) : CHARSET_ANSI;
        if (charset == CHARSET_DEFAULT)
            charset = CHARSET_ANSI;
        const int pitch = f.intProperty(PROP_PITCH);
        for (int i = 0; i < fonts_.size(); ++i)
            if (fonts_[i].name == name && fonts_[i].charset == charset && fonts_[i].pitch == pitch)
                return i;
        fonts_.append({name, charset, pitch});
        return static_cast<int>(fonts_.size()) - 1;
    }

    // Matches on RGB with alpha masked off, so opaque red and half-transparent red share one
    // entry; the first colour added returns 1.
    int Writer::colorIndex(const QColor& c)
    {
        const QRgb rgb = c.rgb() & 0xFFFFFF;
        for (int i = 0; i < colors_.size(); ++i)
            if ((colors_[i].rgb() & 0xFFFFFF) == rgb)
                return i + 1;
        colors_.append(QColor(rgb));
        return static_cast<int>(colors_.size());
    }

    // Builds the tables before the header is written, since RTF needs them ahead of the text that
    // refers to them.
    void Writer::collect()
    {
        fonts_.append({doc_.defaultFont().family(), CHARSET_ANSI, 0});
        for (QTextBlock b = doc_.findBlock(from_); b.isValid() && b.position() < to_; b = b.next()) {
            // The Symbol font is added once, at the first block that belongs to a bullet list.
            if (b.textList() && isBullet(b.textList()->format().style()) && symbolFont_ < 0) {
                fonts_.append({QStringLiteral("Symbol"), CHARSET_SYMBOL, 0});
                symbolFont_ = static_cast<int>(fonts_.size()) - 1;
            }
        }
        forEachFragment(doc_, from_, to_, [&](const QTextFragment& frag, int, int) {
            const QTextCharFormat f = frag.charFormat();
            fontIndex(f);
            for (const QColor& c : {foregroundOf(f), backgroundOf(f)})
                if (c.isValid())
                    colorIndex(c);
        });
    }

    void Writer::writeHeader()
    {
        out_.append("{\\rtf1\\ansi\\ansicpg1252\\deff0");
        emit_.word("nouicompat");
        emit_.open();
        emit_.word("fonttbl");
        for (int i = 0; i < fonts_.size(); ++i) {
            emit_.open();
            emit_.word("f", i);
            emit_.word(fonts_[i].charset == CHARSET_SYMBOL ? "ftech" : "fnil");
            emit_.word("fcharset", fonts_[i].charset);
            if (fonts_[i].pitch)
                emit_.word("fprq", fonts_[i].pitch);
            // Font names go through writeText so that characters outside ASCII are escaped; ';'
            // ends each entry.
            writeText(fonts_[i].name, QTextCharFormat());
            emit_.textByte(';');
            emit_.close();
        }
        emit_.close();
        emit_.lineBreak();
        emit_.open();
        emit_.word("colortbl");
        emit_.textByte(';');
        for (const QColor& c : colors_) {
            emit_.word("red", c.red());
            emit_.word("green", c.green());
            emit_.word("blue", c.blue());
            emit_.textByte(';');
        }
        emit_.close();
        emit_.lineBreak();
        emit_.word("viewkind", 4);
        emit_.word("uc", 1);
    }

    // Converts pixels to twips. Example: a proportional line height of 150 gives \sl360 with
    // \slmult1, while 100 writes nothing; a fixed height of 20 px gives a negative \sl (exact) and
    // a minimum height gives a positive one.
    ParaState Writer::paraOf(const QTextBlock& block) const
    {
        const QTextBlockFormat f = block.blockFormat();
        ParaState p;
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        // Centre is tested first, so a value holding several horizontal bits maps to the first
        // that matches.
        p.align = (a & Qt::AlignHCenter) ? 1 : (a & Qt::AlignRight) ? 2 : (a & Qt::AlignJustify) ? 3 : 0;
        p.fi = twips(f.textIndent());
        p.li = twips(f.leftMargin());
        p.ri = twips(f.rightMargin());
        p.sb = twips(f.topMargin());
        p.sa = twips(f.bottomMargin());
        switch (f.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (std::lround(f.lineHeight()) != 100) {
                p.sl = static_cast<int>(std::lround(f.lineHeight() * 240 / 100));
                p.slmult = 1;
            }
            break;
        case QTextBlockFormat::FixedHeight: p.sl = -twips(f.lineHeight()); break;
        case QTextBlockFormat::MinimumHeight: p.sl = twips(f.lineHeight()); break;
        default: break;
        }
        p.tabs = f.tabPositions();
        if (QTextList* list = block.textList()) {
            const QTextListFormat lf = list->format();
            p.listStyle = lf.style();
            p.listStart = lf.hasProperty(PROP_LIST_START) ? lf.intProperty(PROP_LIST_START) : 1;
            p.prefix = lf.numberPrefix();
            p.suffix = lf.numberSuffix();
        }
        return p;
    }

    // \pard resets every paragraph property, so when any property differs the full set is
    // rewritten; the first paragraph always gets one.
    void Writer::writeParagraph(const QTextBlock& block, bool first)
    {
        const ParaState p = paraOf(block);
        if (first || !(p == para_)) {
            emit_.word("pard");
            // The \*\pn destination describes the numbering so that readers which number
            // paragraphs themselves can rebuild the list.
            if (p.listStyle) {
                emit_.open();
                emit_.symbol('*');
                emit_.word("pn");
                if (isBullet(p.listStyle)) {
                    emit_.word("pnlvlblt");
                    if (symbolFont_ >= 0)
                        emit_.word("pnf", symbolFont_);
                    emit_.word("pnindent", 0);
                    emit_.open();
                    emit_.word("pntxtb");
                    // The bullet is the byte 0xB7 of the Symbol font set by \pnf.
                    emit_.hexByte(0xB7);
                    emit_.close();
                } else {
                    emit_.word("pnlvlbody");
                    switch (p.listStyle) {
                    case QTextListFormat::ListLowerAlpha: emit_.word("pnlcltr"); break;
                    case QTextListFormat::ListUpperAlpha: emit_.word("pnucltr"); break;
                    case QTextListFormat::ListLowerRoman: emit_.word("pnlcrm"); break;
                    case QTextListFormat::ListUpperRoman: emit_.word("pnucrm"); break;
                    default: emit_.word("pndec"); break;
                    }
                    emit_.word("pnindent", 0);
                    emit_.word("pnstart", p.listStart);
                    if (!p.prefix.isEmpty()) {
                        emit_.open();
                        emit_.word("pntxtb");
                        writeText(p.prefix, QTextCharFormat());
                        emit_.close();
                    }
                    if (!p.suffix.isEmpty()) {
                        emit_.open();
                        emit_.word("pntxta");
                        writeText(p.suffix, QTextCharFormat());
                        emit_.close();
                    }
                }
                emit_.close();
            }
            if (p.align == 1)
                emit_.word("qc");
            else if (p.align == 2)
                emit_.word("qr");
            else if (p.align == 3)
                emit_.word("qj");
            if (p.fi)
                emit_.word("fi", p.fi);
            if (p.li)
                emit_.word("li", p.li);
            if (p.ri)
                emit_.word("ri", p.ri);
            if (p.sb)
                emit_.word("sb", p.sb);
            if (p.sa)
                emit_.word("sa", p.sa);
            if (p.sl) {
                emit_.word("sl", p.sl);
                // \slmult0 makes \sl an exact or minimum height; 1 makes it a multiple of single
                // spacing.
                emit_.word("slmult", p.slmult);
            }
            // Left tabs write only \tx, as left is the default tab kind.
            for (const QTextOption::Tab& tab : p.tabs) {
                if (tab.type == QTextOption::RightTab)
                    emit_.word("tqr");
                else if (tab.type == QTextOption::CenterTab)
                    emit_.word("tqc");
                else if (tab.type == QTextOption::DelimiterTab)
                    emit_.word("tqdec");
                emit_.word("tx", twips(tab.position));
            }
            para_ = p;
        }
        // Written for every listed paragraph, even when the \pard block above was skipped.
        if (p.listStyle) {
            // The number or bullet as text, for readers that do not number paragraphs themselves
            emit_.open();
            emit_.word("pntext");
            if (isBullet(p.listStyle) && symbolFont_ >= 0) {
                emit_.word("f", symbolFont_);
                emit_.hexByte(0xB7);
            } else if (QTextList* list = block.textList()) {
                writeText(list->itemText(block), QTextCharFormat());
            }
            emit_.word("tab");
            emit_.close();
        }
    }

    // Writes only what differs from chars_. Example: 10.5 pt gives \fs21; a size of 0 or less
    // (pointSizeF is -1 when the default font is set in pixels) falls back to
    // RTF_DEFAULT_HALF_POINTS. A colour index of 0 selects the automatic colour.
    void Writer::writeChars(const QTextCharFormat& f)
    {
        CharState c;
        c.font = fontIndex(f);
        c.halfPoints = static_cast<int>(std::lround(
            (f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : doc_.defaultFont().pointSizeF()) * 2));
        if (c.halfPoints <= 0)
            c.halfPoints = RTF_DEFAULT_HALF_POINTS;
        // DemiBold and heavier weights count as bold.
        c.bold = f.fontWeight() >= QFont::DemiBold ? 1 : 0;
        c.italic = f.fontItalic() ? 1 : 0;
        c.underline = f.fontUnderline() ? 1 : 0;
        c.strike = f.fontStrikeOut() ? 1 : 0;
        c.fore = foregroundOf(f).isValid() ? colorIndex(foregroundOf(f)) : 0;
        c.back = backgroundOf(f).isValid() ? colorIndex(backgroundOf(f)) : 0;
        c.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
            : f.verticalAlignment() == QTextCharFormat::AlignSubScript          ? 2
                                                                                : 0;
        c.protect = f.boolProperty(PROP_PROTECTED) ? 1 : 0;

        if (c.font != chars_.font)
            emit_.word("f", c.font);
        if (c.halfPoints != chars_.halfPoints)
            emit_.word("fs", c.halfPoints);
        if (c.fore != chars_.fore)
            emit_.word("cf", c.fore);
        if (c.back != chars_.back)
            emit_.word("highlight", c.back);
        if (c.bold != chars_.bold)
            c.bold ? emit_.word("b") : emit_.word("b", 0);
        if (c.italic != chars_.italic)
            c.italic ? emit_.word("i") : emit_.word("i", 0);
        if (c.underline != chars_.underline)
            c.underline ? emit_.word("ul") : emit_.word("ulnone");
        if (c.strike != chars_.strike)
            c.strike ? emit_.word("strike") : emit_.word("strike", 0);
        if (c.vertical != chars_.vertical)
            emit_.word(c.vertical == 1 ? "super" : c.vertical == 2 ? "sub" : "nosupersub");
        if (c.protect != chars_.protect)
            c.protect ? emit_.word("protect") : emit_.word("protect", 0);
        chars_ = c;
    }

    void Writer::writeText(QStringView text, const QTextCharFormat& f)
    {
        const int charset = f.hasProperty(PROP_CHARSET) ? f.intProperty(PROP_CHARSET) : CHARSET_ANSI;
        const bool ansi = charset == CHARSET_ANSI || charset == CHARSET_DEFAULT;
        for (QChar qc : text) {
            const char16_t c = qc.unicode();
            switch (c) {
            case u'\t': emit_.word("tab"); continue;
            case 0x2028: emit_.word("line"); continue;
            case 0x00A0: emit_.symbol('~'); continue;
            case 0x2011: emit_.symbol('_'); continue;
            case 0x00AD: emit_.symbol('-'); continue;
            case 0x2029: emit_.word("par"); continue;
            default: break;
            }
            if (c >= 0x20 && c < 0x7F) {
                emit_.textByte(static_cast<unsigned char>(c));
                continue;
            }
            if (c < 0x20)
                continue; // control characters carry no text
            const int b = ansi ? toCp1252(c) : -1;
            if (b >= 0x80) {
                emit_.hexByte(b);
                continue;
            }
            emit_.word("u", static_cast<int>(static_cast<int16_t>(c)));
            emit_.textByte('?');
        }
    }

    // A kept picture is copied back verbatim as its raw group. Other pictures are written from
    // their stored PNG, JPEG or DIB bytes with their stored sizes and scales, or re-encoded as PNG
    // when that data is absent.
    void Writer::writeObject(const QTextImageFormat& f)
    {
        const QByteArray raw = f.property(PROP_RAW_RTF).toByteArray();
        if (f.intProperty(PROP_PICT_KIND) == PICT_KEPT && !raw.isEmpty()) {
            emit_.rawGroup(raw);
            return;
        }
        int kind = f.intProperty(PROP_PICT_KIND);
        QByteArray data = f.property(PROP_PICT_DATA).toByteArray();
        int w = f.intProperty(PROP_PICT_W), h = f.intProperty(PROP_PICT_H);
        int wGoal = f.intProperty(PROP_PICT_WGOAL), hGoal = f.intProperty(PROP_PICT_HGOAL);
        int sx = f.hasProperty(PROP_PICT_SCALEX) ? f.intProperty(PROP_PICT_SCALEX) : 100;
        int sy = f.hasProperty(PROP_PICT_SCALEY) ? f.intProperty(PROP_PICT_SCALEY) : 100;
        if (data.isEmpty() || (kind != PICT_PNG && kind != PICT_JPEG && kind != PICT_DIB)) {
            // A picture that came from elsewhere (a resource or a file): stored as PNG.
            QImage image = doc_.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            if (image.isNull())
                image = QImage(f.name());
            if (image.isNull())
                return;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            kind = PICT_PNG;
            w = image.width();
            h = image.height();
            // The goal size uses the format's width and height when set, else the image's pixel
            // size, converted to twips.
            wGoal = twips(f.width() > 0 ? f.width() : image.width());
            hGoal = twips(f.height() > 0 ? f.height() : image.height());
            sx = sy = 100;
        }
        emit_.open();
        emit_.word("pict");
        if (kind == PICT_DIB)
            emit_.word("dibitmap", 0);
        else
            emit_.word(kind == PICT_PNG ? "pngblip" : "jpegblip");
        emit_.word("picw", w);
        emit_.word("pich", h);
        emit_.word("picwgoal", wGoal);
        emit_.word("pichgoal", hGoal);
        if (sx != 100)
            emit_.word("picscalex", sx);
        if (sy != 100)
            emit_.word("picscaley", sy);
        emit_.hexData(data);
        emit_.close();
    }

    // A footnote is written once, after its mark: typing after the mark extends the mark's run, and
    // that text follows the footnote.
    void Writer::writeFootnoteMark(QStringView text, const QTextCharFormat& f)
    {
        // A mark whose footnote was already written is plain text from here on.
        const int id = f.intProperty(PROP_FOOTNOTE_ID);
        if (footnotesWritten_.contains(id)) {
            writeText(text, f);
            return;
        }
        footnotesWritten_.insert(id);
        const QString number = f.stringProperty(PROP_FOOTNOTE_NUMBER);
        qsizetype markEnd = 1;
        // When the run starts with the stored number, \chftn stands for the whole number. Example:
        // number "12" and text "12 x" give \chftn, the footnote group, then " x". Otherwise the
        // first character is written as the mark.
        if (!number.isEmpty() && text.startsWith(number)) {
            emit_.word("chftn");
            markEnd = number.size();
        } else {
            writeText(text.first(1), f);
        }
        emit_.rawGroup(f.property(PROP_FOOTNOTE_RTF).toByteArray());
        writeText(text.sliced(markEnd), f);
    }

    // Leaves three groups open: the field, \fldrslt and an inner group for the link text;
    // closeLink closes exactly those three.
    void Writer::openLink(const QString& href)
    {
        emit_.open();
        emit_.word("field");
        emit_.open();
        emit_.symbol('*');
        emit_.word("fldinst");
        emit_.open();
        QString escaped = href;
        // A quote in the href would end the quoted field argument early, so it is written as %22.
        escaped.replace(u'"', QLatin1String("%22"));
        writeText(QString(QLatin1String("HYPERLINK \"") + escaped + u'"'), QTextCharFormat());
        emit_.close();
        emit_.close();
        emit_.open();
        emit_.word("fldrslt");
        emit_.open();
        charsBeforeLink_ = chars_;
        link_ = href;
    }

    void Writer::closeLink()
    {
        if (link_.isEmpty())
            return;
        emit_.close();
        emit_.close();
        emit_.close();
        chars_ = charsBeforeLink_;
        link_.clear();
    }

    // Clamps the range and clips each fragment to it, so a range starting mid-fragment writes only
    // the covered part.
    QByteArray Writer::run()
    {
        from_ = std::max(from_, 0);
        to_ = std::min(to_, doc_.characterCount());
        collect();
        writeHeader();
        bool first = true;
        for (QTextBlock b = doc_.findBlock(from_); b.isValid() && b.position() < to_; b = b.next()) {
            writeParagraph(b, first);
            first = false;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int start = std::max(frag.position(), from_);
                const int end = std::min(frag.position() + frag.length(), to_);
                if (start >= end)
                    continue;
                const QTextCharFormat f = frag.charFormat();
                const QString href = f.isAnchor() ? f.anchorHref() : QString();
                // The field changes only when the href changes, so adjacent fragments with one
                // href share one field.
                if (href != link_) {
                    closeLink();
                    if (!href.isEmpty())
                        openLink(href);
                }
                writeChars(f);
                const QString text = frag.text().mid(start - frag.position(), end - start);
                // One pict per object replacement character in the clipped text.
                if (f.isImageFormat()) {
                    for (QChar c : text)
                        if (c == QChar::ObjectReplacementCharacter)
                            writeObject(f.toImageFormat());
                    continue;
                }
                if (f.hasProperty(PROP_FOOTNOTE_RTF))
                    writeFootnoteMark(text, f);
                else
                    writeText(text, f);
            }
            // Fields are closed at each paragraph end, so a link never spans a \par.
            closeLink();
            // \par is written only when the block's separator (position + length - 1) lies inside
            // the range. Example: in "ab\ncd", a range ending at 2 gives no \par after "ab", while
            // one ending at 3 does. With the whole document the last block also gets \par.
            if (b.position() + b.length() - 1 < to_) {
                emit_.word("par");
                emit_.lineBreak();
            }
        }
        // An empty range still writes \pard and the full character state.
        if (first) {
            emit_.word("pard");
            writeChars(QTextCharFormat());
        }
        emit_.close();
        // The trailing CRLF is what isRtfOutputSafe requires after the final brace.
        out_.append("\r\n");
        return out_;
    }

} // namespace

// Writes the whole document; run() clamps the end to the character count.
QByteArray writeRtf(const QTextDocument& document)
{
    return Writer(document, 0, document.characterCount()).run();
}

// from and to are clamped in run(), so out-of-range values write the overlapping part.
QByteArray writeRtf(const QTextDocument& document, int from, int to)
{
    return Writer(document, from, to).run();
}

// Rejects an empty line, one starting with a space or '<', and any byte outside 0x20..0x7E; bytes
// from 0x80 up are negative as char and so fail the first test.
bool isRtfLineSafe(QByteArrayView line)
{
    if (line.isEmpty() || line.front() == ' ' || line.front() == '<')
        return false;
    for (char c : line)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Splits on CR, LF or CRLF and requires every line to pass isRtfLineSafe. The final CRLF ends the
// loop without an empty last line, but an empty line inside the text fails.
bool isRtfOutputSafe(QByteArrayView rtf)
{
    if (!rtf.endsWith("}\r\n"))
        return false;
    qsizetype start = 0;
    const qsizetype n = rtf.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && rtf[end] != '\r' && rtf[end] != '\n')
            ++end;
        if (!isRtfLineSafe(rtf.sliced(start, end - start)))
            return false;
        if (end < n && rtf[end] == '\r' && end + 1 < n && rtf[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return true;
}
} // namespace platform::rtf
