/*
 * Prepares a picture for paper and prints it. sixteenGreys maps the picture onto 16 evenly spaced
 * greys. fitOnPage scales a size to the page while keeping its proportions. PrintBitmap opens a
 * landscape printer job and draws the fitted picture at the page's top-left corner, with the
 * hourglass shown throughout.
 */
#include "categories/PagePrint.h"

#include "platform/Hourglass.h"
#include "platform/Printer.h"

#include <QPainter>
#include <QPrinter>

QImage sixteenGreys(const QImage& picture)
{
    QList<QRgb> greys;
    for (int i = 0; i < 16; ++i)
        greys << qRgb(i * 17, i * 17, i * 17);
    // Each pixel by its own lightness; no dithering, so flat areas stay flat.
    QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage result(grey.size(), QImage::Format_Indexed8);
    result.setColorTable(greys);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* from = grey.constScanLine(y);
        uchar* to = result.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            to[x] = uchar((from[x] + 8) / 17);
    }
    return result;
}

QSize fitOnPage(QSize picture, QSize page)
{
    // A picture or page with no area gives QSize() instead of dividing by zero.
    if (picture.isEmpty() || page.isEmpty())
        return QSize();
    // Wider than the page, relatively: compare w/h with W/H without division.
    if (qint64(picture.width()) * page.height() > qint64(page.width()) * picture.height())
        return QSize(page.width(), int(qint64(picture.height()) * page.width() / picture.width()));
    return QSize(int(qint64(picture.width()) * page.height() / picture.height()), page.height());
}

void DrawImage(QPainter& painter, const QRect& rectangle, const QImage& bitmap)
{
    painter.drawImage(rectangle, bitmap);
}

bool PrintBitmap(const QImage& bitmap, const QString& documentTitle)
{
    platform::showHourglass();
    // The destructor hides the hourglass on every return, including the early false when printing
    // cannot begin.
    struct Restore {
        ~Restore() { platform::hideHourglass(); }
    } restore;
    const std::unique_ptr<QPrinter> printer = platform::createPrinter();
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setDocName(documentTitle);
    QPainter painter;
    if (!platform::beginPrinting(painter, *printer))
        return false;
    // Device pixels, so the picture fills the printable area at the printer's own resolution,
    // placed at the top-left corner without centring.
    const QSize page = printer->pageRect(QPrinter::DevicePixel).size().toSize();
    DrawImage(painter, QRect(QPoint(0, 0), fitOnPage(bitmap.size(), page)), bitmap);
    // Success needs both a clean end of painting and no error state left in the printer.
    return painter.end() && printer->printerState() != QPrinter::Error;
}
