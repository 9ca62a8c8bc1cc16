/*
 * Implements a rich text field on QTextEdit that reads and writes RTF and handles selections,
 * character and paragraph attributes, find, pictures, protected text, links, zoom, shown lines and
 * printing. Content can arrive as deferred RTF that is read only when something first needs it:
 * each accessor that touches the document or cursor calls loadDeferredRtf first, and the setters
 * that replace content drop the deferred data. Fields shown inside a ReadWhenSeen scope wait until
 * they are painted or used, or until the outermost scope ends. Edits touching protected runs ask
 * the owner through protectChange.
 */
#include "platform/RichEdit.h"
#include "platform/Printer.h"
#include "platform/rtf/LinkDetector.h"
#include "platform/rtf/RtfModel.h"
#include "platform/rtf/RtfPicture.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QUrl>
#include <cmath>
#include <utility>

namespace platform {

using namespace platform::rtf;

// These are the clipboard and drag formats taken as RTF, in the order insertFromMimeData tries
// them.
static const char* const kRtfMimeTypes[] = {"text/rtf", "application/rtf", "text/richtext"};

// Underlines detected addresses on screen only; the document's formats stay as they are.
class LinkHighlighter : public QSyntaxHighlighter {
public:
    explicit LinkHighlighter(QTextDocument* doc)
        : QSyntaxHighlighter(doc)
    {
    }

protected:
    // Runs for each block the highlighter revisits. setFormat only overlays the display, so the
    // blue underline never reaches streamOut; findLinks gives start and length within the block's
    // text.
    void highlightBlock(const QString& text) override
    {
        QTextCharFormat link;
        link.setFontUnderline(true);
        link.setForeground(QColor(0, 0, 255));
        for (const TLinkSpan& span : findLinks(text))
            setFormat(span.start, span.length, link);
    }
};

// The highlighter starts attached to the document, and setAutoUrlDetect detaches and reattaches
// it. Mouse tracking lets mouseMoveEvent change the pointer over links while no button is held.
RichEdit::RichEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    highlighter_ = new LinkHighlighter(document());
}

RichEdit::~RichEdit()
{
    // The layout must not keep the zoom device beyond its life. Only a field that was zoomed has one,
    // and it has been read: content never read is not read now only to be thrown away.
    QTextDocument* doc = QTextEdit::document();
    if (zoomDevice_ && doc && doc->documentLayout())
        doc->documentLayout()->setPaintDevice(nullptr);
}

// ---- stream in and out

QByteArray RichEdit::streamOut() const
{
    return writeRtf(*document());
}

QByteArray RichEdit::streamOutSelection() const
{
    const QTextCursor c = textCursor();
    // Writes only the characters between the selection's ends.
    return writeRtf(*document(), c.selectionStart(), c.selectionEnd());
}

bool RichEdit::streamIn(QByteArrayView data)
{
    // Clearing deferredRtf_ first keeps document() below from reading the old deferred data over
    // the new data.
    deferredRtf_.clear();
    // Laying out after every inserted run costs more than reading; one layout at the end is enough.
    // A scroll bar that appears after that layout narrows the text and lays it all out twice more, so
    // the bar stands while the text is laid out and goes again only when the text is short.
    QTextDocument* doc = document();
    doc->setLayoutEnabled(false);
    const bool barAsNeeded = verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded;
    if (barAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const TRtfReadStatus status = loadRtf(*doc, data);
    doc->setLayoutEnabled(true);
    if (barAsNeeded)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The caret goes back to the start, which selStart and selLength assume for content that is
    // not read yet.
    QTextCursor c(document());
    setTextCursor(c);
    // Returns false only when the reader reports RTF_READ_PLAIN.
    return status != RTF_READ_PLAIN;
}

// ---- deferred content

void RichEdit::setDeferredRtf(const QByteArray& data)
{
    // clear() drops any earlier deferred data and empties the document, so the field holds nothing
    // until the new data is read.
    clear();
    deferredRtf_ = data;
    if (isVisible())
        loadDeferredRtf(); // no show event will come
}

namespace {

    // This is the nesting depth of ReadWhenSeen scopes; fields shown while it is above zero wait
    // in shownUnreadFields. The QPointer entries become null when a field is destroyed before its
    // scope ends.
    int readWhenSeenDepth = 0;
    QList<QPointer<RichEdit>>& shownUnreadFields()
    {
        static QList<QPointer<RichEdit>> fields;
        return fields;
    }

} // namespace

RichEdit::ReadWhenSeen::ReadWhenSeen()
{
    ++readWhenSeenDepth;
}

RichEdit::ReadWhenSeen::~ReadWhenSeen()
{
    if (--readWhenSeenDepth > 0)
        return;
    // Only the outermost scope reads. The list is taken out of the static before the loop, so it
    // starts empty for the next scope; fields that are gone or hidden again stay unread.
    for (const QPointer<RichEdit>& field : std::exchange(shownUnreadFields(), {}))
        if (field && field->isVisible())
            field->loadDeferredRtf();
}

void RichEdit::readIfSeen(const QEvent* event)
{
    // Only a field that was shown inside a ReadWhenSeen scope and is not read yet waits for these
    // events.
    if (!shownUnread_)
        return;
    // These are the events that show the text or act on it; others, such as a move or a resize,
    // leave the content unread.
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::Drop: loadDeferredRtf(); break;
    default: break;
    }
}

