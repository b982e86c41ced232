#include "peer_connection.h"

#include "wav_file.h"

#include "core/sip/ua/sdp_direction.h"

#include <QDateTime>
#include <QMetaObject>
#include <QRandomGenerator>

namespace kivo::media {
namespace {

using sip::MediaDirection;
using sip::SdpResult;

int dtmfEvent(QChar c)
{
    const char ch = c.toUpper().toLatin1();
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch == '*')
        return 10;
    if (ch == '#')
        return 11;
    if (ch >= 'A' && ch <= 'D')
        return 12 + (ch - 'A');
    return -1;
}

QString dtmfDigit(int event)
{
    static const char digits[] = "0123456789*#ABCD";
    return event >= 0 && event < 16 ? QString(QLatin1Char(digits[event])) : QString();
}

} // namespace

PeerConnection::PeerConnection(SessionConfig config, QObject* parent)
    : QObject(parent), config_(std::move(config)), self_(std::make_shared<PeerConnection*>(this))
{
    // 62 bits: positive as a signed 64-bit number, as RFC 4566 readers expect
    sessionId_ = QRandomGenerator::global()->generate64() >> 2;
    if (!config_.recordPath.isEmpty())
        recorder_ = std::make_unique<WavWriter>(config_.recordPath, 48000, 1);
    gatherCap_.setSingleShot(true);
    connect(&gatherCap_, &QTimer::timeout, this, [this] {
        if (auto w = std::exchange(gatherWaiter_, nullptr))
            w();
    });
    serverGrace_.setSingleShot(true);
    connect(&serverGrace_, &QTimer::timeout, this, [this] {
        graceOver_ = true;
        if (!candidates_.isEmpty())
            finishSoon();
    });
    // A capture device can stop without an error (pulsesrc loses a start-up race with caps
    // renegotiation now and then); no level measurements then means no microphone.
    inputWatch_.setInterval(1000);
    connect(&inputWatch_, &QTimer::timeout, this, &PeerConnection::checkInput);
    toneTimer_.setSingleShot(true);
    connect(&toneTimer_, &QTimer::timeout, this, &PeerConnection::playNextTone);
    stepClock_.start();
    buildPipeline();
    step(QStringLiteral("pipeline"));
}

PeerConnection::~PeerConnection()
{
    close();
}

void PeerConnection::buildPipeline()
{
    // Hooks act only for the pipeline that carries the call: one on stand-by, or one being
    // tried out, says nothing.
    const quint64 gen = ++pipelineGen_;
    currentGen_ = gen;
    PipelineConfig pc = config_.pipeline;
    pc.codecPreferences = preferences_;
    pc.ice = iceUris(config_.options.iceServers);
    pc.relayOnly = config_.options.relayOnly;
    if (recorder_) {
        std::weak_ptr<PeerConnection*> weak = self_;
        pc.record = [weak](const QByteArray& pcm) {
            if (auto self = weak.lock())
                (*self)->onRecorded(pcm);
        };
    }
    PipelineHooks hooks;
    hooks.candidate = [this, gen](const QString& c) {
        if (gen != currentGen_)
            return;
        candidates_.append(c);
        if (graceOver_ && gatherWaiter_)
            finishSoon();
    };
    hooks.gatheringComplete = [this, gen] {
        if (gen != currentGen_)
            return;
        if (auto w = std::exchange(gatherWaiter_, nullptr))
            w();
    };
    hooks.connectionState = [this, gen](ConnectionState s) {
        if (gen != currentGen_ || s == state_)
            return;
        state_ = s;
        Q_EMIT connectionStateChanged(s);
        if (s == ConnectionState::Failed)
            fail(QStringLiteral("The media connection failed (ICE/DTLS)"));
    };
    hooks.error = [this, gen](const QString& e) {
        if (gen == currentGen_)
            fail(e);
    };
    hooks.dtmf = [this, gen](int event) {
        if (gen != currentGen_)
            return;
        const QString d = dtmfDigit(event);
        if (!d.isEmpty())
            Q_EMIT dtmfReceived(d);
    };
    hooks.level = [this, gen](bool outgoing, double rms, qint64 clock) {
        if (gen != currentGen_)
            return;
        if (outgoing)
            lastInputLevel_ = QDateTime::currentMSecsSinceEpoch();
        Q_EMIT levelMeasured(outgoing, rms, clock);
    };
    hooks.deviceMissing = [this](const QString& kind) {
        if (missing_.contains(kind))
            return;
        missing_ << kind;
        Q_EMIT deviceMissing(kind);
    };
    candidates_.clear();
    failedReported_ = false;
    state_ = ConnectionState::New;
    pipeline_ = CallPipeline::create(std::move(pc), std::move(hooks));
    const QString error = pipeline_->start();
    if (!error.isEmpty())
        QMetaObject::invokeMethod(this, [this, error, gen] {
            if (gen == currentGen_)
                fail(error);
        }, Qt::QueuedConnection);
}

