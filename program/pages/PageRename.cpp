// The inline rename editor over a tab (and, for the category bar, over a category button).
#include "pages/PagesAndTabs.h"

#include "platform/TabStrip.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

void TPagesAndTabs::openRenameEditor(int tag, const QRect& geometry, const QString& text, const QFont& font)
{
    renameTag_ = tag;
    QPalette pal = edtRename->palette();
    pal.setColor(QPalette::Base, QColor(0xF0, 0xED, 0xF6));
    edtRename->setPalette(pal);
    edtRename->setGeometry(geometry);
    edtRename->setText(text);
    // The old name selected: typing replaces it, an arrow key keeps it for editing.
    edtRename->selectAll();
    edtRename->setFont(font);
    edtRename->show();
    edtRename->raise();
    edtRename->setFocus(Qt::OtherFocusReason);
}

void TPagesAndTabs::renamePage()
{
    RenameFinished();
    const int tab = selectedTab();
    if (tab < 0 || tab >= numberOfPages() || !lockGranted())
        return;
    AdvTabSet->ensureTabVisible(tab);
    const QRect r = AdvTabSet->tabRect(tab);
    const QRect geometry(AdvTabSet->x() + r.left() + 2, AdvTabSet->y() + r.top(), r.width() + 8,
        AdvTabSet->tabHeight());
    openRenameEditor(RENAME_PAGE, geometry, AdvTabSet->tabCaption(tab), AdvTabSet->font());
    renamedTabIndex = tab;
}

void TPagesAndTabs::RenameFinished()
{
    // Hiding the focused editor moves the focus, which would finish the rename once more.
    if (finishingRename_)
        return;
    finishingRename_ = true;
    // Hidden while it holds the focus, the editor would hand it on to the next control with a reason that
    // selects a whole title line, and the next key would replace the title.
    if (edtRename->window()->focusWidget() == edtRename)
        focusShownPageStart();
    const int tag = renameTag_;
    renameTag_ = RENAME_NONE;
    QString text = edtRename->text();
    edtRename->hide();
    if (tag == RENAME_PAGE && renamedTabIndex >= 0 && renamedTabIndex < AdvTabSet->count()
        && text != AdvTabSet->tabCaption(renamedTabIndex)) {
        if (text.isEmpty())
            text = QStringLiteral("-");
        AdvTabSet->setTabCaption(renamedTabIndex, text);
        const int page = tabToPage[size_t(renamedTabIndex)] + 1;
        showNotebookPage(page - 1);
        if (text != QStringLiteral("-")) {
            QLineEdit* title = elements_->getTitleLineOfPageIfMissingCreate(page);
            if (title && title->text().trimmed().isEmpty())
                title->setText(text);
        }
    } else if (tag == RENAME_CATEGORY) {
        emit categoryRenameFinished(text);
    }
    finishingRename_ = false;
}

void TPagesAndTabs::applyCategoryNameToShownPage(const QString& text)
{
    const int tab = selectedTab();
    const int page = shownPage();
    if (tab < 0 || page < 1)
        return;
    const QString caption = AdvTabSet->tabCaption(tab).trimmed();
    if (!text.isEmpty() && (caption.isEmpty() || caption == QStringLiteral("-")))
        AdvTabSet->setTabCaption(tab, text);
    showNotebookPage(page - 1);
    if (text.isEmpty())
        return;
    QLineEdit* title = elements_->getTitleLineOfPageIfMissingCreate(page);
    if (title && title->text().trimmed().isEmpty())
        title->setText(text);
}

void TPagesAndTabs::focusShownPageStart()
{
    const int page = shownPage();
    QWidget* first = page > 0 ? elements_->getFirstElementOfPage(page) : nullptr;
    if (!first)
        return;
    first->setFocus(Qt::OtherFocusReason);
    // The caret after the title's text, nothing selected, whichever way the focus arrives.
    if (auto* line = qobject_cast<QLineEdit*>(first)) {
        line->deselect();
        line->end(false);
    }
}

void TPagesAndTabs::edtRenameKeyDown()
{
    // Enter leaves the editor for the first element of the shown page, which ends the rename.
    focusShownPageStart();
    if (renameTag_ != RENAME_NONE)
        RenameFinished();
}

bool TPagesAndTabs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != edtRename)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusOut: {
        // A popup or another application taking the focus does not end the rename.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            RenameFinished();
        return false;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            edtRenameKeyDown();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            RenameFinished();
            return true;
        }
        return false;
    default: return false;
    }
}
