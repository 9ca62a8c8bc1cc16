#include "shell/Skin.h"

#include "shell/Trace.h"
#include "shared/SkinFolder.h"

#include <QImageReader>
#include <condition_variable>
#include <mutex>
#include <sys/mman.h>

namespace {

const QString BUILT_IN_FOLDER = QStringLiteral(":/skin/");

// The appointment panel's pictures are decoded when the panel is first shown.
bool shownAtStart(const TSkinFile& file)
{
    return !QLatin1String(file.picture).startsWith(QLatin1String("imgBackgroundReminder"));
}

// A picture decoded on the worker thread into pages of its own, given back when the picture is freed: in
// the worker's malloc arena, pictures freed later on the window's thread would leave their pages resident.
QImage decodeInOwnPages(QImageReader& reader)
{
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return reader.read();
    const qsizetype bytesPerLine
        = (qsizetype(size.width()) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
    const size_t length = size_t(bytesPerLine) * size_t(size.height());
    struct TPages {
        void* start;
        size_t length;
    };
    void* start = ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (start == MAP_FAILED)
        return reader.read();
    const auto release = [](void* info) {
        const auto* pages = static_cast<TPages*>(info);
        ::munmap(pages->start, pages->length);
        delete pages;
    };
    // The reader fills a picture of the header's size and format in place.
    QImage picture(static_cast<uchar*>(start), size.width(), size.height(), bytesPerLine, format, release,
        new TPages{start, length});
    return reader.read(&picture) ? picture : QImage();
}

} // namespace

struct TSkin::TAheadControl {
    std::mutex mutex;
    std::condition_variable changed;
    bool abandoned = false;
    // CV_HOLD_SKIN_WORKER (tests): the worker waits before its first picture until its result is asked
    // for, it is abandoned, or the process's exit has begun, so that a test meets the slowest worker.
    bool held = false;

    void release()
    {
        const std::lock_guard lock(mutex);
        held = false;
        changed.notify_all();
    }
    void abandon()
    {
        const std::lock_guard lock(mutex);
        abandoned = true;
        changed.notify_all();
    }
    // Waits while held; whether the read is to go on.
    bool goOn()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !held || abandoned; });
        return !abandoned;
    }
};

namespace {

// Held workers are let go when the process's static objects go, the moment a worker is most dangerous.
void releaseAtProcessExit(const std::shared_ptr<TSkin::TAheadControl>& control)
{
    struct TReleaser {
        std::vector<std::weak_ptr<TSkin::TAheadControl>> held;
        ~TReleaser()
        {
            for (const auto& weak : held)
                if (const auto control = weak.lock())
                    control->release();
        }
    };
    static TReleaser releaser;
    releaser.held.push_back(control);
}

} // namespace

const std::vector<TSkinGroup>& skinGroups()
{
    static const std::vector<TSkinGroup> groups = {
        {{{"Minimize.JPG", "imgMinimizeIcon"}, {"X.JPG", "imgExitIcon"}, {"Menu.JPG", "imgMenu"},
             {"MenuTop.JPG", "imgMenuStayOnTop"}, {"ArrowUp.Bmp", "imgArrowUp"}, {"ArrowDown.Bmp", "imgArrowDown"}},
            "No Logo or Minimize or X or Menu + Menu Top or Arrows Skin Found in "},
        {{{"Left.JPG", "imgLeft"}, {"Right.JPG", "imgRight"}, {"Top.JPG", "imgTop"}, {"Down.JPG", "imgDown"},
             {"TopLeft.JPG", "imgTopLeft"}, {"TopRight.JPG", "imgTopRight"}, {"DownLeft.JPG", "imgDownLeft"},
             {"DownRight.JPG", "imgDownRight"}},
            "No Border or Corner Skin Found in "},
        {{{"Buttons.Bmp", "imgCategoryButtons"}}, "No CategoryButtons Skin Found in "},
        {{{"Background.bmp", "page1BackgroundImage"}}, "No Page Background Skin Found in "},
        {{{"BackgroundReminder.bmp", "imgBackgroundReminder"},
             {"BackgroundReminderHeader.bmp", "imgBackgroundReminderHeader"}},
            "No Reminder Skin Found in "},
        {{{"Tab.bmp", "Tab"}, {"TabSelected.bmp", "TabSelected"}}, "No ZoomCorner Skins Found in "},
        {{{"Maximize.JPG", "imgMaximizeIcon"}}, "No Maximize Icon Skin Found in "},
    };
    return groups;
}

