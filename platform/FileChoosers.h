#pragma once
// Choosing a folder or a file: the real choosers are Qt's own dialogs (the same on every desktop); tests
// install scripted answers instead, so no chooser ever blocks a test.
#include <QString>
#include <deque>
#include <vector>

class QWidget;

namespace platform {

struct ChooserRequest {
    bool folder = true; // a folder; false: an existing file
    QString title;
    QString startFolder;
    bool allowNewFolder = true; // folders only: offer "Create New Folder"
    bool showHidden = false;    // files only: hidden files are listed too
    QWidget* parent = nullptr;
};

// The chosen path; empty when the user cancelled.
QString chooseFolder(const ChooserRequest& request);
QString chooseFile(const ChooserRequest& request);

class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual QString choose(const ChooserRequest& request) = 0;
};

// Installs a chooser (not owned); nullptr restores the real dialogs. Returns the previous one.
FileChooser* setFileChooser(FileChooser* chooser);

// For tests: installs itself for its lifetime, records each request and answers from a script; without a
// scripted answer it cancels.
class ScriptedFileChooser : public FileChooser {
public:
    ScriptedFileChooser();
    ~ScriptedFileChooser() override;
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    void answerNext(const QString& path) { answers_.push_back(path); }
    const std::vector<ChooserRequest>& requests() const { return requests_; }
    QString choose(const ChooserRequest& request) override;

private:
    FileChooser* previous_;
    std::deque<QString> answers_;
    std::vector<ChooserRequest> requests_;
};

} // namespace platform
