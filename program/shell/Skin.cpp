#include "shell/Skin.h"

#include "shell/Trace.h"
#include "shared/SkinFolder.h"

#include <QImageReader>

namespace {

const QString BUILT_IN_FOLDER = QStringLiteral(":/skin/");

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
                if (QImage image(path); !image.isNull())
                    return image;
                // Changed on disk since its header was read: the built-in look rather than none.
                traceMessage(QStringLiteral("Skin picture no longer readable: ") + path);
            }
            return QImage(BUILT_IN_FOLDER + QLatin1String(file.file));
        }
    return {};
}

bool TSkin::loadGroup(const QString& folder, const TSkinGroup& group)
{
    for (const TSkinFile& file : group.files) {
        const QString path = skinFilePath(folder, QLatin1String(file.file));
        // The header tells a picture from a damaged or foreign file without decoding it.
        QImageReader reader(path);
        if (path.isEmpty() || !reader.canRead() || !reader.size().isValid()) {
            traceMessage(QStringLiteral("Exception"));
            traceMessage(QLatin1String(group.missingText) + folder);
            return false;
        }
        files_.insert(QLatin1String(file.picture), path);
    }
    return true;
}

void TSkin::loadSkin(const QString& folder)
{
    folder_ = folder.endsWith(u'/') ? folder : folder + u'/';
    traceMessage(QStringLiteral("SkinDir: ") + folder_);
    for (const TSkinGroup& group : skinGroups())
        loadGroup(folder_, group);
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
