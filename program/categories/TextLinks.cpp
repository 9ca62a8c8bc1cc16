// Starting what note text names: web and mail addresses, paths, and jump links to a category's page.
// Nothing taken from a note ever starts a program: every target goes through the document opener.
#include "categories/TextTools.h"

#include "categories/CategoryStore.h"
#include "categories/LaunchRules.h"
#include "categories/TextCaret.h"
#include "mainwindow/MainWindowState.h"
#include "pages/PagesAndTabs.h"
#include "platform/ShellLauncher.h"
#include "shared/FileOperations.h"
#include "shared/GeneralHelperLibrary.h"
#include "shell/CategoryBar.h"
#include "shell/ColumnFiles.h"
#include "shell/MessageRoutines.h"
#include "shell/Trace.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// The values use the 00BBGGRR order. A path is marked green before it is opened and turns red when
// opening fails; mail addresses turn blue and jump links red.
constexpr uint32_t kStartedGreen = 0x008000;
constexpr uint32_t kMissingRed = 0x0000FF;
constexpr uint32_t kMailBlue = 0xFF0000;
constexpr uint32_t kJumpRed = 0x0000FF;

bool startsWithMailto(const QString& token)
{
    // The match ignores case, so "mailto:" and "MailTo:" both count.
    return token.startsWith(QLatin1StringView("MAILTO:"), Qt::CaseInsensitive);
}

// A path of this machine; a network path or a drive letter never names one here.
QString localPathOf(const QString& token, TTokenKind kind)
{
    // Only DrivePath tokens pass, and one whose second and third characters are ":\" gives an
    // empty path.
    if (kind != TTokenKind::DrivePath || token.mid(1, 2) == QLatin1StringView(":\\"))
        return QString();
    // A leading '~' becomes the home folder, so "~/notes.txt" becomes the home path followed by
    // "/notes.txt".
    return token.startsWith(u'~') ? QDir::homePath() + token.mid(1) : token;
}

} // namespace

platform::DocumentOpening TTextTools::openFromNote(const QString& target)
{
    // The hourglass brackets the opening. An exception from the opener is swallowed and leaves
    // NOT_OPENED, and the hourglass is hidden in either case.
    showHourglass();
    platform::DocumentOpening opening = platform::DocumentOpening::NOT_OPENED;
    try {
        opening = platform::tryOpenDocument(target);
    } catch (...) {
    }
    hideHourglass();
    return opening;
}

platform::DocumentOpening TTextTools::openPathFromNote(const QString& token, TTokenKind kind)
{
    const QString path = localPathOf(token, kind);
    // An empty or absent path returns NOT_OPENED without calling the opener. Other paths go to the
    // opener directly, without openFromNote's hourglass and catch.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return platform::DocumentOpening::NOT_OPENED;
    return platform::tryOpenDocument(path);
}

void TTextTools::reportUnopened(const QString& token, bool network, platform::DocumentOpening opening)
{
    // A program or script is refused for what it is: blaming its path would send the user looking for it.
    if (opening == platform::DocumentOpening::NOT_A_DOCUMENT) {
        showError(QStringLiteral("The file %1 is not a document and is not opened.\r\nCorvellum never starts a "
                                 "program or script named in a note.")
                      .arg(token));
        return;
    }
    reportMissingPath(token, network);
}

void TTextTools::reportMissingPath(const QString& token, bool network)
{
    showError(network ? QStringLiteral("Cannot start the Network file or folder %1 \r\nPlease make sure that the "
                                       "Network device is connected and the path is valid!")
                            .arg(token)
                      : QStringLiteral("Cannot start the file or folder %1 \r\nPlease make sure that it is existing "
                                       "and the path is valid!")
                            .arg(token));
}

QString TTextTools::getDoubleclickLine(TTextFieldControl* field) const
{
    // An index past the last line gives an empty string. An exception gives a single blank, which
    // the caller treats as non-empty text.
    auto lineAt = [field](int index) {
        try {
            return index < field->lineCount() ? field->lineText(index) : QString();
        } catch (...) {
            traceMessage(QStringLiteral("Exception"));
            return QStringLiteral(" ");
        }
    };
    const int caret = field->lineFromChar(field->textCursor().selectionStart());
    QString line = lineAt(caret);
    traceMessage(QStringLiteral("Parsed Line = ") + line);
    if (!field->wordWrap())
        return line;
    // A wrapped line goes on in the next screen lines unless they start a token of their own; a typed
    // line break always ends it.
    for (int next = caret + 1; next <= caret + 2; ++next) {
        if (!field->lineWrapsOn(next - 1))
            break;
        const QString more = lineAt(next);
        if (more.isEmpty() || lineStartsToken(more))
            break;
        line += more;
    }
    return line;
}

bool TTextTools::selectLaunchText(TTextFieldControl* field, const QString& token, int lineIndex)
{
    traceEnter(QStringLiteral("selectLaunchText"));
    // The occurrence the user clicked, else the first one from the given line on.
    const int caret = field->textCursor().selectionStart();
    // start adds the lengths of the lines before lineIndex and steps back 10 characters when above
    // 10. With lineIndex 0 it stays 0.
    int start = 0;
    for (int line = 0; line < lineIndex && line < field->lineCount(); ++line)
        start += int(field->lineText(line).size());
    if (start > 10)
        start -= 10;
    // The search first starts one token length before the caret. No hit, or one after the caret,
    // falls back to searching from start. The result is true even when nothing was selected.
    int hit = field->findText(token, std::max(0, caret - int(token.size())), -1);
    if (hit < 0 || hit > caret)
        hit = field->findText(token, start);
    if (hit >= 0)
        field->setSelection(hit, int(token.size()));
    traceLeave(QStringLiteral("selectLaunchText"));
    return true;
}

