// Feeds arbitrary bytes, cut into arbitrary reads, to the event-stream reader: it must never
// crash, must stop at the first invalid byte or over-long line, and must deliver only lines
// within the limit and names it was given.
#include "core/api/sse_parser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace kivo::api;
    if (size == 0)
        return 0;
    // The first byte chooses where the reads are cut, so split characters and CR LF pairs occur.
    const size_t step = 1 + data[0] % 7;
    const QByteArray all(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    // A small limit, so that inputs the fuzzer finds reach it.
    constexpr qsizetype maxLine = 32;
    SseLineSplitter splitter(maxLine);
    SseEventParser parser;
    for (qsizetype at = 0; at < all.size(); at += qsizetype(step)) {
        bool brokenLine = false;
        const bool fine = splitter.feed(all.mid(at, qsizetype(step)), [&](const QString& line) {
            if (line.size() > maxLine || line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
                brokenLine = true;
            if (auto name = parser.line(line); name && name->contains(QLatin1Char('\n')))
                brokenLine = true;
        });
        if (brokenLine)
            std::abort();
        if (!fine)
            break;
    }
    return 0;
}