bool RichEdit::event(QEvent* event)
{
    readIfSeen(event);
    return QTextEdit::event(event);
}

// Paints and mouse presses in the text area go to the viewport rather than to event(), so they are
// checked here too.
bool RichEdit::viewportEvent(QEvent* event)
{
    readIfSeen(event);
    return QTextEdit::viewportEvent(event);
}

// It is const because the const accessors call it, hence the const_cast. shownUnread_ is reset
// even when there is nothing to read, so a field leaves the waiting state once.
void RichEdit::loadDeferredRtf() const
{
    auto* self = const_cast<RichEdit*>(this);
    self->shownUnread_ = false;
    if (deferredRtf_.isEmpty())
        return;
    // Reading it is no edit: nothing is reported, and nothing can be undone.
    const QByteArray data = std::exchange(self->deferredRtf_, QByteArray());
    const QSignalBlocker blocker(self);
    self->streamIn(data);
    QTextEdit::document()->clearUndoRedoStacks();
}

// Each override below that reads or edits the content reads the deferred RTF first. clear,
// setPlainText, setHtml and setText replace the content, so they drop the deferred RTF instead.
QTextDocument* RichEdit::document() const
{
    loadDeferredRtf();
    return QTextEdit::document();
}

QTextCursor RichEdit::textCursor() const
{
    loadDeferredRtf();
    return QTextEdit::textCursor();
}

void RichEdit::setTextCursor(const QTextCursor& cursor)
{
    loadDeferredRtf();
    QTextEdit::setTextCursor(cursor);
}

QString RichEdit::toPlainText() const
{
    loadDeferredRtf();
    return QTextEdit::toPlainText();
}

QString RichEdit::toHtml() const
{
    loadDeferredRtf();
    return QTextEdit::toHtml();
}

void RichEdit::clear()
{
    deferredRtf_.clear();
    QTextEdit::clear();
}

void RichEdit::setPlainText(const QString& text)
{
    deferredRtf_.clear();
    QTextEdit::setPlainText(text);
}

void RichEdit::setHtml(const QString& text)
{
    deferredRtf_.clear();
    QTextEdit::setHtml(text);
}

void RichEdit::setText(const QString& text)
{
    deferredRtf_.clear();
    QTextEdit::setText(text);
}

void RichEdit::insertPlainText(const QString& text)
{
    loadDeferredRtf();
    QTextEdit::insertPlainText(text);
}

void RichEdit::insertHtml(const QString& text)
{
    loadDeferredRtf();
    QTextEdit::insertHtml(text);
}

void RichEdit::append(const QString& text)
{
    loadDeferredRtf();
    QTextEdit::append(text);
}

void RichEdit::showEvent(QShowEvent* event)
{
    // Inside a ReadWhenSeen scope, a field with deferred data is queued only once, since
    // shownUnread_ blocks a second append on a second show. It is then read by the first event
    // readIfSeen counts or when the scope ends; outside a scope it is read now, before its first
    // paint.
    if (readWhenSeenDepth > 0 && hasDeferredRtf()) {
        if (!shownUnread_)
            shownUnreadFields().append(this);
        shownUnread_ = true;
    } else {
        loadDeferredRtf();
    }
    QTextEdit::showEvent(event);
}

void RichEdit::streamInSelection(QByteArrayView data)
{
    // textCursor() reads deferred data first, so the RTF goes into the full content. Setting the
    // cursor back puts the caret where insertRtf left it.
    QTextCursor c = textCursor();
    insertRtf(c, data);
    setTextCursor(c);
}

// ---- selection

// Content not read yet has its caret at the start when it is read, so the selection is known without
// reading it.
int RichEdit::selStart() const
{
    return hasDeferredRtf() ? 0 : textCursor().selectionStart();
}

