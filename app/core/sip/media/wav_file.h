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
    explicit PcmUpsampler(int rate) : rate_(rate) {}
    QByteArray push(QByteArrayView pcm, int fromRate);

private:
    int rate_;
    int from_ = 0;
    double position_ = 0; // of the next output sample, in input samples after previous_
    qint16 previous_ = 0;
};

class WavWriter {
public:
    WavWriter(const QString& path, int rate, int channels);
    bool isOpen() const { return file_.isOpen(); }
    QString error() const { return file_.errorString(); }
    void append(const QByteArray& pcm);
    qint64 dataBytes() const { return dataBytes_; }

private:
    void writeHeader();
    QFile file_;
    int rate_;
    int channels_;
    qint64 dataBytes_ = 0;
};

} // namespace kivo::media
