// kivoctl phone, the second phone of tests and demos: two of them call each other through the
// test registrar, driven on stdin, with what each heard checked (loopback-only namespace).
#include "audio_probe.h"
#include "kamailio_server.h"
#include "qt_print.h"
#include "wait.h"

#include "core/sip/media/wav_file.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>

using namespace kivo;
using namespace kivo::sip::test;

namespace {

// Runs the program as a child process. Commands go to its stdin, and each line of its stdout is
// parsed and appended to lines, which is never emptied. The lookups search that whole history, so
// they can match something that happened long before. Output is taken in only while the event loop
// runs, as it does inside waitFor().
class PhoneProcess {
public:
    PhoneProcess(const QString& user, const QStringList& extra, const QString& wsUrl)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Added to a copy of the test's own environment, so the child keeps everything else it
        // needs to run.
        env.insert(QStringLiteral("KIVO_SIP_PASSWORD"), user + QStringLiteral("pw"));
        process.setProcessEnvironment(env);
        // Error output goes straight to the test's stderr and cannot mix with the JSON on stdout.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            // A chunk may stop in the middle of a line; the rest stays buffered until the next
            // signal. A line that is not a JSON object is stored as an empty one, which the
            // matchers here pass over.
            while (process.canReadLine())
                lines << QJsonDocument::fromJson(process.readLine()).object();
        });
        process.start(QStringLiteral(KIVO_KIVOCTL_PATH),
            QStringList{QStringLiteral("phone"), QStringLiteral("--sip-uri"), QStringLiteral("sip:%1@kivo.test").arg(user),
                QStringLiteral("--ws-url"), wsUrl, QStringLiteral("--loopback-ice")}
                + extra);
    }
    ~PhoneProcess()
    {
        // Does nothing to a phone that has already quit; after a failed assertion it keeps the
        // child from outliving the test.
        process.kill();
        process.waitForFinished(3000);
    }
    void send(const QString& command) { process.write(command.toUtf8() + '\n'); }
    // Returns the oldest match. The pointer goes into lines and may dangle as soon as another line
    // is appended, so use it before the event loop runs again or copy the object.
    const QJsonObject* find(std::function<bool(const QJsonObject&)> match) const
    {
        for (const QJsonObject& l : lines)
            if (match(l))
                return &l;
        return nullptr;
    }
    // Succeeds at once if a matching line is already there. Waiting for a second event of the same
    // kind needs a matcher that tells it from the first.
    bool waitFor(std::function<bool(const QJsonObject&)> match, int ms = 15000) const
    {
        return QTest::qWaitFor([&] { return find(match) != nullptr; }, ms);
    }
    // The latest state of each call, from the "calls" lines.
    QJsonObject call(const QString& id) const
    {
        // Goes from the newest line back and skips lists without this call, so a call that has
        // left the list still gives its last known state. An unknown id gives an empty object,
        // whose "held" reads as false.
        for (auto it = lines.crbegin(); it != lines.crend(); ++it)
            if (it->value("event") == QLatin1String("calls"))
                for (const QJsonValue& c : it->value("calls").toArray())
                    if (c["id"].toString() == id)
                        return c.toObject();
        return {};
    }

    // The latest lines, for a failure message.
    std::string tail(qsizetype chars = 2500) const
    {
        QByteArray all;
        for (const QJsonObject& l : lines)
            all += QJsonDocument(l).toJson(QJsonDocument::Compact) + '\n';
        // Cuts by bytes, so the first line shown may be incomplete.
        return all.right(chars).toStdString();
    }

    QProcess process;
    QList<QJsonObject> lines;
};

auto event(const char* name)
{
    // Only the pointer is captured, so name must outlive the matcher, as a string literal does.
    return [name](const QJsonObject& l) { return l.value("event").toString() == QLatin1String(name); };
}

auto phase(const char* direction, const char* phase)
{
    // True for any past list with such a call, not only for the current one.
    return [=](const QJsonObject& l) {
        if (l.value("event") != QLatin1String("calls"))
            return false;
        for (const QJsonValue& c : l.value("calls").toArray())
            if (c["direction"] == QLatin1String(direction) && c["phase"] == QLatin1String(phase))
                return true;
        return false;
    };
}

} // namespace