int RichEdit::selLength() const
{
    if (hasDeferredRtf())
        return 0;
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void RichEdit::setSelection(int start, int length)
{
    // Placing the caret at the start of content that is not read yet changes nothing, so the
    // content is not read for it.
    if (hasDeferredRtf() && start <= 0 && length == 0)
        return;
    const int last = textLength();
    start = std::clamp(start, 0, last);
    // With 10 characters, setSelection(4, 20) selects 4..10 and setSelection(12, 3) gives an empty
    // caret at 10; a negative length selects from start to the end.
    const int end = std::clamp(length < 0 ? last : start + length, start, last);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

QString RichEdit::selText() const
{
    QString text = textCursor().selectedText();
    // QTextCursor::selectedText marks paragraph ends with U+2029, and they are given back as a
    // lone carriage return.
    text.replace(QChar::ParagraphSeparator, u'\r');
    return text;
}

int RichEdit::textLength() const
{
    // characterCount includes the closing paragraph separator that every document has, so an empty
    // document gives 0.
    return document()->characterCount() - 1;
}

// ---- attributes

TTextAttributes RichEdit::selAttributes() const
{
    QTextCursor c = textCursor();
    QTextCharFormat f;
    if (c.hasSelection()) {
        // With a selection, the format reported is that of its first character, because a cursor's
        // charFormat describes the character before its position.
        QTextCursor at(document());
        at.setPosition(c.selectionStart() + 1);
        f = at.charFormat();
    } else {
        f = currentCharFormat();
    }
    TTextAttributes a;
    a.name = fontFamilyOf(f, *document());
    // A run without its own point size reports the document's default font size.
    a.size = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : document()->defaultFont().pointSizeF();
    a.color = foregroundOf(f);
    a.backColor = backgroundOf(f);
    // Any weight from DemiBold up counts as bold, while setting bold writes either Bold or Normal.
    a.bold = f.fontWeight() >= QFont::DemiBold;
    a.italic = f.fontItalic();
    a.underline = f.fontUnderline();
    a.strikeOut = f.fontStrikeOut();
    a.protect = f.boolProperty(PROP_PROTECTED);
    a.charset = f.hasProperty(PROP_CHARSET) ? f.intProperty(PROP_CHARSET) : CHARSET_DEFAULT;
    a.pitch = f.intProperty(PROP_PITCH);
    // vertical uses 0 for normal, 1 for superscript and 2 for subscript, the same codes that
    // applyAttributes reads.
    a.vertical = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? 1
        : f.verticalAlignment() == QTextCharFormat::AlignSubScript          ? 2
                                                                            : 0;
    return a;
}

// Changes only the properties whose ATTR_ bits are in mask. An invalid colour removes the run's
// own colour instead of storing it, and the point size is held within 1..1638.
static void applyAttributes(QTextCharFormat& f, const TTextAttributes& a, unsigned mask)
{
    if (mask & ATTR_NAME)
        f.setFontFamilies({a.name});
    if (mask & ATTR_SIZE)
        f.setFontPointSize(std::clamp(a.size, 1.0, 1638.0));
    if (mask & ATTR_COLOR) {
        if (a.color.isValid())
            f.setForeground(a.color);
        else
            f.clearForeground();
    }
    if (mask & ATTR_BACKCOLOR) {
        if (a.backColor.isValid())
            f.setBackground(a.backColor);
        else
            f.clearBackground();
    }
    if (mask & ATTR_BOLD)
        f.setFontWeight(a.bold ? QFont::Bold : QFont::Normal);
    if (mask & ATTR_ITALIC)
        f.setFontItalic(a.italic);
    if (mask & ATTR_UNDERLINE)
        f.setFontUnderline(a.underline);
    if (mask & ATTR_STRIKEOUT)
        f.setFontStrikeOut(a.strikeOut);
    if (mask & ATTR_PROTECTED) {
        if (a.protect)
            f.setProperty(PROP_PROTECTED, true);
        else
            f.clearProperty(PROP_PROTECTED);
    }
    if (mask & ATTR_CHARSET)
        f.setProperty(PROP_CHARSET, a.charset);
    if (mask & ATTR_PITCH)
        f.setProperty(PROP_PITCH, a.pitch);
    if (mask & ATTR_VERTICAL)
        f.setVerticalAlignment(a.vertical == 1 ? QTextCharFormat::AlignSuperScript
                : a.vertical == 2              ? QTextCharFormat::AlignSubScript
                                               : QTextCharFormat::AlignNormal);
}

void RichEdit::setSelAttributes(const TTextAttributes& attributes, unsigned mask)
{
    QTextCursor c = textCursor();
    // With no selection, the attributes go to the format that the next typed text takes.
    if (!c.hasSelection()) {
        QTextCharFormat f = currentCharFormat();
        applyAttributes(f, attributes, mask);
        setCurrentCharFormat(f);
        return;
    }
    // Each run keeps what the mask does not name (merging could not take a colour away). The runs are
    // collected first: changing formats while walking them merges and splits the fragments underneath.
    struct Run {
        int start, end;
        QTextCharFormat format;
    };
    QList<Run> runs;
    forEachFragment(*document(), c.selectionStart(), c.selectionEnd(), [&](const QTextFragment& frag, int s, int e) {
        QTextCharFormat f = frag.charFormat();
        applyAttributes(f, attributes, mask);
        runs.append({s, e, f});
    });
    // One edit block makes the whole change a single undo step.
    c.beginEditBlock();
    for (const Run& run : runs) {
        QTextCursor r(document());
        r.setPosition(run.start);
        r.setPosition(run.end, QTextCursor::KeepAnchor);
        r.setCharFormat(run.format);
    }
    c.endEditBlock();
    // No setCurrentCharFormat here: with a selection it would stamp one run's format over all of them.
}

TParaAttributes RichEdit::paraAttributes() const
{
    // The format comes from the block holding the caret's position, so a selection over several
    // paragraphs reports only that one.
    const QTextBlockFormat f = textCursor().blockFormat();
    TParaAttributes p;
    p.alignment = f.alignment() & Qt::AlignHorizontal_Mask;
    p.firstIndent = f.textIndent();
    p.leftIndent = f.leftMargin();
    p.rightIndent = f.rightMargin();
    p.spaceBefore = f.topMargin();
    p.spaceAfter = f.bottomMargin();
    // lineSpacing keeps its default unless the block uses proportional height, which is a
    // percentage.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        p.lineSpacing = f.lineHeight();
    p.numbering = textCursor().currentList() != nullptr;
    return p;
}

void RichEdit::setParaAttributes(const TParaAttributes& a, unsigned mask)
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart(), end = c.selectionEnd();
    c.beginEditBlock();
    QTextList* created = nullptr;
    // Walks from the block holding the selection's start to the block holding its end; with no
    // selection only the caret's paragraph changes.
    for (QTextBlock b = document()->findBlock(start); b.isValid() && (b.position() <= end); b = b.next()) {
        QTextCursor bc(b);
        QTextBlockFormat f = b.blockFormat();
        if (mask & PARA_ALIGNMENT)
            f.setAlignment(a.alignment);
        if (mask & PARA_FIRSTINDENT)
            f.setTextIndent(a.firstIndent);
        if (mask & PARA_LEFTINDENT)
            f.setLeftMargin(a.leftIndent);
        if (mask & PARA_RIGHTINDENT)
            f.setRightMargin(a.rightIndent);
        if (mask & PARA_SPACING) {
            f.setTopMargin(a.spaceBefore);
            f.setBottomMargin(a.spaceAfter);
        }
        if (mask & PARA_LINESPACING) {
            // A value within half a point of 100 counts as single spacing: 100.3 stores
            // SingleHeight, while 150 stores 150 percent proportional.
            if (std::abs(a.lineSpacing - 100) < 0.5)
                f.setLineHeight(100, QTextBlockFormat::SingleHeight);
            else
                f.setLineHeight(a.lineSpacing, QTextBlockFormat::ProportionalHeight);
        }
        bc.setBlockFormat(f);
        if (mask & PARA_NUMBERING) {
            QTextList* list = b.textList();
            if (!a.numbering && list) {
                // Leaving a list also resets the block's indent level to 0.
                list->remove(b);
                QTextBlockFormat plain = b.blockFormat();
                plain.setIndent(0);
                bc.setBlockFormat(plain);
            } else if (a.numbering && !list) {
                // Blocks already in a list stay in it. The first unlisted block creates one disc
                // list and later unlisted blocks join it, so a selection becomes a single list.
                // Its indent level is 0 when the block already has a left margin and 1 otherwise.
                if (created) {
                    created->add(b);
                } else {
                    QTextListFormat lf;
                    lf.setStyle(QTextListFormat::ListDisc);
                    lf.setIndent(f.leftMargin() > 0 ? 0 : 1);
                    created = bc.createList(lf);
                }
            }
        }
        // Stops after the block that holds end.
        if (b.position() + b.length() > end)
            break;
    }
    c.endEditBlock();
}

// ---- find, undo

int RichEdit::findText(const QString& text, int start, int length, unsigned options) const
{
    if (text.isEmpty())
        return -1;
    // Where the paragraphs do not hold it case ignored, no find with any options can.
    if (hasDeferredRtf() && findInParagraphs(rtfParagraphs(deferredRtf_), text) < 0)
        return -1;
    const int last = textLength();
    start = std::clamp(start, 0, last);
    // A negative length searches to the end, and a hit that runs past start plus length counts as
    // no hit.
    const int end = length < 0 ? last : std::clamp(start + length, start, last);
    QTextDocument::FindFlags flags;
    if (options & FIND_MATCHCASE)
        flags |= QTextDocument::FindCaseSensitively;
    if (options & FIND_WHOLEWORD)
        flags |= QTextDocument::FindWholeWords;
    QTextCursor from(document());
    from.setPosition(start);
    const QTextCursor hit = document()->find(text, from, flags);
    if (hit.isNull() || hit.selectionEnd() > end)
        return -1;
    return hit.selectionStart();
}

bool RichEdit::canUndo() const
{
    return document()->isUndoAvailable();
}

bool RichEdit::canRedo() const
{
    return document()->isRedoAvailable();
}

// ---- pictures

bool RichEdit::insertPictureData(const QImage& image, int kind, const QByteArray& data)
{
    // An image larger than RTF_MAX_PICTURE_SIDE on either side is refused before anything is
    // added.
    if (image.isNull() || image.width() > RTF_MAX_PICTURE_SIDE || image.height() > RTF_MAX_PICTURE_SIDE)
        return false;
    // The image becomes a document resource. The format also keeps the picture's kind and bytes,
    // its pixel size and its goal size (pixels times TWIPS_PER_PIXEL, truncated), and it merges
    // the current character format.
    const QString name = addPictureResource(*document(), image);
    QTextImageFormat f;
    f.merge(currentCharFormat());
    f.setName(name);
    f.setWidth(image.width());
    f.setHeight(image.height());
    f.setProperty(PROP_PICT_KIND, kind);
    f.setProperty(PROP_PICT_DATA, data);
    f.setProperty(PROP_PICT_W, image.width());
    f.setProperty(PROP_PICT_H, image.height());
    f.setProperty(PROP_PICT_WGOAL, static_cast<int>(image.width() * TWIPS_PER_PIXEL));
    f.setProperty(PROP_PICT_HGOAL, static_cast<int>(image.height() * TWIPS_PER_PIXEL));
    QTextCursor c = textCursor();
    c.insertImage(f);
    setTextCursor(c);
    return true;
}

bool RichEdit::insertPicture(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null image or a failed PNG encoding inserts nothing.
    if (image.isNull() || !image.save(&buffer, "PNG"))
        return false;
    return insertPictureData(image, PICT_PNG, png);
}

bool RichEdit::insertPictureFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // At most RTF_MAX_INPUT bytes are read. The same bytes are decoded for the image and, for PNG
    // and JPEG, stored unchanged as the picture's data.
    const QByteArray bytes = file.read(RTF_MAX_INPUT);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format().toLower();
    const QSize size = reader.size();
    // The size from the file header is checked before decoding, so an oversized image is refused
    // without being decoded; an unknown size leaves the check to insertPictureData.
    if (size.isValid() && (size.width() > RTF_MAX_PICTURE_SIDE || size.height() > RTF_MAX_PICTURE_SIDE))
        return false;
    QImage image;
    if (!reader.read(&image))
        return false;
    // PNG and JPEG go into the RTF as they are; other formats as PNG.
    if (format == "png")
        return insertPictureData(image, PICT_PNG, bytes);
    if (format == "jpeg" || format == "jpg")
        return insertPictureData(image, PICT_JPEG, bytes);
    return insertPicture(image);
}

