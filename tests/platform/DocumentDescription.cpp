/*
 * Turns a QTextDocument into line-based text that tests can compare. Each block gives one
 * bracketed line with its paragraph format, list and tab stops, then one line per run of
 * characters that look the same. Lengths are multiplied by 15 and rounded to integers, so tiny
 * floating-point differences disappear. Pictures appear as short hashes of their data and of their
 * kept RTF, not as bytes. readFixture and expectedPlainText load the inputs and expected texts
 * from directories fixed at build time.
 */
#include "DocumentDescription.h"
#include "platform/rtf/RtfLexer.h"
#include "platform/rtf/RtfModel.h"
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextList>

using namespace platform::rtf;

// Gives "auto" when the property is unset or the brush has no style, so an absent colour and an
// empty brush describe alike; otherwise the colour's name, such as "#ff0000".
static QString color(const QBrush& b, bool has)
{
    return has && b.style() != Qt::NoBrush ? b.color().name() : QStringLiteral("auto");
}

// Keeps the first 8 hex digits of the MD5 digest as a short fingerprint: equal data always gives
// equal text, and the description line stays short.
static QString hash(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().left(8));
}

// Kept RTF compares by its tokens: line breaks and the spelling of binary data may change.
static QString tokens(const QByteArray& rtf)
{
    // Rebuilds one normalised spelling from the lexer's tokens. Every control word ends with
    // exactly one space, so "\b0\i" and "\b0 \i" give the same text.
    QByteArray out;
    RtfLexer lexer(rtf);
    for (TRtfToken t = lexer.next(); t.kind != TRtfToken::END; t = lexer.next()) {
        switch (t.kind) {
        case TRtfToken::GROUP_OPEN: out += '{'; break;
        case TRtfToken::GROUP_CLOSE: out += '}'; break;
        case TRtfToken::WORD:
            if (t.word == "bin") {
                // The N bytes that follow \binN are taken from the lexer as one token and appended
                // as hex digits instead of raw bytes.
                out += lexer.takeBinary(t.param).word.toByteArray().toHex();
                break;
            }
            out += '\\' + t.word.toByteArray() + (t.hasParam ? QByteArray::number(t.param) : QByteArray()) + ' ';
            break;
        // A hex escape contributes only its byte, so \'41 and a literal A produce identical text.
        case TRtfToken::HEX: out += char(t.param); break; // \'hh and the byte are the same text
        // A control symbol keeps its backslash, so it never merges with the plain text around it.
        case TRtfToken::SYMBOL: out += '\\' + char(t.param); break;
        // Plain text and any other token kinds contribute their text unchanged.
        default: out += t.word.toByteArray(); break;
        }
    }
    // Two kept RTFs describe alike exactly when their normalised token texts hash alike.
    return hash(out);
}

