#pragma once
// The rich-text field: a QTextEdit that reads and writes RTF (platform/rtf), with character and
// paragraph attributes, protected text, detected links, pictures, zoom and the lines as shown.
#include <QColor>
#include <QImage>
#include <QPointer>
#include <QTextEdit>
#include <memory>

class QImage;
class QPrinter;

namespace platform {

// Character attributes of the selection (or of the caret when nothing is selected).
struct TTextAttributes {
    QString name;     // font family
    double size = 0;  // points
    QColor color;     // invalid: the automatic (window text) colour
    QColor backColor; // invalid: no highlight
    bool bold = false, italic = false, underline = false, strikeOut = false;
    bool protect = false;
    int charset = 1;  // Windows character set; 1 = default
    int pitch = 0;    // 0 default, 1 fixed, 2 variable
    int vertical = 0; // 0 normal, 1 superscript, 2 subscript
};

enum TTextAttribute : unsigned {
    ATTR_NAME = 1,
    ATTR_SIZE = 2,
    ATTR_COLOR = 4,
    ATTR_BACKCOLOR = 8,
    ATTR_BOLD = 16,
    ATTR_ITALIC = 32,
    ATTR_UNDERLINE = 64,
    ATTR_STRIKEOUT = 128,
    ATTR_PROTECTED = 256,
    ATTR_CHARSET = 512,
    ATTR_PITCH = 1024,
    ATTR_VERTICAL = 2048,
    ATTR_STYLE = ATTR_BOLD | ATTR_ITALIC | ATTR_UNDERLINE | ATTR_STRIKEOUT,
    ATTR_ALL = 4095,
};

// Paragraph attributes of the paragraphs that the selection touches; indents and spaces in pixels.
struct TParaAttributes {
    Qt::Alignment alignment = Qt::AlignLeft;
    double firstIndent = 0, leftIndent = 0, rightIndent = 0;
    double spaceBefore = 0, spaceAfter = 0;
    double lineSpacing = 100; // percent of single spacing
    bool numbering = false;   // bullets
};

enum TParaAttribute : unsigned {
    PARA_ALIGNMENT = 1,
    PARA_FIRSTINDENT = 2,
    PARA_LEFTINDENT = 4,
    PARA_RIGHTINDENT = 8,
    PARA_SPACING = 16,
    PARA_LINESPACING = 32,
    PARA_NUMBERING = 64,
    PARA_ALL = 127,
};

enum TFindOption : unsigned { FIND_MATCHCASE = 1, FIND_WHOLEWORD = 2 };

class LinkHighlighter;

class RichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);
    ~RichEdit() override;

    // Stream in and out: the whole field, or the selection.
    QByteArray streamOut() const;
    QByteArray streamOutSelection() const;
    // Replaces the content (not undoable); text that is not RTF is read as plain text. False when the
    // data was not RTF.
    bool streamIn(QByteArrayView data);
    void streamInSelection(QByteArrayView data); // replaces the selection (undoable)

    // Deferred content: RTF kept as it came and read only when the field is first shown or anything
    // looks at its content, so that loading many fields costs only for those that are seen. Replaces
    // the content like streamIn; empty data clears the field.
    void setDeferredRtf(const QByteArray& data);
    bool hasDeferredRtf() const { return !deferredRtf_.isEmpty(); }
    const QByteArray& deferredRtf() const { return deferredRtf_; } // empty once read
    void loadDeferredRtf() const;

    // While one lives, a field that is shown keeps its deferred content until it is painted, gets input
    // or anything looks at its content through this class: a walk that shows many pages one after the
    // other (the search) sees most of them never painted. When the last one ends, the fields still
    // shown read theirs.
    class ReadWhenSeen {
    public:
        ReadWhenSeen();
        ~ReadWhenSeen();
        ReadWhenSeen(const ReadWhenSeen&) = delete;
        ReadWhenSeen& operator=(const ReadWhenSeen&) = delete;
    };

    // Every look at the content through this class reads deferred RTF first; setting new content drops
    // it. (Calls through a QTextEdit pointer bypass this: they must not reach a field never shown.)
    QTextDocument* document() const;
    QTextCursor textCursor() const;
    void setTextCursor(const QTextCursor& cursor);
    QString toPlainText() const;
    QString toHtml() const;
    void clear();
    void setPlainText(const QString& text);
    void setHtml(const QString& text);
    void setText(const QString& text);
    void insertPlainText(const QString& text);
    void insertHtml(const QString& text);
    void append(const QString& text);

    // Selection, counted in characters with one for each paragraph end.
    int selStart() const;
    int selLength() const;
    void setSelection(int start, int length);
    QString selText() const;
    int textLength() const;
    QString plainText() const { return toPlainText(); }

    TTextAttributes selAttributes() const;
    void setSelAttributes(const TTextAttributes& attributes, unsigned mask);
    TParaAttributes paraAttributes() const;
    void setParaAttributes(const TParaAttributes& attributes, unsigned mask);

    // Position of text in start..start+length (length -1: to the end), or -1. Deferred content is read
    // only when its paragraphs hold the text.
    int findText(const QString& text, int start, int length = -1, unsigned options = 0) const;

    bool canUndo() const;
    bool canRedo() const;

    // Pictures at the caret; false when the picture cannot be read.
    bool insertPicture(const QImage& image);
    bool insertPictureFile(const QString& path);
    // Whether the field holds embedded objects (pictures or kept objects).
    bool areThereObjects() const;

    // Whether the characters start..end (or the insertion point at start when end == start) hold
    // protected text.
    bool isProtected(int start, int end) const;

    void setAutoUrlDetect(bool on);
    bool autoUrlDetect() const { return autoUrlDetect_; }
    // The address at a character position: a hyperlink or a detected address; empty when none.
    QString linkAt(int position) const;

    void setWordWrap(bool on);
    bool wordWrap() const;
    void setZoom(int percent);
    int zoom() const { return zoom_; }
    void setWantTabs(bool on) { setTabChangesFocus(!on); }
    bool wantTabs() const { return !tabChangesFocus(); }
    void setMaxLength(int length) { maxLength_ = length; }
    int maxLength() const { return maxLength_; }

    // Lines as they appear on screen (a wrapped paragraph has several).
    int lineCount() const;
    QString lineText(int line) const;
    int lineStart(int line) const;
    int lineFromChar(int position) const;
    // Whether a screen line goes on in the next one: its paragraph wraps there, with no break typed.
    bool lineWrapsOn(int line) const;
    int caretLine() const;
    int caretColumn() const;
    int charIndexAt(const QPoint& point) const;

    // Prints the whole field inside pageRect of every page, as a job of that title; pageRect is in printer
    // pixels from the corner of the printable area. False when the printer could not be opened or failed.
    bool print(QPrinter& printer, const QRect& pageRect, const QString& title) const;

signals:
    // Sent before an edit by the user (typing, deleting, paste, cut, drop) changes protected text;
    // the edit goes ahead only when a receiver sets *allow to true.
    void protectChange(int start, int end, bool* allow);
    void linkClicked(const QString& url);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool allowEdit(int start, int end);
    bool keyEditRange(QKeyEvent* event, int& start, int& end) const;
    void ensureLayout() const;
    void readIfSeen(const QEvent* event);
    struct Line {
        int start;
        int length;
    };
    QList<Line> lines() const;
    bool insertPictureData(const QImage& image, int kind, const QByteArray& data);

    LinkHighlighter* highlighter_ = nullptr;
    bool autoUrlDetect_ = true;
    int zoom_ = 100;
    std::unique_ptr<QImage> zoomDevice_;
    int maxLength_ = 2147483645;
    QPoint pressPos_;
    bool pressed_ = false;
    QByteArray deferredRtf_;
    bool shownUnread_ = false; // shown while a ReadWhenSeen lived, its deferred content not read yet
};
} // namespace platform
