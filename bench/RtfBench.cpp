// Reading and writing a large rich-text field: about 1 MB of RTF with formatted text and pictures.
#include "BenchApp.h"
#include "platform/RichEdit.h"
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

// Paragraphs of mixed formats with a picture every 100 paragraphs, until the RTF passes ~1 MB.
const QByteArray& largeField()
{
    // Built once, on the first call, and shared by all three benchmarks. benchApp() runs first so
    // the application exists before the document and the picture are made.
    static const QByteArray rtf = [] {
        benchApp();
        QTextDocument doc;
        QTextCursor c(&doc);
        QImage picture(96, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 96; ++x)
                picture.setPixel(x, y, qRgb(x * 2, y * 3, (x * y) & 255));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        // The PNG goes in hex as an RTF \pict with pngblip. Its display size of 1440 × 960 twips
        // is 1 × 2/3 inch.
        const QByteArray pictRtf
            = "{\\rtf1 {\\pict\\pngblip\\picw96\\pich64\\picwgoal1440\\pichgoal960 " + png.toHex() + "}}";
        QByteArray out;
        // out is rewritten only every 50 paragraphs (p = 0, 50, 100, ...). The loop condition
        // therefore sees the last write, and the result can pass 1 MB by up to about 50
        // paragraphs.
        for (int p = 0; out.size() < 1000000; ++p) {
            QTextBlockFormat block;
            block.setAlignment(p % 3 == 0 ? Qt::AlignHCenter : Qt::AlignLeft);
            block.setTextIndent(p % 5);
            c.insertBlock(block);
            QTextCharFormat f;
            f.setFontPointSize(9 + p % 6);
            c.insertText(QStringLiteral("Paragraph %1 with some ordinary words, ").arg(p), f);
            f.setFontWeight(QFont::Bold);
            f.setForeground(QColor::fromHsv((p * 37) % 360, 200, 180));
            c.insertText(QStringLiteral("bold coloured text, "), f);
            f.setFontWeight(QFont::Normal);
            f.setFontItalic(true);
            f.clearForeground();
            c.insertText(QString::fromUtf8("italic with umlauts äöü and € signs, "), f);
            f.setFontItalic(false);
            f.setFontUnderline(true);
            c.insertText(QStringLiteral("underlined www.example.com/page%1.").arg(p), f);
            // Pictures go in at p = 0, 100, 200, .... Each of those is also a write step, so every
            // write includes the latest picture.
            if (p % 100 == 0)
                platform::rtf::insertRtf(c, pictRtf);
            if (p % 50 == 0)
                out = platform::rtf::writeRtf(doc);
        }
        return out;
    }();
    return rtf;
}

void BM_RtfRead(benchmark::State& state)
{
    const QByteArray& rtf = largeField();
    for (auto _ : state) {
        QTextDocument doc;
        platform::rtf::loadRtf(doc, rtf);
        benchmark::DoNotOptimize(doc.characterCount());
    }
    // The bytes counted are the input RTF size once per iteration.
    state.SetBytesProcessed(state.iterations() * rtf.size());
    state.counters["rtf_bytes"] = static_cast<double>(rtf.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state)
{
    const QByteArray& rtf = largeField();
    // The document is loaded once, outside the loop, so only writing is timed.
    QTextDocument doc;
    platform::rtf::loadRtf(doc, rtf);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::rtf::writeRtf(doc).size());
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

// The field as the pages use it: stream in (with link detection) and stream out.
void BM_RichEditStreamInOut(benchmark::State& state)
{
    const QByteArray& rtf = largeField();
    platform::RichEdit edit;
    edit.resize(800, 600);
    for (auto _ : state) {
        edit.streamIn(rtf);
        benchmark::DoNotOptimize(edit.streamOut().size());
    }
    // Counted twice because each iteration streams the whole field in and then out again.
    state.SetBytesProcessed(state.iterations() * rtf.size() * 2);
}
BENCHMARK(BM_RichEditStreamInOut)->Unit(benchmark::kMillisecond);
} // namespace

// The benchmark program has no main of its own; a weak one gives way to any shared main linked in.
__attribute__((weak)) int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Returns 1 if any argument is not known to the benchmark library.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    // Runs after every benchmark and before Shutdown, so routines registered with atBenchEnd still
    // see the application object.
    runBenchEndRoutines();
    benchmark::Shutdown();
    return 0;
}