void PeerConnection::standBy()
{
    standby_ = Standby{pipeline_, candidates_, state_, currentGen_};
    buildPipeline();
}

void PeerConnection::settleStandby(bool keepNew)
{
    if (!standby_)
        return;
    Standby old = *std::exchange(standby_, std::nullopt);
    if (keepNew) {
        old.pipeline->shutdown();
        return;
    }
    pipeline_->shutdown();
    pipeline_ = old.pipeline;
    candidates_ = old.candidates;
    state_ = old.state;
    currentGen_ = old.gen;
}

void PeerConnection::enqueue(Op op)
{
    ops_.enqueue(std::move(op));
    if (!busy_) {
        busy_ = true;
        // later, never inside the caller's call
        QMetaObject::invokeMethod(this, [this] { busy_ = false; next(); }, Qt::QueuedConnection);
    }
}

void PeerConnection::next()
{
    if (closed_ || busy_ || ops_.isEmpty())
        return;
    busy_ = true;
    Op op = ops_.dequeue();
    op();
}

void PeerConnection::createOffer(MediaDirection direction, SdpCallback done)
{
    offer(direction, std::move(done), false);
}

void PeerConnection::createRestartOffer(MediaDirection direction, SdpCallback done)
{
    offer(direction, std::move(done), true);
}

void PeerConnection::offer(MediaDirection direction, SdpCallback done, bool restart)
{
    enqueue([this, direction, done, restart] { makeOffer(direction, done, restart); });
}

void PeerConnection::makeOffer(MediaDirection direction, SdpCallback done, bool restart)
{
    if (!restart && (toneOn_ || !tones_.isEmpty() || tonesEnding_)) {
        // Digits being played finish first: the far end hears them whole before the media changes.
        QTimer::singleShot(50, this, [this, direction, done, restart] {
            if (!closed_)
                makeOffer(direction, done, restart);
        });
        return;
    }
    beginSteps();
    if (restart) {
        pipeline_->shutdown();
        buildPipeline();
        step(QStringLiteral("pipeline"));
    }
    if (!offerPending_)
        agreedRequest_ = requested_;
    requested_ = direction;
    pipeline_->createOffer([this, direction, done](const QString& sdp, const QString& error) {
        if (!error.isEmpty()) {
            busy_ = false;
            done(SdpResult{{}, error});
            next();
            return;
        }
        step(QStringLiteral("offer made"));
        const QString munged = sdp::withDirection(sdp::withTelephoneEvents(sdp, pipeline_->senderCodec()), MediaDirection::SendRecv);
        pipeline_->setLocalDescription(true, munged, [this, munged, direction, done](const QString& error) {
            if (!error.isEmpty()) {
                busy_ = false;
                done(SdpResult{{}, error});
                next();
                return;
            }
            step(QStringLiteral("offer set"));
            offerPending_ = true;
            afterLocalDescription(munged, direction, false, done);
        });
    });
}

