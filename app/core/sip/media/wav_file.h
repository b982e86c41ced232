#pragma once
// 16-bit PCM WAV files for the test mode: the microphone can be a WAV file and what is heard is
// written to one.
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QVector>

namespace kivo::media {

struct PcmAudio {
    int rate = 0;
    int channels = 0;
    QVector<qint16> samples; // interleaved
    QString error;           // non-empty when the file could not be read
};

// Reads a PCM 16-bit WAV file. A data chunk whose size field is wrong (a writer that never
// finished) is read to the end of the file.
PcmAudio readWav(const QString& path);

// Writes interleaved 16-bit PCM; the header is brought up to date after every append, so the
// file is valid whenever the writer stops.
// Brings 16-bit mono PCM of any lower rate up to one fixed rate by linear interpolation, one
// buffer at a time, carrying the position across buffers. A change of input rate starts over.
class PcmUpsampler {
public:
    explicit PcmUpsampler(int rate) : m_rate(rate) {}
    QByteArray push(QByteArrayView pcm, int fromRate);

private:
    int m_rate;
    int m_from = 0;
    double m_position = 0; // of the next output sample, in input samples after m_previous
    qint16 m_previous = 0;
};

class WavWriter {
public:
    WavWriter(const QString& path, int rate, int channels);
    bool isOpen() const { return m_file.isOpen(); }
    QString error() const { return m_file.errorString(); }
    void append(const QByteArray& pcm);
    qint64 dataBytes() const { return m_dataBytes; }

private:
    void writeHeader();
    QFile m_file;
    int m_rate;
    int m_channels;
    qint64 m_dataBytes = 0;
};

} // namespace kivo::media
