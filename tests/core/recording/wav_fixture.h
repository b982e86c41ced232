#pragma once
// WAV files made in the test: any channel count and sample width, odd chunks, lying sizes.
#include <QByteArray>
#include <QtEndian>
#include <functional>

namespace kivo::recording::test {

struct WavShape {
    using Sample = std::function<int(int frame)>;
    WavShape(int channels, int bits, int frames, Sample sample = [](int) { return 0; }, int fmtExtra = 0,
            QByteArray chunkBefore = {}, qint64 claimedData = -1)
        : channels(channels), bits(bits), frames(frames), sample(std::move(sample)), fmtExtra(fmtExtra)
        , chunkBefore(std::move(chunkBefore)), claimedData(claimedData)
    {
    }
    int channels;
    int bits;
    int frames;
    // The sample of a frame's first channel; the other channels are loud throughout, so a
    // reader that takes the wrong channel is seen.
    Sample sample;
    int fmtExtra;           // bytes added to the "fmt " chunk (an odd count makes it odd-sized)
    QByteArray chunkBefore; // a whole chunk put between "fmt " and "data"
    qint64 claimedData;     // the size the "data" chunk claims; -1: the true size
};

inline void put32(QByteArray& b, quint32 v)
{
    char x[4];
    qToLittleEndian(v, x);
    b.append(x, 4);
}
inline void put16(QByteArray& b, quint16 v)
{
    char x[2];
    qToLittleEndian(v, x);
    b.append(x, 2);
}

inline QByteArray makeWav(const WavShape& s)
{
    QByteArray data;
    const int bytes = s.bits / 8;
    for (int f = 0; f < s.frames; ++f)
        for (int c = 0; c < s.channels; ++c) {
            const int v = c == 0 ? s.sample(f) : (s.bits == 8 ? 120 : 30000);
            for (int i = 0; i < bytes; ++i)
                data.append(char((s.bits == 8 ? v + 128 : v) >> (8 * i)));
        }
    QByteArray w("RIFF");
    put32(w, 0); // patched below
    w.append("WAVE");
    w.append("fmt ");
    put32(w, quint32(16 + s.fmtExtra));
    put16(w, 1);
    put16(w, quint16(s.channels));
    put32(w, 8000);
    put32(w, quint32(8000 * s.channels * bytes));
    put16(w, quint16(s.channels * bytes));
    put16(w, quint16(s.bits));
    w.append(QByteArray(s.fmtExtra, '\0'));
    if (s.fmtExtra % 2)
        w.append('\0');
    w.append(s.chunkBefore);
    w.append("data");
    put32(w, quint32(s.claimedData >= 0 ? s.claimedData : data.size()));
    w.append(data);
    qToLittleEndian(quint32(w.size() - 8), w.data() + 4);
    return w;
}

} // namespace kivo::recording::test
