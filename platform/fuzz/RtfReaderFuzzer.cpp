// libFuzzer target for the RTF reader: any input reads without a crash or a hang, and what the writer
// makes of the result is safe to embed and reads again.
#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"
#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "rtf_reader_fuzzer";
    static char* qtArgv[] = {name, nullptr};
    new QGuiApplication(qtArgc, qtArgv); // fonts and images need it
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QTextDocument doc;
    platform::rtf::loadRtf(doc, input);
    const QByteArray written = platform::rtf::writeRtf(doc);
    if (!platform::rtf::isRtfOutputSafe(written)) {
        std::fprintf(stderr, "unsafe output:\n%s\n", written.constData());
        std::abort();
    }
    QTextDocument again;
    if (platform::rtf::loadRtf(again, written) != platform::rtf::RTF_READ_OKAY)
        std::abort();
    if (again.toRawText() != doc.toRawText()) {
        std::fprintf(stderr, "text changed by a write and a read\n");
        std::abort();
    }
    // and into the middle of a paragraph, as a paste does
    QTextDocument target;
    target.setPlainText(QStringLiteral("ab\ncd"));
    QTextCursor cursor(&target);
    cursor.setPosition(1);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    platform::rtf::insertRtf(cursor, input);
    return 0;
}
