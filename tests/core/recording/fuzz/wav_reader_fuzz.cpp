// Feeds arbitrary bytes to the WAV reader, as a hostile or broken recording would: it must never
// read outside the bytes, and whatever it returns holds the asked number of bars within 0..1.
#include "core/recording/wave_peaks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the bar count, so short files meet both "enough" and "too few".
    const int bins = 1 + data[0] % 120;
    // A copy of exactly the input's length, so a read past it is caught by the sanitizer.
    const std::vector<char> file(data + 1, data + size);
    const auto bars = kivo::recording::wavePeaks(QByteArrayView(file.data(), qsizetype(file.size())), bins);
    if (!bars)
        return 0;
    if (bars->size() != bins)
        std::abort();
    for (double v : *bars)
        if (!(v >= 0.0 && v <= 1.0))
            std::abort();
    return 0;
}