void PeerConnection::createAnswer(const QString& remoteOffer, MediaDirection direction, SdpCallback done)
{
    enqueue([this, remoteOffer, direction, done] {
        beginSteps();
        // Every failure leaves the call's media as it was: an offer we refuse changes nothing.
        auto refuse = [this, done, preferences = preferences_](const QString& error) {
            settleStandby(false);
            preferences_ = preferences;
            if (!closed_)
                pipeline_->setCodecPreferences(preferences_);
            busy_ = false;
            done(SdpResult{{}, error});
            next();
        };
        const auto codec = sdp::firstSupportedCodec(remoteOffer);
        if (!codec)
            return refuse(QStringLiteral("No common audio codec (Opus, PCMU or PCMA) in the offer"));
        if (const QString problem = sdp::transportProblem(remoteOffer); !problem.isEmpty())
            return refuse(problem);
        const QString key = sdp::transportKey(remoteOffer);
        if (!remoteTransport_.isEmpty() && key != remoteTransport_) {
            // The far end moved the media elsewhere (a transfer, a new device): new ICE and DTLS
            // on a new pipeline, while the running one carries the call until the new one agreed.
            standBy();
        }
        // The answer numbers every codec as the offer does (webrtcbin would drop a codec whose
        // number differs from its preferences), and so do our offers after it.
        preferences_ = sdp::codecPreferences(remoteOffer);
        pipeline_->setCodecPreferences(preferences_);
        const MediaDirection answerDir = sip::agreedDirection(direction, sip::sdpDirection(remoteOffer.toUtf8()));
        QString forWebrtcbin = sdp::withDirection(remoteOffer, MediaDirection::SendRecv);
        if (pipeline_->senderCodec())
            forWebrtcbin = sdp::withCodecAdded(forWebrtcbin, *pipeline_->senderCodec());
        pipeline_->setRemoteDescription(true, forWebrtcbin, [this, remoteOffer, key, codec, direction, answerDir, refuse,
                                                             done](const QString& error) {
            if (!error.isEmpty())
                return refuse(error);
            step(QStringLiteral("their offer set"));
            pipeline_->createAnswer([this, remoteOffer, key, codec, direction, answerDir, refuse,
                                     done](const QString& sdp, const QString& error) {
                if (!error.isEmpty())
                    return refuse(error);
                step(QStringLiteral("answer made"));
                const QString munged = sdp::withDirection(sdp::withOnlyCodec(sdp, *codec), MediaDirection::SendRecv);
                pipeline_->setLocalDescription(false, munged, [this, remoteOffer, munged, key, codec, direction, answerDir,
                                                               refuse, done](const QString& error) {
                    if (!error.isEmpty())
                        return refuse(error);
                    step(QStringLiteral("answer set"));
                    settleStandby(true);
                    agreedRemote_ = sdp::asTheirAnswer(remoteOffer, munged, *codec);
                    remoteTransport_ = key;
                    offerPending_ = false;
                    requested_ = direction;
                    applyNegotiated(*codec, answerDir);
                    afterLocalDescription(munged, answerDir, true, done);
                });
            });
        });
    });
}

void PeerConnection::afterLocalDescription(const QString& munged, MediaDirection direction, bool answering,
                                           SdpCallback done)
{
    auto finish = [this, munged, direction, done] {
        gatherCap_.stop();
        serverGrace_.stop();
        finishLocal(munged, direction, done);
    };
    if (pipeline_->gatheringDone()) {
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
        return;
    }
    gatherWaiter_ = finish;
    gatherCap_.start(config_.gatherCapMs);
    graceOver_ = answering && !config_.options.relayOnly;
    if (graceOver_) {
        if (!candidates_.isEmpty())
            finishSoon();
    } else if (!config_.options.relayOnly) {
        serverGrace_.start(config_.serverGraceMs);
    }
}

void PeerConnection::finishSoon()
{
    // Later, not now: the rest of a burst of candidates is already on its way here and goes
    // out with the first.
    QMetaObject::invokeMethod(this, [this] {
        if (auto w = std::exchange(gatherWaiter_, nullptr))
            w();
    }, Qt::QueuedConnection);
}

void PeerConnection::beginSteps()
{
    // A new session's first description counts from the session's start: its pipeline is
    // part of what the far end waits for.
    if (std::exchange(firstSteps_, false))
        return;
    steps_.clear();
    stepClock_.restart();
}

void PeerConnection::step(const QString& what)
{
    steps_ << QStringLiteral("%1 %2 ms").arg(what).arg(stepClock_.elapsed());
}

void PeerConnection::finishLocal(const QString& munged, MediaDirection direction, SdpCallback done)
{
    if (closed_)
        return;
    QString sdp = pipeline_->localDescription();
    if (sdp.isEmpty())
        sdp = munged;
    sdp = sdp::withCandidates(sdp, candidates_);
    if (config_.options.relayOnly)
        sdp = sdp::withoutCandidateTypes(sdp, {QStringLiteral("host"), QStringLiteral("srflx"), QStringLiteral("prflx")});
    sdp = sdp::withDefaultCandidate(sdp::withDirection(sdp, direction));
    sdp = sdp::withOrigin(sdp, sessionId_, sdpVersion_++);
    busy_ = false;
    step(QStringLiteral("%1 candidates").arg(candidates_.size()));
    if (sdp::candidateTypes(sdp).isEmpty()) {
        done(SdpResult{{}, config_.options.relayOnly
                               ? QStringLiteral("No relay candidate was gathered: no TURN server answered")
                               : QStringLiteral("No ICE candidate was gathered")});
    } else {
        done(SdpResult{sdp, {}, steps_.join(QStringLiteral(", "))});
    }
    next();
}