bool RichEdit::areThereObjects() const
{
    // Inline images stand in the raw text as U+FFFC object replacement characters.
    return document()->toRawText().contains(QChar::ObjectReplacementCharacter);
}

// ---- protected text

bool RichEdit::isProtected(int start, int end) const
{
    const QTextDocument* doc = document();
    if (end <= start) {
        // Typing takes the format of the character before the caret (of the one after it at the start).
        const int last = textLength();
        if (last == 0)
            return false;
        // With a caret at 5 of 10 characters, the range checked is 4..5; with a caret at 0, it is
        // 0..1.
        start = start > 0 ? start - 1 : 0;
        end = std::min(start + 1, last);
        if (start >= end)
            return false;
    }
    // Any protected fragment in the range makes the whole range protected.
    bool found = false;
    forEachFragment(*doc, start, end,
        [&](const QTextFragment& frag, int, int) { found = found || frag.charFormat().boolProperty(PROP_PROTECTED); });
    return found;
}

bool RichEdit::allowEdit(int start, int end)
{
    if (!isProtected(start, end))
        return true;
    bool allow = false;
    // A slot may set allow through the pointer before emit returns. With nothing connected, allow
    // stays false and the edit is refused.
    emit protectChange(start, end, &allow);
    return allow;
}

// Puts the characters a key would change into start and end and says whether the key edits at all.
// Caret moves and Control chords give false, so they pass without a protection check.
bool RichEdit::keyEditRange(QKeyEvent* e, int& start, int& end) const
{
    const QTextCursor c = textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
    // Cut edits only when there is a selection, while paste always edits, either at the caret or
    // over the selection.
    if (e == QKeySequence::Cut)
        return c.hasSelection();
    if (e == QKeySequence::Paste)
        return true;
    if (c.hasSelection()) {
        if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || e == QKeySequence::DeleteEndOfWord
            || e == QKeySequence::DeleteStartOfWord)
            return true;
    } else {
        QTextCursor m = c;
        if (e->key() == Qt::Key_Backspace && !(e->modifiers() & Qt::ControlModifier)) {
            // Backspace takes the character before the caret. At the very start it still reports
            // an edit, of the empty range 0..0.
            start = std::max(0, start - 1);
            return start < end || start == 0;
        }
        if (e->key() == Qt::Key_Delete && !(e->modifiers() & Qt::ControlModifier)) {
            // Delete at the end is clamped to textLength, which leaves an empty range.
            end = std::min(textLength(), end + 1);
            return true;
        }
        if (e == QKeySequence::DeleteStartOfWord) {
            m.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
            start = m.selectionStart();
            return true;
        }
        if (e == QKeySequence::DeleteEndOfWord) {
            m.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
            end = m.selectionEnd();
            return true;
        }
        if (e == QKeySequence::DeleteEndOfLine) {
            m.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            end = m.selectionEnd();
            return true;
        }
    }
    const QString text = e->text();
    // Return, Enter and Tab insert at the caret or over the selection.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab)
        return true;
    // Otherwise, only a printable character typed without Control counts as an edit.
    return !text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & Qt::ControlModifier);
}