QString describeDocument(const QTextDocument& doc)
{
    QString out;
    // Runs without a family or size of their own print the document default, so an explicit
    // default and an inherited one give the same line.
    const QString defaultFamily = doc.defaultFont().family();
    const double defaultSize = doc.defaultFont().pointSizeF();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        // Only the horizontal alignment bits are printed. Lengths are scaled, so a left margin of
        // 20 prints li=300. A single-height paragraph prints height 0 whatever value is stored,
        // followed by the height type number.
        out += QStringLiteral("[para align=%1 fi=%2 li=%3 ri=%4 sb=%5 sa=%6 lh=%7/%8")
                   .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                   .arg(qRound(f.textIndent() * 15))
                   .arg(qRound(f.leftMargin() * 15))
                   .arg(qRound(f.rightMargin() * 15))
                   .arg(qRound(f.topMargin() * 15))
                   .arg(qRound(f.bottomMargin() * 15))
                   .arg(f.lineHeightType() == QTextBlockFormat::SingleHeight ? 0 : qRound(f.lineHeight()))
                   .arg(f.lineHeightType());
        // A list prints its style, number prefix and suffix, and start value; a list without
        // PROP_LIST_START prints "from 1".
        if (QTextList* list = b.textList())
            out += QStringLiteral(" list=%1 '%2' '%3' from %4")
                       .arg(int(list->format().style()))
                       .arg(list->format().numberPrefix(), list->format().numberSuffix())
                       .arg(list->format().hasProperty(PROP_LIST_START) ? list->format().intProperty(PROP_LIST_START)
                                                                        : 1);
        // Each tab stop prints its scaled position and its type number, in the order the block
        // format holds them.
        for (const QTextOption::Tab& t : f.tabPositions())
            out += QStringLiteral(" tab=%1/%2").arg(qRound(t.position * 15)).arg(int(t.type));
        out += QLatin1String("]\n");
        // Neighbouring runs that look the same are one run, however the document split them.
        QString lastFormat, lastText;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat c = frag.charFormat();
            const QStringList families = c.fontFamilies().toStringList();
            QString format = QStringLiteral("  {%1 %2pt%3%4%5%6 fg=%7 bg=%8 va=%9")
                                 .arg(families.isEmpty() ? defaultFamily : families.first())
                                 .arg(c.hasProperty(QTextFormat::FontPointSize) ? c.fontPointSize() : defaultSize)
                                 .arg(c.fontWeight() >= QFont::DemiBold ? " b" : "")
                                 .arg(c.fontItalic() ? " i" : "")
                                 .arg(c.fontUnderline() ? " u" : "")
                                 .arg(c.fontStrikeOut() ? " s" : "")
                                 .arg(color(c.foreground(), c.hasProperty(QTextFormat::ForegroundBrush)))
                                 .arg(color(c.background(), c.hasProperty(QTextFormat::BackgroundBrush)))
                                 .arg(int(c.verticalAlignment()));
            if (c.boolProperty(PROP_PROTECTED))
                format += QLatin1String(" protected");
            // the default character set is written as ANSI
            const int charset = c.intProperty(PROP_CHARSET);
            // Charset and pitch appear only when the charset is above CHARSET_DEFAULT or a pitch
            // is set; otherwise the line has no charset part at all.
            if (charset > CHARSET_DEFAULT || c.intProperty(PROP_PITCH))
                format += QStringLiteral(" charset=%1 pitch=%2").arg(charset).arg(c.intProperty(PROP_PITCH));
            if (c.isAnchor())
                format += QLatin1String(" href=") + c.anchorHref();
            if (c.isImageFormat()) {
                const QTextImageFormat im = c.toImageFormat();
                // A picture prints its kind, rounded size, a hash of its data and the token hash
                // of its kept RTF.
                format += QStringLiteral(" pict=%1 %2x%3 data=%4 raw=%5")
                              .arg(im.intProperty(PROP_PICT_KIND))
                              .arg(qRound(im.width()))
                              .arg(qRound(im.height()))
                              .arg(hash(im.property(PROP_PICT_DATA).toByteArray()))
                              .arg(tokens(im.property(PROP_RAW_RTF).toByteArray()));
            }
            QString text = frag.text();
            // The object replacement character is printed as "<obj>" so that it can be seen in a
            // failure message.
            text.replace(QChar::ObjectReplacementCharacter, QLatin1String("<obj>"));
            // A run formatted like the pending one only extends its text. For example, fragments
            // "bo" and "ld" with equal formats print once as "bold".
            if (format == lastFormat && !c.isImageFormat()) {
                lastText += text;
                continue;
            }
            // A run with a different format first prints the pending run.
            if (!lastFormat.isEmpty())
                out += lastFormat + QLatin1String("} ") + lastText + u'\n';
            // A picture prints at once on its own line and leaves nothing pending, so the text
            // after it starts a new line even if its format matches the text before the picture.
            lastFormat = c.isImageFormat() ? QString() : format;
            lastText = text;
            if (c.isImageFormat())
                out += format + QLatin1String("} ") + text + u'\n';
        }
        // Prints the block's last pending run before the next block's header.
        if (!lastFormat.isEmpty())
            out += lastFormat + QLatin1String("} ") + lastText + u'\n';
    }
    return out;
}

QByteArray readFixture(const QString& name)
{
    // Opens a file under the rtf folder of the fixtures directory set at build time; a file that
    // cannot be opened gives an empty array, not an error.
    QFile f(QStringLiteral(CV_FIXTURES_DIR "/rtf/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString expectedPlainText(const QString& fixture)
{
    // The expected file takes the fixture name without its last suffix: "lists.rtf" reads
    // lists.txt, and "a.b.rtf" reads a.b.txt. A missing file gives a marker string, which shows up
    // in the failed comparison.
    QFile f(QStringLiteral(CV_SOURCE_DIR "/tests/platform/expected/") + QFileInfo(fixture).completeBaseName()
        + QLatin1String(".txt"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing expected text>");
    return QString::fromUtf8(f.readAll());
}