void PeerConnection::setRemoteAnswer(const QString& remoteAnswer, DoneCallback done)
{
    enqueue([this, remoteAnswer, done] {
        if (offerPending_) {
            applyAnswer(remoteAnswer, done);
            return;
        }
        // A second answer to an offer already answered: the final answer after early media.
        if (sdp::transportKey(remoteAnswer) != remoteTransport_) {
            busy_ = false;
            done(QStringLiteral("The answer belongs to another media session"));
            next();
            return;
        }
        if (sdp::withoutOrigin(remoteAnswer) == sdp::withoutOrigin(lastRemoteAnswer_)) {
            busy_ = false;
            done(QString());
            next();
            return;
        }
        // Same transport, other codec or direction: offer again and take this answer for it.
        pipeline_->createOffer([this, remoteAnswer, done](const QString& sdp, const QString& error) {
            if (!error.isEmpty()) {
                busy_ = false;
                done(error);
                next();
                return;
            }
            const QString munged = sdp::withDirection(sdp::withTelephoneEvents(sdp, pipeline_->senderCodec()), MediaDirection::SendRecv);
            pipeline_->setLocalDescription(true, munged, [this, remoteAnswer, done](const QString& error) {
                if (!error.isEmpty()) {
                    busy_ = false;
                    done(error);
                    next();
                    return;
                }
                applyAnswer(remoteAnswer, done);
            });
        });
    });
}

void PeerConnection::cancelOffer()
{
    enqueue([this] {
        if (!offerPending_ || agreedRemote_.isEmpty()) {
            busy_ = false;
            next();
            return;
        }
        // webrtcbin 1.22 cannot roll a local offer back; the far end's side of what was agreed,
        // taken as the answer to it, brings the same state back.
        QString forWebrtcbin = sdp::withDirection(agreedRemote_, MediaDirection::SendRecv);
        if (pipeline_->senderCodec())
            forWebrtcbin = sdp::withCodecAdded(forWebrtcbin, *pipeline_->senderCodec());
        pipeline_->setRemoteDescription(false, forWebrtcbin, [this](const QString& error) {
            if (!error.isEmpty())
                qWarning("An unanswered offer could not be withdrawn: %s", qPrintable(error));
            else
                offerPending_ = false;
            requested_ = agreedRequest_;
            busy_ = false;
            next();
        });
    });
}

void PeerConnection::applyAnswer(const QString& answer, DoneCallback done)
{
    const auto codec = sdp::firstSupportedCodec(answer);
    if (!codec) {
        busy_ = false;
        done(QStringLiteral("No common audio codec (Opus, PCMU or PCMA) in the answer"));
        next();
        return;
    }
    QString forWebrtcbin = sdp::withDirection(answer, MediaDirection::SendRecv);
    if (pipeline_->senderCodec())
        forWebrtcbin = sdp::withCodecAdded(forWebrtcbin, *pipeline_->senderCodec());
    pipeline_->setRemoteDescription(false, forWebrtcbin, [this, answer, codec, done](const QString& error) {
        busy_ = false;
        if (!error.isEmpty()) {
            done(error);
            next();
            return;
        }
        offerPending_ = false;
        lastRemoteAnswer_ = answer;
        agreedRemote_ = answer;
        // A far end may answer in numbers of its own; from here on they are the call's.
        if (const QString agreed = sdp::codecPreferences(answer); agreed != preferences_) {
            preferences_ = agreed;
            pipeline_->setCodecPreferences(preferences_);
        }
        remoteTransport_ = sdp::transportKey(answer);
        applyNegotiated(*codec, sip::agreedDirection(requested_, sip::sdpDirection(answer.toUtf8())));
        done(QString());
        next();
    });
}

void PeerConnection::applyNegotiated(const sdp::Codec& codec, MediaDirection negotiated)
{
    negotiated_ = negotiated;
    if (!pipeline_->senderCodec() || *pipeline_->senderCodec() != codec) {
        pipeline_->attachSender(codec);
        lastInputLevel_ = QDateTime::currentMSecsSinceEpoch();
        if (config_.pipeline.input == InputMode::Device)
            inputWatch_.start();
    }
    // While we hold (sendonly), the far end must not hear us either.
    pipeline_->setSending(sip::sends(negotiated) && requested_ == MediaDirection::SendRecv);
    pipeline_->setReceiving(sip::receives(negotiated));
    pipeline_->setMuted(muted_);
}