void RichEdit::keyPressEvent(QKeyEvent* event)
{
    int start = 0, end = 0;
    if (!isReadOnly() && keyEditRange(event, start, end)) {
        if (!allowEdit(start, end)) {
            event->accept();
            return;
        }
        const bool inserts = event == QKeySequence::Paste
            || (!event->text().isEmpty() && event->key() != Qt::Key_Backspace && event->key() != Qt::Key_Delete);
        // The characters left after the range is replaced must stay below maxLength_. With 10
        // characters and a limit of 10, typing over 3 selected ones is allowed because 7 < 10,
        // while typing with no selection is refused.
        if (inserts && textLength() - (end - start) >= maxLength_) {
            event->accept();
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void RichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QTextCursor c = textCursor();
    // Only a committed string edits; the pre-edit text shown while composing passes unchecked.
    if (!event->commitString().isEmpty() && !allowEdit(c.selectionStart(), c.selectionEnd())) {
        event->accept();
        return;
    }
    QTextEdit::inputMethodEvent(event);
}

void RichEdit::dropEvent(QDropEvent* event)
{
    // A move out of this field deletes its source; a drop anywhere inserts at the drop point.
    const QTextCursor c = textCursor();
    if (event->source() == this && event->dropAction() == Qt::MoveAction && c.hasSelection()
        && !allowEdit(c.selectionStart(), c.selectionEnd())) {
        // A move out of a protected source becomes a copy, so the source stays while the text
        // still lands.
        event->setDropAction(Qt::CopyAction);
    }
    // The drop point is checked as a caret there, so a protected character before it refuses the
    // whole drop.
    const int at = cursorForPosition(event->position().toPoint()).position();
    if (!allowEdit(at, at)) {
        event->ignore();
        return;
    }
    QTextEdit::dropEvent(event);
}

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Listing the RTF types lets the editor accept drops and pastes that carry only RTF.
    for (const char* type : kRtfMimeTypes)
        if (source->hasFormat(QLatin1String(type)))
            return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly())
        return;
    const QTextCursor c = textCursor();
    if (!allowEdit(c.selectionStart(), c.selectionEnd()))
        return;
    // RTF comes before images and text. An image becomes a picture only when no text comes with
    // it, text is inserted plain, and any other data goes to QTextEdit.
    for (const char* type : kRtfMimeTypes)
        if (source->hasFormat(QLatin1String(type))) {
            streamInSelection(source->data(QLatin1String(type)));
            ensureCursorVisible();
            return;
        }
    if (source->hasImage() && !source->hasText()) {
        insertPicture(qvariant_cast<QImage>(source->imageData()));
        return;
    }
    if (source->hasText()) {
        QTextCursor cursor = textCursor();
        cursor.insertText(source->text());
        setTextCursor(cursor);
        ensureCursorVisible();
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    // The editor's own mime data lists a fixed set of formats, so the RTF goes into a plain copy.
    std::unique_ptr<QMimeData> base(QTextEdit::createMimeDataFromSelection());
    auto* data = new QMimeData;
    for (const QString& format : base->formats())
        data->setData(format, base->data(format));
    // The copy holds every format of the base data plus text/rtf, and the caller owns it.
    data->setData(QStringLiteral("text/rtf"), streamOutSelection());
    return data;
}

// ---- links

void RichEdit::setAutoUrlDetect(bool on)
{
    if (on == autoUrlDetect_)
        return;
    autoUrlDetect_ = on;
    // Detaching the highlighter removes the underlines at once, and attaching it highlights the
    // document again. linkAt also stops reporting detected addresses while this is off.
    highlighter_->setDocument(on ? document() : nullptr);
}

QString RichEdit::linkAt(int position) const
{
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid())
        return {};
    QTextCursor c(document());
    // Explicit anchors come first. The cursor is put after the character at position so that it
    // reports that character's format, and it is kept inside the block; the block's closing
    // separator has no anchor.
    c.setPosition(std::min(position + 1, block.position() + block.length() - 1));
    const QTextCharFormat f = c.charFormat();
    if (position < block.position() + block.length() - 1 && f.isAnchor() && !f.anchorHref().isEmpty())
        return f.anchorHref();
    if (!autoUrlDetect_)
        return {};
    // Next comes a detected address spanning the position, found by the position's offset within
    // the block.
    const int inBlock = position - block.position();
    const QString text = block.text();
    for (const TLinkSpan& span : findLinks(text))
        if (inBlock >= span.start && inBlock < span.start + span.length)
            return text.mid(span.start, span.length);
    return {};
}