TSkin::TSkin(QObject* parent)
    : QObject(parent)
{
}

QImage TSkin::picture(const QString& name) const
{
    for (const TSkinGroup& group : skinGroups())
        for (const TSkinFile& file : group.files) {
            if (name != QLatin1String(file.picture))
                continue;
            if (const QString path = files_.value(name); !path.isEmpty()) {
                if (QImage image = decodedAhead_.take(name); !image.isNull())
                    return image;
                if (QImage image(path); !image.isNull())
                    return image;
                // Changed on disk since its header was read: the built-in look rather than none.
                traceMessage(QStringLiteral("Skin picture no longer readable: ") + path);
            }
            return QImage(BUILT_IN_FOLDER + QLatin1String(file.file));
        }
    return {};
}

TSkin::TFolderRead TSkin::readFolder(const QString& folder, const TPrepare& prepare, TAheadControl* control)
{
    TFolderRead read;
    for (const TSkinGroup& group : skinGroups())
        for (const TSkinFile& file : group.files) {
            if (control && !control->goOn())
                return read;
            const QString path = skinFilePath(folder, QLatin1String(file.file));
            // The header tells a picture from a damaged or foreign file without decoding it.
            QImageReader reader(path);
            if (path.isEmpty() || !reader.canRead() || !reader.size().isValid()) {
                read.missingTexts << QLatin1String(group.missingText);
                break;
            }
            read.files.append({QLatin1String(file.picture), path});
            // A picture that fails here is decoded again when asked for, and traced then.
            if (prepare && shownAtStart(file))
                if (QImage image = decodeInOwnPages(reader); !image.isNull())
                    read.decoded.insert(QLatin1String(file.picture), prepare(QLatin1String(file.picture), image));
        }
    return read;
}

void TSkin::readAhead(const QString& folder, const TPrepare& prepare)
{
    aheadFolder_ = folder.endsWith(u'/') ? folder : folder + u'/';
    const TPrepare asDecoded = [](const QString&, const QImage& picture) { return picture; };
    aheadControl_ = std::make_shared<TAheadControl>();
    if (qEnvironmentVariableIsSet("CV_HOLD_SKIN_WORKER")) {
        aheadControl_->held = true;
        releaseAtProcessExit(aheadControl_);
    }
    ahead_ = std::async(std::launch::async,
        [folder = aheadFolder_, prepare = prepare ? prepare : asDecoded, control = aheadControl_] {
            return readFolder(folder, prepare, control.get());
        });
}

void TSkin::abandonReadAhead()
{
    if (!ahead_.valid())
        return;
    aheadControl_->abandon();
    ahead_.wait();
    ahead_ = {};
}

void TSkin::loadSkin(const QString& folder)
{
    folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
    traceMessage(QStringLiteral("SkinDir: ") + folder_);
    TFolderRead read;
    if (ahead_.valid()) {
        const bool sameFolder = aheadFolder_ == folder_;
        aheadControl_->release();
        read = ahead_.get(); // waits for the worker
        if (!sameFolder)
            read = readFolder(folder_, {});
    } else {
        read = readFolder(folder_, {});
    }
    for (const QString& text : read.missingTexts) {
        traceMessage(QStringLiteral("Exception"));
        traceMessage(text + folder_);
    }
    for (const auto& [picture, path] : read.files)
        files_.insert(picture, path);
    decodedAhead_ = std::move(read.decoded);
    emit skinChanged();
}

QMap<QString, QImage> TSkin::framePictures() const
{
    QMap<QString, QImage> frame;
    const std::vector<TSkinGroup>& groups = skinGroups();
    for (size_t g : {size_t(0), size_t(1), size_t(6)})
        for (const TSkinFile& file : groups[g].files)
            frame.insert(QLatin1String(file.picture), picture(QLatin1String(file.picture)));
    return frame;
}