void PeerConnection::checkInput()
{
    if (closed_ || !pipeline_->senderCodec())
        return;
    // Until the transport is up, webrtcbin holds the sending stream back and no level is
    // measured: that silence is no stopped microphone, and restarting it would only delay the
    // call's audio.
    if (state_ != ConnectionState::Connected) {
        lastInputLevel_ = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    const qint64 silentFor = QDateTime::currentMSecsSinceEpoch() - lastInputLevel_;
    // Long blocks come seconds apart.
    if (silentFor < (pipeline_->longInputBlocks() ? 5000 : 2000) || inputRestarts_ >= 5)
        return;
    ++inputRestarts_;
    // A source that hands over long blocks stalls a short capture buffer at once; the
    // microphone starts again with one that holds its blocks.
    const bool longer = !pipeline_->longInputBlocks();
    pipeline_->setLongInputBlocks(true);
    qWarning("Microphone %s stopped; restarting it%s", qPrintable(pipeline_->inputDevice()),
             longer ? " with a buffer for long blocks" : "");
    lastInputLevel_ = QDateTime::currentMSecsSinceEpoch();
    pipeline_->setInput(InputMode::Device, pipeline_->inputDevice());
}

void PeerConnection::close()
{
    if (closed_)
        return;
    closed_ = true;
    ops_.clear();
    gatherWaiter_ = nullptr;
    gatherCap_.stop();
    serverGrace_.stop();
    inputWatch_.stop();
    toneTimer_.stop();
    tones_.clear();
    if (standby_)
        std::exchange(standby_, std::nullopt)->pipeline->shutdown();
    if (pipeline_)
        pipeline_->shutdown();
}

void PeerConnection::setMuted(bool muted)
{
    muted_ = muted;
    if (pipeline_)
        pipeline_->setMuted(muted);
}

std::optional<sdp::Codec> PeerConnection::codec() const
{
    return pipeline_ ? pipeline_->senderCodec() : std::nullopt;
}

bool PeerConnection::sendDtmf(const QString& tones, int toneMs, int gapMs)
{
    const auto c = codec();
    if (closed_ || !c || c->eventPayloadType < 0)
        return false;
    toneMs_ = std::max(toneMs, 40);
    gapMs_ = std::max(gapMs, 40);
    for (QChar ch : tones)
        if (const int ev = dtmfEvent(ch); ev >= 0)
            tones_.enqueue(ev);
    if (!toneOn_ && !toneTimer_.isActive())
        playNextTone();
    return true;
}

void PeerConnection::playNextTone()
{
    if (closed_)
        return;
    if (toneOn_) {
        pipeline_->stopEvent();
        toneOn_ = false;
        if (!tones_.isEmpty())
            toneTimer_.start(gapMs_);
        else { // the tone's end packets go out before anything else is negotiated
            tonesEnding_ = true;
            QTimer::singleShot(200, this, [this] { tonesEnding_ = false; });
        }
        return;
    }
    if (tones_.isEmpty())
        return;
    if (pipeline_->startEvent(tones_.dequeue())) {
        toneOn_ = true;
        toneTimer_.start(toneMs_);
    } else if (!tones_.isEmpty()) {
        toneTimer_.start(gapMs_);
    }
}

void PeerConnection::getStats(std::function<void(const StatsReports&, const QString&)> done)
{
    if (closed_ || !pipeline_) {
        QMetaObject::invokeMethod(this, [done] { done({}, QStringLiteral("The call has ended")); }, Qt::QueuedConnection);
        return;
    }
    pipeline_->getStats([done](StatsReports reports, const QString& error) { done(reports, error); });
}

QString PeerConnection::inputDevice() const
{
    return pipeline_->inputDevice();
}

QString PeerConnection::outputDevice() const
{
    return pipeline_->outputDevice();
}

void PeerConnection::setInputDevice(const QString& id)
{
    config_.pipeline.inputDevice = id;
    if (config_.pipeline.input == InputMode::Device && !closed_)
        pipeline_->setInput(InputMode::Device, id);
}

void PeerConnection::setOutputDevice(const QString& id)
{
    config_.pipeline.outputDevice = id;
    if (!closed_)
        pipeline_->setOutputDevice(id);
}

void PeerConnection::fail(const QString& error)
{
    if (closed_ || failedReported_)
        return;
    failedReported_ = true;
    Q_EMIT failed(error);
}

void PeerConnection::onRecorded(const QByteArray& pcm)
{
    if (recorder_ && !closed_)
        recorder_->append(pcm);
}

} // namespace kivo::media