void RichEdit::mousePressEvent(QMouseEvent* event)
{
    pressPos_ = event->position().toPoint();
    pressed_ = event->button() == Qt::LeftButton;
    QTextEdit::mousePressEvent(event);
}

void RichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    QTextEdit::mouseReleaseEvent(event);
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    // A left press and release within 4 pixels (Manhattan distance) that selects nothing counts as
    // a click; a drag or a selection does not.
    if ((event->position().toPoint() - pressPos_).manhattanLength() > 4 || textCursor().hasSelection())
        return;
    const QPoint point = event->position().toPoint();
    const QTextCursor at = cursorForPosition(point);
    // cursorForPosition gives the nearest gap; the character under the pointer lies before or after it.
    for (int pos : {at.position(), at.position() - 1}) {
        if (pos < 0)
            continue;
        const QString url = linkAt(pos);
        if (!url.isEmpty()) {
            emit linkClicked(url);
            return;
        }
    }
}

void RichEdit::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    // While a button is held, the pointer is left alone, so dragging a selection keeps its shape.
    if (event->buttons() != Qt::NoButton)
        return;
    const int pos = cursorForPosition(event->position().toPoint()).position();
    viewport()->setCursor(linkAt(pos).isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

// ---- word wrap, zoom

void RichEdit::setWordWrap(bool on)
{
    setLineWrapMode(on ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

bool RichEdit::wordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

void RichEdit::setZoom(int percent)
{
    percent = std::clamp(percent, 10, 500);
    zoom_ = percent;
    // The layout measures fonts, indents and pictures for a device of a scaled resolution, so the
    // document keeps its own sizes while the field shows them larger or smaller. The layout outlives
    // content read later, so content not read yet stays unread.
    auto device = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
    // The percentage is held within 10..500. At 200 percent this gives 96 / 0.0254 × 2 ≈ 7559 dots
    // per metre, twice that of 100 percent; at 100 percent the layout goes back to the screen
    // through nullptr.
    const int dpm = static_cast<int>(std::lround(96.0 / 0.0254 * percent / 100.0));
    device->setDotsPerMeterX(dpm);
    device->setDotsPerMeterY(dpm);
    QTextEdit::document()->documentLayout()->setPaintDevice(percent == 100 ? nullptr : device.get());
    // The layout keeps only a pointer, so the device lives in zoomDevice_. The old device is freed
    // only after the layout has moved to the new one.
    zoomDevice_ = std::move(device);
    // Marking all content dirty makes every block lay out again at the new resolution.
    QTextEdit::document()->markContentsDirty(0, QTextEdit::document()->characterCount());
    viewport()->update();
}

// ---- lines as shown

void RichEdit::ensureLayout() const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    // blockBoundingRect lays a block out when it has not been yet
    layout->blockBoundingRect(document()->lastBlock());
}

// Returns one entry per line as laid out, wrapped lines included, with starts in document
// positions.
QList<RichEdit::Line> RichEdit::lines() const
{
    ensureLayout();
    QList<Line> result;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        const QTextLayout* layout = b.layout();
        const int n = layout ? layout->lineCount() : 0;
        if (n == 0) {
            // A block without layout lines counts as one line whose length excludes the block's
            // closing separator.
            result.append({b.position(), b.length() - 1});
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const QTextLine line = layout->lineAt(i);
            result.append({b.position() + line.textStart(), line.textLength()});
        }
    }
    return result;
}

int RichEdit::lineCount() const
{
    return static_cast<int>(lines().size());
}

QString RichEdit::lineText(int line) const
{
    const QList<Line> all = lines();
    if (line < 0 || line >= all.size())
        return {};
    QTextCursor c(document());
    c.setPosition(all[line].start);
    c.setPosition(all[line].start + all[line].length, QTextCursor::KeepAnchor);
    QString text = c.selectedText();
    // Both kinds of line end are stripped from the returned text.
    while (!text.isEmpty() && (text.back() == QChar::LineSeparator || text.back() == QChar::ParagraphSeparator))
        text.chop(1);
    return text;
}

int RichEdit::lineStart(int line) const
{
    const QList<Line> all = lines();
    return line >= 0 && line < all.size() ? all[line].start : -1;
}

// Returns the last line that starts at or before position. A position before the first line gives
// 0, and one past the end gives the last line.
int RichEdit::lineFromChar(int position) const
{
    const QList<Line> all = lines();
    int found = 0;
    for (int i = 0; i < all.size(); ++i)
        if (all[i].start <= position)
            found = i;
        else
            break;
    return found;
}

bool RichEdit::lineWrapsOn(int line) const
{
    const QList<Line> all = lines();
    if (line < 0 || line + 1 >= all.size())
        return false;
    const int next = all[line + 1].start;
    // True when the next line starts in the same block and not right after a manual line break
    // (U+2028), that is, when the line was broken by wrapping.
    return document()->findBlock(all[line].start).contains(next)
        && document()->characterAt(next - 1) != QChar::LineSeparator;
}

int RichEdit::caretLine() const
{
    return lineFromChar(textCursor().position());
}

int RichEdit::caretColumn() const
{
    const int pos = textCursor().position();
    // The column counts from the start of the shown line, so on a wrapped paragraph it starts
    // again at each wrap.
    return pos - lineStart(lineFromChar(pos));
}

int RichEdit::charIndexAt(const QPoint& point) const
{
    // Gives the nearest gap between characters, for a point in viewport coordinates.
    return cursorForPosition(point).position();
}

// ---- printing

namespace {

    // Where each page of a laid-out document ends: at the top of the first line that would cross the page's
    // bottom, so no line is cut in two (a line taller than a page is cut at the page's height).
    std::vector<qreal> pageEnds(const QTextDocument& document, qreal pageHeight)
    {
        // Asking for the size completes the layout, which runs lazily.
        const qreal total = document.documentLayout()->documentSize().height();
        // Holds the top and bottom of each laid-out line, in document order and in document
        // coordinates.
        std::vector<std::pair<qreal, qreal>> lines;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout* layout = block.layout();
            if (!layout)
                continue;
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                const qreal top = layout->position().y() + line.y();
                lines.emplace_back(top, top + line.height());
            }
        }
        std::vector<qreal> ends;
        qreal start = 0;
        size_t next = 0;
        // Each page runs for pageHeight from start. The first line crossing that bottom moves the
        // end up to its own top, unless it began at or above start. With a page of 100 and lines
        // at 0-40, 40-80 and 80-120, the first page ends at 80. The do-while always yields at
        // least one page, even for an empty document.
        do {
            qreal end = start + pageHeight;
            for (; next < lines.size(); ++next) {
                if (lines[next].second > end) {
                    if (lines[next].first > start)
                        end = lines[next].first;
                    break;
                }
            }
            ends.push_back(end);
            start = end;
        } while (start < total);
        return ends;
    }

} // namespace

