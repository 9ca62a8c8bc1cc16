/*
 * Sends folder and file requests to one chooser: an installed FileChooser if there is one, else a
 * built-in chooser that opens Qt's non-native dialogs. chooseFolder and chooseFile work on a copy
 * of the request and force its folder flag, so the chooser sees which kind is wanted whatever the
 * caller set. A scripted chooser installs itself for its lifetime, puts back the previous one when
 * destroyed, records every request it receives and hands out queued answers in order.
 */
#include "platform/FileChoosers.h"

#include <QFileDialog>

namespace platform {

namespace {

    class QtFileChooser : public FileChooser {
    public:
        QString choose(const ChooserRequest& request) override
        {
            // Qt's own dialog behaves the same on every desktop and can be driven by tests.
            QFileDialog::Options options = QFileDialog::DontUseNativeDialog;
            if (request.folder) {
                options |= QFileDialog::ShowDirsOnly;
                // When new folders are not allowed, the read-only option keeps the user from
                // creating one in the dialog.
                if (!request.allowNewFolder)
                    options |= QFileDialog::ReadOnly;
                return QFileDialog::getExistingDirectory(request.parent, request.title, request.startFolder, options);
            }
            QFileDialog dialog(request.parent, request.title, request.startFolder);
            dialog.setOptions(options);
            dialog.setFileMode(QFileDialog::ExistingFile);
            if (request.showHidden)
                dialog.setFilter(dialog.filter() | QDir::Hidden);
            // A cancelled dialog and an empty selection both give an empty path, which callers
            // read as a cancel.
            return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                ? dialog.selectedFiles().front()
                : QString();
        }
    };

    FileChooser*& installed()
    {
        static FileChooser* chooser = nullptr;
        return chooser;
    }

    QString run(const ChooserRequest& request)
    {
        // The real chooser is built on first use and kept until exit; an installed chooser always
        // takes precedence over it.
        static QtFileChooser real;
        return (installed() ? installed() : &real)->choose(request);
    }

} // namespace

QString chooseFolder(const ChooserRequest& request)
{
    ChooserRequest folder = request;
    folder.folder = true;
    return run(folder);
}

QString chooseFile(const ChooserRequest& request)
{
    ChooserRequest file = request;
    file.folder = false;
    return run(file);
}

FileChooser* setFileChooser(FileChooser* chooser)
{
    FileChooser* previous = installed();
    installed() = chooser;
    return previous;
}

ScriptedFileChooser::ScriptedFileChooser()
    : previous_(setFileChooser(this))
{
}

ScriptedFileChooser::~ScriptedFileChooser()
{
    setFileChooser(previous_);
}

QString ScriptedFileChooser::choose(const ChooserRequest& request)
{
    requests_.push_back(request);
    if (answers_.empty())
        return {};
    QString answer = answers_.front();
    answers_.pop_front();
    return answer;
}

} // namespace platform
