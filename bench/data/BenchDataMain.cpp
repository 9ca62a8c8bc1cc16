// Writes the category files of one scene of bench/xbench.py into a data folder that a first start
// has already filled (the program folder is the data folder).
//
//   cv_bench_data leave-2mb|leave-20mb|switch|search FOLDER [WORD]
//
// leave-2mb, leave-20mb: category 1 of column 1 (shown at start) of about 2.1 MB or 20 MB;
// switch: category 2 of column 1 with 50 pages of about 361 KB; search: all 60 categories of 33 pages, 8 MB
// together, WORD only in the 45th (column 3, button 5), on page 30.
#include "../CategoryFolderGenerator.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

namespace {

bool writeCategory(const QString& folder, int column, int button, const TGeneratedCategory& category)
{
    const QString path
        = QStringLiteral("%1/0%2-%3-Category.cvw").arg(folder).arg(column).arg(button, 2, 10, QLatin1Char('0'));
    QFile file(path);
    const QByteArray bytes = generateCategoryFile(category);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s %lld\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: cv_bench_data leave-2mb|leave-20mb|switch|search FOLDER [WORD]\n");
        return 2;
    }
    const QString kind = args.at(1), folder = args.at(2);
    if (kind == QLatin1String("leave-2mb"))
        return writeCategory(folder, 1, 1, {50, 20800, 1, {}, 1}) ? 0 : 1;
    if (kind == QLatin1String("leave-20mb"))
        return writeCategory(folder, 1, 1, {50, 203000, 1, {}, 1}) ? 0 : 1;
    if (kind == QLatin1String("switch"))
        return writeCategory(folder, 1, 2, {50, 1990, 2, {}, 1}) ? 0 : 1;
    if (kind == QLatin1String("search") && args.size() >= 4) {
        for (int n = 1; n <= 60; ++n) {
            TGeneratedCategory category{33, 500, n, {}, 1};
            if (n == 45) {
                category.plantedWord = args.at(3);
                category.plantedPage = 30;
            }
            if (!writeCategory(folder, (n - 1) / 20 + 1, (n - 1) % 20 + 1, category))
                return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "unknown scene %s\n", qPrintable(kind));
    return 2;
}
