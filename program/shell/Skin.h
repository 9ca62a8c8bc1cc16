#pragma once
// The window's skin: the named pictures of the frame, the window buttons, the category buttons, the
// page background, the appointment panel and the page tabs, loaded from a skin folder. The pieces that
// show them read them here and redraw on skinChanged.
#include <QImage>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>
#include <future>
#include <memory>
#include <vector>

// One file of a skin and the picture it gives.
struct TSkinFile {
    const char* file;    // as written; found in any letter case
    const char* picture; // the window's picture name
};
// The seven groups in loading order; within a group the first file that fails ends the group.
struct TSkinGroup {
    std::vector<TSkinFile> files;
    const char* missingText; // traced with the folder when the group ends early
};
const std::vector<TSkinGroup>& skinGroups();

class TSkin : public QObject {
    Q_OBJECT
public:
    // Starts with the built-in pictures.
    explicit TSkin(QObject* parent = nullptr);

    // Takes the pictures of folder; a picture whose file fails keeps its previous look. Only the files'
    // headers are read here: a picture is decoded when asked for.
    void loadSkin(const QString& folder);
    // Reads folder's headers on a worker thread and decodes there the pictures a start shows at once, while
    // the window builds its controls; a loadSkin of the same folder takes the result and hands each of those
    // pictures out once, in the form prepare gives it on the worker (the form its control holds).
    using TPrepare = std::function<QImage(const QString& name, const QImage& picture)>;
    void readAhead(const QString& folder, const TPrepare& prepare = {});
    // Stops the worker before its next picture and waits for it; what it read is dropped. The process
    // ends only after this: a worker still decoding while the process ends runs into freed image plugins.
    void abandonReadAhead();
    QString folder() const { return folder_; }
    struct TAheadControl; // shared by the window and its read-ahead worker

    // A picture by its window name ("imgTopLeft", "imgCategoryButtons"), decoded anew: the controls that
    // draw it hold it, the skin does not. Null when unknown.
    QImage picture(const QString& name) const;
    QImage categoryButtons() const { return picture(QStringLiteral("imgCategoryButtons")); }
    // The pictures the window frame draws (groups 1, 2 and 7): minimize, exit, maximize, the menu
    // pictures, the arrows, the edges and the corners.
    QMap<QString, QImage> framePictures() const;

signals:
    void skinChanged();

private:
    // What a skin folder gives: the files taken, in loading order, the groups that ended early and,
    // when asked for, the pictures shown at start decoded.
    struct TFolderRead {
        QList<std::pair<QString, QString>> files; // picture name, path
        QStringList missingTexts;
        QMap<QString, QImage> decoded;
    };
    // prepare, when given, decodes the pictures shown at start and turns them into their held form; control,
    // when given, ends the read early.
    static TFolderRead readFolder(const QString& folder, const TPrepare& prepare, TAheadControl* control = nullptr);

    QString folder_;
    // The file of each picture taken from a skin folder; a name missing here has the built-in picture.
    QMap<QString, QString> files_;
    QString aheadFolder_;
    std::future<TFolderRead> ahead_;
    std::shared_ptr<TAheadControl> aheadControl_;
    // Pictures decoded ahead, each handed out once: the controls that draw it hold it.
    mutable QMap<QString, QImage> decodedAhead_;
};