void TTextTools::ctlInFieldDblClick(QWidget* element)
{
    auto* field = qobject_cast<TTextFieldControl*>(element);
    if (!field)
        return;
    runGuarded(QStringLiteral("ctlInFieldDblClick"), [&] {
        const int selectionStart = field->textCursor().selectionStart();
        // This is the 1-based column of the selection start within its screen line, so a caret at
        // the line's first character gives 1.
        const int position = selectionStart - field->lineStart(field->lineFromChar(selectionStart)) + 1;
        QString token = getTokenFromLine(getDoubleclickLine(field), position);
        const TTokenKind kind = classifyToken(token, true);
        // Selects the token's occurrence and colours it. The lock is taken only when the colour
        // changes something.
        auto mark = [&](uint32_t color) {
            selectLaunchText(field, token, 0);
            applyFontColorToSelection(field, color, [this] { return lock(); });
        };
        switch (kind) {
        case TTokenKind::None:
        case TTokenKind::Web: // the field's own link click starts it
            return;
        case TTokenKind::NetworkPath:
        case TTokenKind::DrivePath: {
            // The path is marked green before opening, so a failed opening can turn the same
            // selection red.
            mark(kStartedGreen);
            const platform::DocumentOpening opening = openPathFromNote(token, kind);
            if (opening == platform::DocumentOpening::OPENED)
                return;
            applyFontColorToSelection(field, kMissingRed, [this] { return lock(); });
            reportUnopened(token, kind == TTokenKind::NetworkPath, opening);
            return;
        }
        case TTokenKind::Mail:
            token = token.trimmed();
            mark(kMailBlue);
            // Without a mailto: prefix, the address is opened with one added.
            if (!startsWithMailto(token))
                openFromNote(QStringLiteral("mailto:") + token);
            return;
        case TTokenKind::JumpLink:
            token = cutJumpLink(token);
            mark(kJumpRed);
            warpToPage(token);
            return;
        }
    });
}

void TTextTools::ctlInDescriptionDblClick(QWidget* element)
{
    auto* line = qobject_cast<QLineEdit*>(element);
    if (!line)
        return;
    runGuarded(QStringLiteral("ctlInDescriptionDblClick"), [&] {
        // Same 1-based position as in the text field, taken from the selection start or from the
        // caret when nothing is selected.
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        QString token = getTokenFromLine(line->text(), start + 1);
        const TTokenKind kind = classifyToken(token, false);
        auto select = [&] {
            // Selects the first occurrence of the token in the line, which need not be the one
            // clicked.
            const qsizetype at = line->text().indexOf(token);
            if (at >= 0)
                line->setSelection(int(at), int(token.size()));
        };
        switch (kind) {
        case TTokenKind::None: return;
        // Web tokens are opened here, whereas the text field leaves them to its link click.
        case TTokenKind::Web:
            select();
            openFromNote(token);
            return;
        case TTokenKind::NetworkPath:
        case TTokenKind::DrivePath: {
            select();
            const platform::DocumentOpening opening = openPathFromNote(token, kind);
            if (opening != platform::DocumentOpening::OPENED)
                reportUnopened(token, kind == TTokenKind::NetworkPath, opening);
            return;
        }
        case TTokenKind::Mail:
            token = token.trimmed();
            select();
            openFromNote(startsWithMailto(token) ? token : QStringLiteral("mailto:") + token);
            return;
        case TTokenKind::JumpLink:
            token = cutJumpLink(token);
            select();
            warpToPage(token);
            return;
        }
    });
}

void TTextTools::rtfURLClick(QWidget*, const QString& url)
{
    runGuarded(QStringLiteral("rtfURLClick"), [&] {
        // A file the opener refuses or cannot find is reported as a typed path is.
        const platform::DocumentOpening opening = openFromNote(url);
        // A failed link is reported only when localPathOfLink maps it to a non-empty path. Other
        // failed links stay silent.
        if (opening != platform::DocumentOpening::OPENED)
            if (const QString path = localPathOfLink(url); !path.isEmpty())
                reportUnopened(path, false, opening);
    });
}

void TTextTools::warpToPage(const QString& link)
{
    const std::optional<TJumpTarget> target = parseJumpLink(link);
    if (!target)
        return;
    TCategoryBar& bar = categoryBar_;
    if (target->category != bar.getLinearCategoryNumber()) {
        state_.leaveSpecialModes();
        // Category n maps to column (n-1)/C+1 and button (n-1)%C+1, where C is
        // CATEGORIES_PER_COLUMN. With a column size of 10, category 23 is column 3, button 3.
        const int column = (target->category - 1) / CATEGORIES_PER_COLUMN + 1;
        const int button = (target->category - 1) % CATEGORIES_PER_COLUMN + 1;
        // The bar's switch saves first and refuses to go when the shown category cannot be saved.
        if (column != bar.shownColumn()) {
            bar.selectColumn(column);
            if (bar.shownColumn() != column)
                return;
        }
        bar.CategorySelected(button);
        // Checked again after the click, because the bar can refuse the switch; the page is then
        // left unchanged.
        if (bar.getLinearCategoryNumber() != target->category)
            return;
    }
    // Pages are 1-based and clamped to the page count, so a link to page 9 of a 4-page category
    // opens the fourth tab. Page 0 or below keeps the current tab.
    if (target->page > 0) {
        pages_.selectTab(std::min(target->page, pages_.numberOfPages()) - 1);
        bar.makeOnlyNamedCategoriesVisual();
    }
}

void TTextTools::mnuOpenCategoryFolderHereClick()
{
    // The target is the data folder joined with the current category's file name.
    openExplorerAt(dataPath_ + getCategoryFilenameFromIndex1to60(categoryBar_.getLinearCategoryNumber()), true);
}
