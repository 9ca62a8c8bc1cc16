// Writes the skin sets, the pictures built into the program and those built into the library. Run by the
// build:
//   cvpicturegen <skins folder> <built-in pictures folder> <library pictures folder>
#include "Artwork.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

namespace {

bool writeAll(const QString& folder, const std::vector<TArtworkFile>& files)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder));
        return false;
    }
    for (const TArtworkFile& file : files) {
        const QString path = folder + u'/' + file.name;
        const QString suffix = file.name.section(u'.', -1).toLower();
        QImageWriter writer(path, suffix == u"jpg" ? "jpeg" : suffix.toLatin1());
        if (suffix == u"jpg")
            writer.setQuality(95);
        // BMP and JPEG keep no alpha; the key colour stands in for it.
        const QImage picture = suffix == u"png" ? file.picture : file.picture.convertToFormat(QImage::Format_RGB888);
        if (!writer.write(picture)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // No display is needed: the pictures are drawn into images.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr,
            "usage: cvpicturegen <skins folder> <built-in pictures folder> <library pictures folder>\n");
        return 2;
    }
    const QString skins = QString::fromLocal8Bit(argv[1]);
    for (const TSkinPalette& palette : shippedSkins())
        if (!writeAll(skins + u'/' + palette.name, skinFiles(palette)))
            return 1;
    std::vector<TArtworkFile> builtIn = appointmentFiles();
    for (TArtworkFile& file : toolBarFiles())
        builtIn.push_back(std::move(file));
    for (TArtworkFile& file : toolBarSignFiles())
        builtIn.push_back(std::move(file));
    if (!writeAll(QString::fromLocal8Bit(argv[2]), builtIn))
        return 1;
    return writeAll(QString::fromLocal8Bit(argv[3]), alarmFiles()) ? 0 : 1;
}