TEST(KivoctlPhone, TwoPhonesTalk)
{
    KamailioServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    QTemporaryDir dir;
    PhoneProcess alice(QStringLiteral("alice"), {QStringLiteral("--mic"), QStringLiteral("tone:440"), QStringLiteral("--record"), dir.filePath(QStringLiteral("a.wav"))}, server.wsUrl());
    PhoneProcess bob(QStringLiteral("bob"), {QStringLiteral("--mic"), QStringLiteral("tone:880"), QStringLiteral("--record"), dir.filePath(QStringLiteral("b.wav")),
        QStringLiteral("--auto-answer"), QStringLiteral("0.5")}, server.wsUrl());
    auto registered = [](const QJsonObject& l) { return l.value("event") == QLatin1String("status") && l.value("registration") == QLatin1String("registered"); };
    ASSERT_TRUE(alice.waitFor(registered));
    ASSERT_TRUE(bob.waitFor(registered));

    // A command it does not know must give an error and leave the phone running, since the call
    // below uses the same process.
    alice.send(QStringLiteral("dance"));
    ASSERT_TRUE(alice.waitFor(event("error")));
    EXPECT_EQ(alice.find(event("error"))->value("error").toString(), QStringLiteral("unknown command: dance"));

    alice.send(QStringLiteral("call bob"));
    ASSERT_TRUE(alice.waitFor([](const QJsonObject& l) { return l.value("event") == QLatin1String("call") && l.value("ok").toBool(); }));
    ASSERT_TRUE(alice.waitFor(phase("outgoing", "active")));
    ASSERT_TRUE(bob.waitFor(phase("incoming", "active"))) << "answered by itself";
    // Lines without a "calls" array give an empty one and are skipped, so the id comes from the
    // first list that shows an active call.
    const QString id = [&] {
        for (const QJsonObject& l : alice.lines)
            for (const QJsonValue& c : l.value("calls").toArray())
                if (c["phase"] == QLatin1String("active"))
                    return c["id"].toString();
        return QString();
    }();
    ASSERT_FALSE(id.isEmpty());
    EXPECT_TRUE(alice.find([](const QJsonObject& l) { return l.value("event") == QLatin1String("log") && l.value("line") == QLatin1String("Calling sip:bob@kivo.test on alice"); }));

    // Talk: each phone writes what it hears (48 kHz, mono, 16 bit) as it comes.
    const auto heardSeconds = [&](const char* file) { return double(std::max<qint64>(0, QFileInfo(dir.filePath(QLatin1String(file))).size() - 44)) / 96000; };
    // The size less a 44-byte header, over 48000 samples of 2 bytes a second: 192044 bytes are 2
    // seconds. A file that does not exist yet counts as 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return heardSeconds("a.wav") >= 2 && heardSeconds("b.wav") >= 2; }, 15000))
        << "heard: " << heardSeconds("a.wav") << " s and " << heardSeconds("b.wav") << " s";
    alice.send(QStringLiteral("stats %1").arg(id));
    ASSERT_TRUE(alice.waitFor(event("stats")));
    // Copied, because the pointer from find() does not survive new lines.
    const QJsonObject stats = *alice.find(event("stats"));
    EXPECT_GT(stats["stats"]["packetsReceived"].toInt(), 50);
    EXPECT_GT(stats["audio"]["received"].toInt(), 0);

    alice.send(QStringLiteral("dtmf %1 12").arg(id));
    // Waits for the last of the two tones sent.
    ASSERT_TRUE(bob.waitFor([](const QJsonObject& l) { return l.value("event") == QLatin1String("dtmf") && l.value("digit") == QLatin1String("2"); }));
    alice.send(QStringLiteral("hold %1").arg(id));
    // The caller's side is checked by its call state, the other side by its log line; unhold is
    // sent only after both have seen the hold.
    ASSERT_TRUE(QTest::qWaitFor([&] { return alice.call(id)["held"].toBool(); }, 10000)) << "alice:\n" << alice.tail() << "bob:\n" << bob.tail();
    ASSERT_TRUE(bob.waitFor([](const QJsonObject& l) { return l.value("line") == QLatin1String("Call alice: HOLD"); }))
        << "alice:\n" << alice.tail() << "bob:\n" << bob.tail();
    alice.send(QStringLiteral("unhold %1").arg(id));
    ASSERT_TRUE(bob.waitFor([](const QJsonObject& l) { return l.value("line") == QLatin1String("Call alice: UNHOLD"); }))
        << "alice:\n" << alice.tail() << "bob:\n" << bob.tail();
    alice.send(QStringLiteral("hangup %1").arg(id));
    ASSERT_TRUE(bob.waitFor(phase("incoming", "ended")));
    alice.send(QStringLiteral("quit"));
    ::kill(pid_t(bob.process.processId()), SIGTERM); // the same as quit
    for (PhoneProcess* p : {&alice, &bob}) {
        ASSERT_TRUE(p->waitFor(event("stopped")));
        // The state is checked first because waitForFinished() returns false for a process that
        // has already finished.
        ASSERT_TRUE(p->process.state() == QProcess::NotRunning || p->process.waitForFinished(5000));
        EXPECT_EQ(p->process.exitCode(), 0);
        EXPECT_TRUE(p->find([](const QJsonObject& l) { return l.value("line") == QLatin1String("Disconnected"); }));
    }
    // The tones are crossed: a.wav holds what alice heard, which is bob's 880 Hz. The files are
    // read only after both processes have exited.
    for (const auto& [file, tone] : {std::pair{QStringLiteral("a.wav"), 880.0}, {QStringLiteral("b.wav"), 440.0}}) {
        const media::PcmAudio heard = media::readWav(dir.filePath(file));
        ASSERT_GT(heard.samples.size(), heard.rate) << file.toStdString();
        // Only the last second is measured, away from the start of the call. With 5 seconds at
        // 48000 that is from sample 192000 on, and the check above keeps this from going negative.
        const qsizetype tail = heard.samples.size() - heard.rate;
        // The probe steps by 5 Hz from 100 and hits 440 and 880 exactly, so the tolerance allows
        // two steps either way.
        EXPECT_NEAR(kivo::media::test::dominantFrequency(heard.samples, heard.rate, tail), tone, 10) << file.toStdString();
    }
}
