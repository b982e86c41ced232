// How soon the far end hears a real microphone once the call is up.
//
// Two engines call each other on loopback. A captures from the sound server's default source
// (the real device path: pulsesrc and everything after it); B speaks a tone and records what it
// hears. A offers, B answers after the ring time, A takes the answer: from then the call is up.
// For each call it prints when the call was up, connected, when A's microphone first measured a
// level, when B first heard A's tone, and how much of A's audio B's recording holds against
// the time since then (a microphone sent in bursts loses most of it at the far end).
//
//   kivo-mic-start-bench [--calls N] [--ring MS] [--hz 700]
// Run it through mic-start.sh, which gives it a private sound server and a network namespace.
#include "core/sip/media/media_engine.h"
#include "core/sip/media/wav_file.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdio>

using namespace kivo::media;
using kivo::sip::MediaDirection;

namespace {

// The last `seconds` of a recording (16-bit mono at 48 kHz) hold the tone.
bool holdsTone(const QString& path, double seconds, double hz)
{
    QFile f(path);
    const qint64 want = qint64(seconds * 48000) * 2;
    if (!f.open(QIODevice::ReadOnly) || f.size() < 44 + want)
        return false;
    f.seek((f.size() - want) & ~qint64(1));
    const QByteArray data = f.readAll();
    const auto* s = reinterpret_cast<const qint16*>(data.constData());
    const qsizetype n = data.size() / 2;
    // Goertzel at the tone against the whole power.
    const double k = 2 * std::cos(2 * M_PI * hz / 48000);
    double s1 = 0, s2 = 0, total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const double x = s[i] / 32768.0;
        total += x * x;
        const double s0 = x + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double tone = (s1 * s1 + s2 * s2 - k * s1 * s2) * 2 / double(n);
    return total / double(n) > 0.001 && tone > 0.5 * total / double(n);
}

double recordedSeconds(const QString& path)
{
    return double(std::max<qint64>(0, QFileInfo(path).size() - 44)) / (48000.0 * 2);
}

template <class F>
bool waitFor(F f, int ms)
{
    return QTest::qWaitFor(f, ms);
}

void oneCall(const QString& dir, int n, int ringMs, double hz)
{
    EngineOptions ao;
    ao.loopbackIce = true;
    EngineOptions bo;
    bo.input = InputMode::Tone;
    bo.toneHz = 440;
    bo.loopbackIce = true;
    bo.recordPath = dir + QStringLiteral("/heard-%1.wav").arg(n);
    const QString heard = bo.recordPath;
    MediaEngine a(ao), b(bo);
    QElapsedTimer t;
    t.start();
    auto pa = a.createConnection({});
    auto pb = b.createConnection({});
    qint64 level = -1;
    QObject::connect(pa.get(), &PeerConnection::levelMeasured, [&](bool out, double, qint64) {
        if (out && level < 0)
            level = t.elapsed();
    });

    std::optional<kivo::sip::SdpResult> offer, answer;
    std::optional<QString> applied;
    pa->createOffer(MediaDirection::SendRecv, [&](const kivo::sip::SdpResult& r) { offer = r; });
    if (!waitFor([&] { return offer.has_value(); }, 10000) || !offer->ok()) {
        std::printf("call %d: no offer\n", n);
        return;
    }
    QTest::qWait(ringMs); // the far end rings
    pb->createAnswer(offer->sdp, MediaDirection::SendRecv, [&](const kivo::sip::SdpResult& r) { answer = r; });
    if (!waitFor([&] { return answer.has_value(); }, 10000) || !answer->ok()) {
        std::printf("call %d: no answer\n", n);
        return;
    }
    pa->setRemoteAnswer(answer->sdp, [&](const QString& e) { applied = e; });
    if (!waitFor([&] { return applied.has_value(); }, 10000) || !applied->isEmpty()) {
        std::printf("call %d: answer not taken\n", n);
        return;
    }
    const qint64 up = t.elapsed();
    qint64 connected = -1, tone = -1;
    double heardAtTone = 0;
    waitFor([&] {
        if (connected < 0 && pa->connectionState() == ConnectionState::Connected)
            connected = t.elapsed();
        if (tone < 0 && holdsTone(heard, 0.1, hz)) {
            tone = t.elapsed();
            heardAtTone = recordedSeconds(heard);
        }
        return tone >= 0 && t.elapsed() > tone + 5000;
    }, 30000);
    const double since = tone >= 0 ? (t.elapsed() - tone) / 1000.0 : 0;
    std::printf("call %d: up %lld ms, connected +%lld, microphone level %+lld, far end hears it +%lld ms after up;"
                " its recording holds %.2f s of the %.2f s since\n",
        n, static_cast<long long>(up), static_cast<long long>(connected - up), static_cast<long long>(level - up),
        static_cast<long long>(tone - up), recordedSeconds(heard) - heardAtTone, since);
    std::fflush(stdout);
    pa->close();
    pb->close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser p;
    p.addOption({QStringLiteral("calls"), QStringLiteral("calls to make"), QStringLiteral("n"), QStringLiteral("3")});
    p.addOption({QStringLiteral("ring"), QStringLiteral("ms the far end rings"), QStringLiteral("ms"), QStringLiteral("0")});
    p.addOption({QStringLiteral("hz"), QStringLiteral("the microphone's tone"), QStringLiteral("hz"), QStringLiteral("700")});
    p.process(app);
    QTemporaryDir dir;
    for (int n = 1; n <= p.value(QStringLiteral("calls")).toInt(); ++n)
        oneCall(dir.path(), n, p.value(QStringLiteral("ring")).toInt(), p.value(QStringLiteral("hz")).toDouble());
    return 0;
}