bool RichEdit::print(QPrinter& printer, const QRect& pageRect, const QString& title) const
{
    printer.setDocName(title);
    QPainter painter;
    // Returns false when the printer cannot be opened or the rectangle has no area.
    if (!beginPrinting(painter, printer) || pageRect.width() <= 0 || pageRect.height() <= 0)
        return false;
    // A copy laid out for the printer's resolution and the rectangle's width, without the margins and page
    // numbers that QTextDocument::print would add.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    // The printer as paint device makes fonts and sizes measure at the printer's resolution.
    copy->documentLayout()->setPaintDevice(&printer);
    QTextFrameFormat root = copy->rootFrame()->frameFormat();
    root.setMargin(0);
    copy->rootFrame()->setFrameFormat(root);
    copy->setTextWidth(pageRect.width());
    qreal start = 0;
    bool first = true;
    for (const qreal end : pageEnds(*copy, pageRect.height())) {
        // newPage is called only between pages, and a failure there ends the job with false.
        if (!first && !printer.newPage())
            return false;
        first = false;
        painter.save();
        // Translating by minus start brings the page's slice of the document to the top of the
        // rectangle, and the clip hides anything past end.
        painter.translate(pageRect.left(), pageRect.top() - start);
        painter.setClipRect(QRectF(0, start, pageRect.width(), end - start));
        // Lines that only touch the page's edges belong to the neighbouring page.
        QAbstractTextDocumentLayout::PaintContext context;
        // For a page spanning 0..80, the context clip covers 0.5..79.5.
        context.clip = QRectF(0, start + 0.5, pageRect.width(), std::max<qreal>(0, end - start - 1));
        // Text with no colour of its own is drawn black.
        context.palette.setColor(QPalette::Text, Qt::black);
        copy->documentLayout()->draw(&painter, context);
        painter.restore();
        start = end;
    }
    // Success needs both painter.end() and a printer that is not left in Error.
    return painter.end() && printer.printerState() != QPrinter::Error;
}
} // namespace platform
