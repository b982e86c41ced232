/*
 * Reads 16-bit PCM WAV files into memory, writes them piece by piece, and raises the sample rate
 * of mono PCM. Numbers pass through little-endian helpers, so the machine's byte order does not
 * matter. The writer rebuilds its header from a running byte count; the upsampler carries its
 * position and last sample from one push to the next.
 */
#include "wav_file.h"

#include <QtEndian>

namespace kivo::media {
namespace {

quint32 u32(const char* p) { return qFromLittleEndian<quint32>(p); }
quint16 u16(const char* p) { return qFromLittleEndian<quint16>(p); }

void put32(QByteArray& b, quint32 v)
{
    char d[4];
    qToLittleEndian(v, d);
    b.append(d, 4);
}

void put16(QByteArray& b, quint16 v)
{
    char d[2];
    qToLittleEndian(v, d);
    b.append(d, 2);
}

} // namespace

PcmAudio readWav(const QString& path)
{
    PcmAudio out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.error = f.errorString();
        return out;
    }
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE") {
        out.error = QStringLiteral("not a WAV file");
        return out;
    }
    qsizetype pos = 12;
    int bits = 0;
    bool haveFormat = false;
    // Walks the chunks by id and size, so unknown ones before the data are skipped.
    while (pos + 8 <= all.size()) {
        const QByteArray id = all.mid(pos, 4);
        qint64 size = u32(all.constData() + pos + 4);
        const qsizetype body = pos + 8;
        if (id == "fmt " && body + 16 <= all.size()) {
            const quint16 format = u16(all.constData() + body);
            out.channels = u16(all.constData() + body + 2);
            out.rate = int(u32(all.constData() + body + 4));
            bits = u16(all.constData() + body + 14);
            haveFormat = format == 1 && bits == 16 && out.channels > 0;
        } else if (id == "data") {
            if (!haveFormat) {
                out.error = QStringLiteral("only 16-bit PCM is supported");
                return out;
            }
            // A size of 0 or one past the end takes the rest of the file: 1044 bytes with the data
            // at 44 give 1000 bytes, 500 samples.
            if (size == 0 || body + size > all.size())
                size = all.size() - body;
            out.samples.resize(size / 2);
            for (qsizetype i = 0; i < out.samples.size(); ++i)
                out.samples[i] = qint16(u16(all.constData() + body + 2 * i));
            return out;
        }
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        pos = body + size + (size & 1);
    }
    out.error = QStringLiteral("no audio data");
    return out;
}

WavWriter::WavWriter(const QString& path, int rate, int channels)
    : m_file(path), m_rate(rate), m_channels(channels)
{
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        writeHeader();
}

void WavWriter::writeHeader()
{
    QByteArray h;
    h.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 of header less 8 is 36.
    put32(h, quint32(36 + m_dataBytes));
    h.append("WAVEfmt ");
    put32(h, 16);
    put16(h, 1);
    put16(h, quint16(m_channels));
    put32(h, quint32(m_rate));
    put32(h, quint32(m_rate * m_channels * 2));
    put16(h, quint16(m_channels * 2));
    put16(h, 16);
    h.append("data");
    put32(h, quint32(m_dataBytes));
    m_file.seek(0);
    m_file.write(h);
}

void WavWriter::append(const QByteArray& pcm)
{
    if (!m_file.isOpen() || pcm.isEmpty())
        return;
    // Rewriting the header left the file position at 44, so each append first goes back to the end
    // of the data.
    m_file.seek(44 + m_dataBytes);
    m_file.write(pcm);
    m_dataBytes += pcm.size();
    writeHeader();
    m_file.flush();
}

QByteArray PcmUpsampler::push(QByteArrayView pcm, int fromRate)
{
    const qsizetype n = pcm.size() / 2;
    if (n == 0 || fromRate <= 0 || fromRate > m_rate)
        return fromRate == m_rate ? pcm.toByteArray() : QByteArray();
    auto sample = [&pcm](qsizetype i) { return qFromLittleEndian<qint16>(pcm.data() + 2 * i); };
    // A new rate takes its first sample as the previous one, so there is no ramp from 0 or from
    // the old audio.
    if (fromRate != m_from) {
        m_from = fromRate;
        m_previous = sample(0);
        m_position = 0;
    }
    const double step = double(fromRate) / m_rate;
    QByteArray out;
    out.reserve(qsizetype(double(n) / step + 2) * 2);
    // Position 0 is m_previous, position k is input sample k - 1.
    double t = m_position;
    // From 8000 to 16000 the step is 0.5: a first buffer of 100, 200 gives 100, 100, 100, 150, and
    // 200 opens the next one.
    for (; t < double(n); t += step) {
        const qsizetype i = qsizetype(t);
        const double a = i == 0 ? m_previous : sample(i - 1);
        const double v = a + (sample(i) - a) * (t - double(i));
        put16(out, quint16(qint16(qRound(v))));
    }
    m_position = t - double(n);
    m_previous = sample(n - 1);
    return out;
}

} // namespace kivo::media
