/*
 * Runs the media of one call: it turns offers and answers into pipeline operations, completes the
 * SDP that goes out, and looks after tones, recording and a stalled input. Negotiation steps are
 * queued and run one at a time; m_busy stays set until an operation's last callback clears it and
 * calls next(). Inside the pipeline the media is always described as sendrecv, while the real
 * direction is written into the outgoing SDP and enforced by applyNegotiated. A changed transport
 * is tried on a second pipeline, and close() ends everything for good.
 */
#include "peer_connection.h"

#include "media_log.h"

#include "wav_file.h"

#include "core/sip/ua/sdp_direction.h"

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>

namespace kivo::media {
namespace {

using sip::MediaDirection;
using sip::SdpResult;

// Maps a dial character to its telephone-event number: '5' gives 5, '*' gives 10, and 'd' is
// upper-cased and gives 12 + 3 = 15. Anything else, including characters outside Latin-1, gives -1
// and is left out by sendDtmf.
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

// The way back from dtmfEvent. Events outside 0 to 15 give an empty string, which the dtmf hook
// does not report.
QString dtmfDigit(int event)
{
    static const char digits[] = "0123456789*#ABCD";
    return event >= 0 && event < 16 ? QString(QLatin1Char(digits[event])) : QString();
}

} // namespace

// What buildPipeline relies on is set up before it: the recorder decides whether the pipeline gets
// a record callback, the watch timer is started from there, and the step clock must already run
// for the first step.
PeerConnection::PeerConnection(SessionConfig config, QObject* parent)
    : QObject(parent), m_config(std::move(config)), m_self(std::make_shared<PeerConnection*>(this))
{
    // 62 bits: positive as a signed 64-bit number, as RFC 4566 readers expect
    m_sessionId = QRandomGenerator::global()->generate64() >> 2;
    if (!m_config.recordPath.isEmpty())
        m_recorder = std::make_unique<WavWriter>(m_config.recordPath, 48000, 1);
    m_gatherCap.setSingleShot(true);
    // The waiter is taken out before it is called, so of this cap, the end of gathering and
    // finishSoon only the first to come completes the description.
    connect(&m_gatherCap, &QTimer::timeout, this, [this] {
        if (auto w = std::exchange(m_gatherWaiter, nullptr))
            w();
    });
    m_serverGrace.setSingleShot(true);
    // With a candidate in hand the description can go out now; without one, the candidate hook
    // sends it as soon as one arrives.
    connect(&m_serverGrace, &QTimer::timeout, this, [this] {
        m_graceOver = true;
        if (!m_candidates.isEmpty())
            finishSoon();
    });
    // A capture can stop without an error: pulsesrc loses a start-up race with caps
    // renegotiation now and then, and any source pauses for good when the stream below it
    // answers "flushing" (a sending chain stopped under it). No level measurements then means
    // nothing reaches the far end, whatever the input. The input opens with the session, so it
    // is watched from then on.
    m_inputWatch.setInterval(1000);
    connect(&m_inputWatch, &QTimer::timeout, this, &PeerConnection::checkInput);
    m_toneTimer.setSingleShot(true);
    connect(&m_toneTimer, &QTimer::timeout, this, &PeerConnection::playNextTone);
    m_stepClock.start();
    buildPipeline();
    step(QStringLiteral("pipeline"));
}

PeerConnection::~PeerConnection()
{
    close();
}

// Makes and starts a pipeline and resets what belongs to one pipeline alone. The caller must have
// dealt with the former one: makeOffer shuts it down, standBy keeps it aside.
void PeerConnection::buildPipeline()
{
    // Hooks act only for the pipeline that carries the call: one on stand-by, or one being
    // tried out, says nothing.
    const quint64 gen = ++m_pipelineGen;
    m_currentGen = gen;
    PipelineConfig pc = m_config.pipeline;
    pc.codecPreferences = m_preferences;
    pc.ice = iceUris(m_config.options.iceServers);
    pc.relayOnly = m_config.options.relayOnly;
    if (m_recorder) {
        std::weak_ptr<PeerConnection*> weak = m_self;
        pc.record = [weak](const QByteArray& pcm) {
            if (auto self = weak.lock())
                (*self)->onRecorded(pcm);
        };
    }
    PipelineHooks hooks;
    hooks.candidate = [this, gen](const QString& c) {
        if (gen != m_currentGen)
            return;
        m_candidates.append(c);
        if (m_graceOver && m_gatherWaiter)
            finishSoon();
    };
    hooks.gatheringComplete = [this, gen] {
        if (gen != m_currentGen)
            return;
        if (auto w = std::exchange(m_gatherWaiter, nullptr))
            w();
    };
    hooks.connectionState = [this, gen](ConnectionState s) {
        // A repeated state is swallowed, so listeners hear of changes only.
        if (gen != m_currentGen || s == m_state)
            return;
        m_state = s;
        Q_EMIT connectionStateChanged(s);
        if (s == ConnectionState::Failed)
            fail(QStringLiteral("The media connection failed (ICE/DTLS)"));
    };
    hooks.error = [this, gen](const QString& e) {
        if (gen == m_currentGen)
            fail(e);
    };
    hooks.dtmf = [this, gen](int event) {
        if (gen != m_currentGen)
            return;
        const QString d = dtmfDigit(event);
        if (!d.isEmpty())
            Q_EMIT dtmfReceived(d);
    };
    hooks.level = [this, gen](bool outgoing, double rms, qint64 clock) {
        if (gen != m_currentGen)
            return;
        // Any outgoing measurement counts, however quiet: it shows that the capture delivers, not
        // that someone speaks.
        if (outgoing) {
            m_lastInputLevel = QDateTime::currentMSecsSinceEpoch();
            m_inputHeard = true;
        }
        Q_EMIT levelMeasured(outgoing, rms, clock);
    };
    // Not tied to a generation: each kind is reported once in the life of the connection,
    // whichever pipeline misses it first.
    hooks.deviceMissing = [this](const QString& kind) {
        if (m_missing.contains(kind))
            return;
        m_missing << kind;
        Q_EMIT deviceMissing(kind);
    };
    // Reset before the pipeline exists, so that nothing it reports is wiped. standBy has copied
    // the old values by then.
    m_candidates.clear();
    m_failedReported = false;
    m_state = ConnectionState::New;
    m_pipeline = CallPipeline::create(std::move(pc), std::move(hooks));
    watchInputAfresh();
    const QString error = m_pipeline->start();
    // Reported through the event loop, because the first pipeline is built in the constructor,
    // before anyone can connect to failed().
    if (!error.isEmpty())
        QMetaObject::invokeMethod(this, [this, error, gen] {
            if (gen == m_currentGen)
                fail(error);
        }, Qt::QueuedConnection);
}

// Sets the running pipeline aside with its candidates, state and generation, and builds another in
// its place. The old one's hooks go quiet as m_currentGen moves on. settleStandby or close() must
// follow to end the trial.
void PeerConnection::standBy()
{
    m_standby = Standby{m_pipeline, m_candidates, m_state, m_currentGen};
    buildPipeline();
}

// Ends a trial. keepNew shuts the old pipeline down; otherwise the new one goes and the saved
// values return, the generation among them, so that the old hooks count again. Without a trial it
// does nothing, which lets createAnswer call it on every path.
void PeerConnection::settleStandby(bool keepNew)
{
    if (!m_standby)
        return;
    Standby old = *std::exchange(m_standby, std::nullopt);
    if (keepNew) {
        old.pipeline->shutdown();
        return;
    }
    m_pipeline->shutdown();
    m_pipeline = old.pipeline;
    m_candidates = old.candidates;
    m_state = old.state;
    m_currentGen = old.gen;
}

// Adds an operation and sees to it that it runs. While one is running, its closing next() reaches
// the new one. When idle, m_busy is set at once, so that a second call before the event loop turns
// does not schedule another start.
void PeerConnection::enqueue(Op op)
{
    m_ops.enqueue(std::move(op));
    if (!m_busy) {
        m_busy = true;
        // later, never inside the caller's call
        QMetaObject::invokeMethod(this, [this] { m_busy = false; next(); }, Qt::QueuedConnection);
    }
}

// Starts the oldest waiting operation. An operation must clear m_busy and call next() on each way
// out, or those behind it wait forever.
void PeerConnection::next()
{
    if (m_closed || m_busy || m_ops.isEmpty())
        return;
    m_busy = true;
    Op op = m_ops.dequeue();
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

// Runs as a queued operation: create the offer, set it locally, then wait for candidates, each
// step in the callback of the one before. finishLocal or an error branch lets the queue go on.
void PeerConnection::makeOffer(MediaDirection direction, SdpCallback done, bool restart)
{
    if (!restart && (m_toneOn || !m_tones.isEmpty() || m_tonesEnding)) {
        // Digits being played finish first: the far end hears them whole before the media changes.
        QTimer::singleShot(50, this, [this, direction, done, restart] {
            if (!m_closed)
                makeOffer(direction, done, restart);
        });
        // m_busy is still set, so later operations stay behind this one while it tries again every
        // 50 ms.
        return;
    }
    beginSteps();
    if (restart) {
        m_pipeline->shutdown();
        buildPipeline();
        step(QStringLiteral("pipeline"));
    }
    // What cancelOffer goes back to. While an offer is unanswered, m_requested is a wish nobody
    // agreed to, so it is not copied: sendrecv agreed and then two unanswered sendonly offers
    // still leave sendrecv here.
    if (!m_offerPending)
        m_agreedRequest = m_requested;
    m_requested = direction;
    m_pipeline->createOffer([this, direction, done](const QString& sdp, const QString& error) {
        if (!error.isEmpty()) {
            // Cleared before done, so that done may queue another operation: enqueue then marks
            // the queue busy again, and the next() below leaves the start to the event loop.
            m_busy = false;
            done(SdpResult{{}, error});
            next();
            return;
        }
        step(QStringLiteral("offer made"));
        const QString munged = sdp::withDirection(sdp::withTelephoneEvents(sdp, m_pipeline->senderCodec()), MediaDirection::SendRecv);
        m_pipeline->setLocalDescription(true, munged, [this, munged, direction, done](const QString& error) {
            if (!error.isEmpty()) {
                m_busy = false;
                done(SdpResult{{}, error});
                next();
                return;
            }
            step(QStringLiteral("offer set"));
            // Until this is cleared, setRemoteAnswer takes an incoming answer as the first one to
            // this offer.
            m_offerPending = true;
            afterLocalDescription(munged, direction, false, done);
        });
    });
}

// Checks the offer, sets it, creates the answer and sets that, each step in the callback of the
// one before. What was agreed is written only after the last step, so refuse has just the pipeline
// and the codec preferences to put back.
void PeerConnection::createAnswer(const QString& remoteOffer, MediaDirection direction, SdpCallback done)
{
    enqueue([this, remoteOffer, direction, done] {
        beginSteps();
        // Every failure leaves the call's media as it was: an offer we refuse changes nothing.
        auto refuse = [this, done, preferences = m_preferences](const QString& error) {
            // Comes first, so that the preferences restored below go to the pipeline that carries
            // the call again.
            settleStandby(false);
            m_preferences = preferences;
            if (!m_closed)
                m_pipeline->setCodecPreferences(m_preferences);
            m_busy = false;
            done(SdpResult{{}, error});
            next();
        };
        const auto codec = sdp::firstSupportedCodec(remoteOffer);
        if (!codec)
            return refuse(QStringLiteral("No common audio codec (Opus, PCMU or PCMA) in the offer"));
        if (const QString problem = sdp::transportProblem(remoteOffer); !problem.isEmpty())
            return refuse(problem);
        const QString key = sdp::transportKey(remoteOffer);
        // Empty until something was agreed, so the first offer of a call uses the pipeline built
        // with the object.
        if (!m_remoteTransport.isEmpty() && key != m_remoteTransport) {
            // The far end moved the media elsewhere (a transfer, a new device): new ICE and DTLS
            // on a new pipeline, while the running one carries the call until the new one agreed.
            standBy();
        }
        // The answer numbers every codec as the offer does (webrtcbin would drop a codec whose
        // number differs from its preferences), and so do our offers after it.
        m_preferences = sdp::codecPreferences(remoteOffer);
        m_pipeline->setCodecPreferences(m_preferences);
        // Read from the untouched offer, since the text made for webrtcbin below says sendrecv
        // whatever the far end wrote.
        const MediaDirection answerDir = sip::agreedDirection(direction, sip::sdpDirection(remoteOffer.toUtf8()));
        QString forWebrtcbin = sdp::withDirection(remoteOffer, MediaDirection::SendRecv);
        if (m_pipeline->senderCodec())
            forWebrtcbin = sdp::withCodecAdded(forWebrtcbin, *m_pipeline->senderCodec());
        m_pipeline->setRemoteDescription(true, forWebrtcbin, [this, remoteOffer, key, codec, direction, answerDir, refuse,
                                                             done](const QString& error) {
            if (!error.isEmpty())
                return refuse(error);
            step(QStringLiteral("their offer set"));
            m_pipeline->createAnswer([this, remoteOffer, key, codec, direction, answerDir, refuse,
                                     done](const QString& sdp, const QString& error) {
                if (!error.isEmpty())
                    return refuse(error);
                step(QStringLiteral("answer made"));
                const QString munged = sdp::withDirection(sdp::withOnlyCodec(sdp, *codec), MediaDirection::SendRecv);
                m_pipeline->setLocalDescription(false, munged, [this, remoteOffer, munged, key, codec, direction, answerDir,
                                                               refuse, done](const QString& error) {
                    if (!error.isEmpty())
                        return refuse(error);
                    step(QStringLiteral("answer set"));
                    settleStandby(true);
                    m_agreedRemote = sdp::asTheirAnswer(remoteOffer, munged, *codec);
                    m_remoteTransport = key;
                    m_offerPending = false;
                    m_requested = direction;
                    // Done before the wait for candidates, so that the sender is in place by the
                    // time the answer goes out.
                    applyNegotiated(*codec, answerDir);
                    afterLocalDescription(munged, answerDir, true, done);
                });
            });
        });
    });
}

// Decides when the description may leave: at the latest when gathering ends or after gatherCapMs.
// An answer goes with its first candidate; an offer does so only once serverGraceMs has passed,
// which gives servers time to reply. Relay-only uses neither shortcut, as the early host
// candidates would be stripped by finishLocal and leave nothing to send.
void PeerConnection::afterLocalDescription(const QString& munged, MediaDirection direction, bool answering,
                                           SdpCallback done)
{
    auto finish = [this, munged, direction, done] {
        // A timer left running could cut short the wait of the next description.
        m_gatherCap.stop();
        m_serverGrace.stop();
        finishLocal(munged, direction, done);
    };
    // Gathering that is over may announce nothing more, and waiting for it would last until the
    // cap.
    if (m_pipeline->gatheringDone()) {
        QMetaObject::invokeMethod(this, finish, Qt::QueuedConnection);
        return;
    }
    m_gatherWaiter = finish;
    m_gatherCap.start(m_config.gatherCapMs);
    m_graceOver = answering && !m_config.options.relayOnly;
    if (m_graceOver) {
        if (!m_candidates.isEmpty())
            finishSoon();
    } else if (!m_config.options.relayOnly) {
        m_serverGrace.start(m_config.serverGraceMs);
    }
}

// Completes a waiting description on the next turn of the event loop. The waiter is looked up only
// then, so several calls in one burst finish it once, and a close() in between leaves nothing to
// run.
void PeerConnection::finishSoon()
{
    // Later, not now: the rest of a burst of candidates is already on its way here and goes
    // out with the first.
    QMetaObject::invokeMethod(this, [this] {
        if (auto w = std::exchange(m_gatherWaiter, nullptr))
            w();
    }, Qt::QueuedConnection);
}

void PeerConnection::beginSteps()
{
    // A new session's first description counts from the session's start: its pipeline is
    // part of what the far end waits for.
    if (std::exchange(m_firstSteps, false))
        return;
    m_steps.clear();
    m_stepClock.restart();
}

// Times count from the start, not from the step before: "pipeline 12 ms, offer made 30 ms" means
// that the offer took 18 ms. finishLocal hands the list to the caller with the SDP.
void PeerConnection::step(const QString& what)
{
    m_steps << QStringLiteral("%1 %2 ms").arg(what).arg(m_stepClock.elapsed());
}

// Builds the SDP for the far end from the pipeline's local description, or from the munged text
// when there is none. Order matters: candidates go in, relay-only takes the direct ones out, and
// only then is the default candidate set, so that it comes from what is left.
void PeerConnection::finishLocal(const QString& munged, MediaDirection direction, SdpCallback done)
{
    if (m_closed)
        return;
    QString sdp = m_pipeline->localDescription();
    if (sdp.isEmpty())
        sdp = munged;
    sdp = sdp::withCandidates(sdp, m_candidates);
    if (m_config.options.relayOnly)
        sdp = sdp::withoutCandidateTypes(sdp, {QStringLiteral("host"), QStringLiteral("srflx"), QStringLiteral("prflx")});
    sdp = sdp::withDefaultCandidate(sdp::withDirection(sdp, direction));
    // The session id stays and the version rises with each description, which is how a far end
    // tells a changed one. A number is used up even when an error is returned below.
    sdp = sdp::withOrigin(sdp, m_sessionId, m_sdpVersion++);
    m_busy = false;
    step(QStringLiteral("%1 candidates").arg(m_candidates.size()));
    // Looks at the finished text, not at m_candidates, which may hold nothing but entries that
    // relay-only removed.
    if (sdp::candidateTypes(sdp).isEmpty()) {
        done(SdpResult{{}, m_config.options.relayOnly
                               ? QStringLiteral("No relay candidate was gathered: no TURN server answered")
                               : QStringLiteral("No ICE candidate was gathered")});
    } else {
        done(SdpResult{sdp, {}, m_steps.join(QStringLiteral(", "))});
    }
    next();
}

// Handles three cases: the first answer to a pending offer, a repeat of the last answer, which
// needs no work, and a changed answer on the same transport. For the last, a new offer is set in
// our own pipeline only, so that the answer has something to answer; it is never sent.
void PeerConnection::setRemoteAnswer(const QString& remoteAnswer, DoneCallback done)
{
    enqueue([this, remoteAnswer, done] {
        if (m_offerPending) {
            applyAnswer(remoteAnswer, done);
            return;
        }
        // A second answer to an offer already answered: the final answer after early media.
        if (sdp::transportKey(remoteAnswer) != m_remoteTransport) {
            m_busy = false;
            done(QStringLiteral("The answer belongs to another media session"));
            next();
            return;
        }
        // The origin is left out because its version can differ while the media is the same.
        if (sdp::withoutOrigin(remoteAnswer) == sdp::withoutOrigin(m_lastRemoteAnswer)) {
            m_busy = false;
            done(QString());
            next();
            return;
        }
        // Same transport, other codec or direction: offer again and take this answer for it.
        m_pipeline->createOffer([this, remoteAnswer, done](const QString& sdp, const QString& error) {
            if (!error.isEmpty()) {
                m_busy = false;
                done(error);
                next();
                return;
            }
            const QString munged = sdp::withDirection(sdp::withTelephoneEvents(sdp, m_pipeline->senderCodec()), MediaDirection::SendRecv);
            m_pipeline->setLocalDescription(true, munged, [this, remoteAnswer, done](const QString& error) {
                if (!error.isEmpty()) {
                    m_busy = false;
                    done(error);
                    next();
                    return;
                }
                applyAnswer(remoteAnswer, done);
            });
        });
    });
}

// Withdraws an unanswered offer. Before anything was agreed there is no state to go back to, so
// the offer stays pending and an answer can still be taken.
void PeerConnection::cancelOffer()
{
    enqueue([this] {
        if (!m_offerPending || m_agreedRemote.isEmpty()) {
            m_busy = false;
            next();
            return;
        }
        // webrtcbin 1.22 cannot roll a local offer back; the far end's side of what was agreed,
        // taken as the answer to it, brings the same state back.
        QString forWebrtcbin = sdp::withDirection(m_agreedRemote, MediaDirection::SendRecv);
        if (m_pipeline->senderCodec())
            forWebrtcbin = sdp::withCodecAdded(forWebrtcbin, *m_pipeline->senderCodec());
        m_pipeline->setRemoteDescription(false, forWebrtcbin, [this](const QString& error) {
            if (!error.isEmpty())
                qCWarning(mediaLog, "An unanswered offer could not be withdrawn: %s", qPrintable(error));
            else
                m_offerPending = false;
            m_requested = m_agreedRequest;
            m_busy = false;
            next();
        });
    });
}

// Completes a local offer with the far end's answer, for the first answer as well as for a changed
// one. It runs inside the caller's queued operation and releases the queue itself.
void PeerConnection::applyAnswer(const QString& answer, DoneCallback done)
{
    const auto codec = sdp::firstSupportedCodec(answer);
    if (!codec) {
        m_busy = false;
        done(QStringLiteral("No common audio codec (Opus, PCMU or PCMA) in the answer"));
        next();
        return;
    }
    QString forWebrtcbin = sdp::withDirection(answer, MediaDirection::SendRecv);
    if (m_pipeline->senderCodec())
        forWebrtcbin = sdp::withCodecAdded(forWebrtcbin, *m_pipeline->senderCodec());
    m_pipeline->setRemoteDescription(false, forWebrtcbin, [this, answer, codec, done](const QString& error) {
        m_busy = false;
        if (!error.isEmpty()) {
            done(error);
            next();
            return;
        }
        // State changes only once the pipeline has accepted the answer; after an error a pending
        // offer stays pending and another answer can be tried.
        m_offerPending = false;
        m_lastRemoteAnswer = answer;
        m_agreedRemote = answer;
        // A far end may answer in numbers of its own; from here on they are the call's.
        if (const QString agreed = sdp::codecPreferences(answer); agreed != m_preferences) {
            m_preferences = agreed;
            m_pipeline->setCodecPreferences(m_preferences);
        }
        m_remoteTransport = sdp::transportKey(answer);
        // Combines our wish with the answer's direction, which is seen from the far end: sendrecv
        // answered with recvonly means that we only send.
        applyNegotiated(*codec, sip::agreedDirection(m_requested, sip::sdpDirection(answer.toUtf8())));
        done(QString());
        next();
    });
}

// Puts the agreed codec and direction to work. The sender is attached only when there is none or
// its codec differs, so a hold or resume with the same codec switches the flow and leaves the
// sender alone.
void PeerConnection::applyNegotiated(const sdp::Codec& codec, MediaDirection negotiated)
{
    m_negotiated = negotiated;
    if (!m_pipeline->senderCodec() || *m_pipeline->senderCodec() != codec)
        m_pipeline->attachSender(codec);
    // While we hold (sendonly), the far end must not hear us either.
    m_pipeline->setSending(sip::sends(negotiated) && m_requested == MediaDirection::SendRecv);
    m_pipeline->setReceiving(sip::receives(negotiated));
    // A pipeline built since the last setMuted does not know the choice, so it is told again.
    m_pipeline->setMuted(m_muted);
}

// Counts silence from now and brings back the longer opening limit. Without this, time spent on
// the former input would count against the new one.
void PeerConnection::watchInputAfresh()
{
    m_lastInputLevel = QDateTime::currentMSecsSinceEpoch();
    m_inputHeard = false;
    if (!m_closed)
        m_inputWatch.start();
}

// Called once a second; restarts an input that has stopped delivering. The restart count is never
// set back, so after five restarts in the life of the connection the input is left as it is.
void PeerConnection::checkInput()
{
    if (m_closed)
        return;
    const qint64 silentFor = QDateTime::currentMSecsSinceEpoch() - m_lastInputLevel;
    // An input that is opening gets longer than one that delivered and then stopped: a sound
    // server's virtual source hands over its first audio 2 s after it was opened, later on a
    // busy machine.
    if (silentFor < (m_inputHeard ? 2000 : 5000) || m_inputRestarts >= 5)
        return;
    ++m_inputRestarts;
    const InputMode mode = m_config.pipeline.input;
    if (mode == InputMode::Device)
        qCWarning(mediaLog, "Microphone %s stopped; restarting it", qPrintable(m_pipeline->inputDevice()));
    else
        qCWarning(mediaLog, "The test input stopped; restarting it");
    // Before setInput, so that the reopened capture gets the full 5 s.
    watchInputAfresh();
    m_pipeline->setInput(mode, m_pipeline->inputDevice());
}

// Ends the call's media for good; further calls do nothing. m_closed is set first, so that
// whatever the shutdown sets off finds the call closed. Operations still waiting are dropped
// without their callbacks being called.
void PeerConnection::close()
{
    if (m_closed)
        return;
    m_closed = true;
    m_ops.clear();
    m_gatherWaiter = nullptr;
    m_gatherCap.stop();
    m_serverGrace.stop();
    m_inputWatch.stop();
    m_toneTimer.stop();
    m_tones.clear();
    // During a trial two pipelines are running, and both have to stop.
    if (m_standby)
        std::exchange(m_standby, std::nullopt)->pipeline->shutdown();
    if (m_pipeline)
        m_pipeline->shutdown();
}

void PeerConnection::setMuted(bool muted)
{
    m_muted = muted;
    if (m_pipeline)
        m_pipeline->setMuted(muted);
}

// Empty until a sender is attached, that is, until something was negotiated.
std::optional<sdp::Codec> PeerConnection::codec() const
{
    return m_pipeline ? m_pipeline->senderCodec() : std::nullopt;
}

// Queues the digits and returns without waiting for them. False means that nothing was queued,
// because the call is closed or has no codec with telephone events. Characters that are no digit
// are skipped: "1-2" plays 1 and 2.
bool PeerConnection::sendDtmf(const QString& tones, int toneMs, int gapMs)
{
    const auto c = codec();
    if (m_closed || !c || c->eventPayloadType < 0)
        return false;
    m_toneMs = std::max(toneMs, 40);
    // Both lengths are shared, so they also hold for digits still waiting from an earlier call.
    m_gapMs = std::max(gapMs, 40);
    for (QChar ch : tones)
        if (const int ev = dtmfEvent(ch); ev >= 0)
            m_tones.enqueue(ev);
    // With a tone or gap under way its timer will reach the new digits; a call now would cut that
    // tone or gap short.
    if (!m_toneOn && !m_toneTimer.isActive())
        playNextTone();
    return true;
}

// Each call does one half of the cycle: it ends the tone that is on, or starts the next digit.
// "12" with tones of 100 ms and gaps of 70 ms starts 1 at 0, stops it at 100, starts 2 at 170 and
// stops it at 270.
void PeerConnection::playNextTone()
{
    if (m_closed)
        return;
    if (m_toneOn) {
        m_pipeline->stopEvent();
        m_toneOn = false;
        if (!m_tones.isEmpty())
            m_toneTimer.start(m_gapMs);
        else { // the tone's end packets go out before anything else is negotiated
            m_tonesEnding = true;
            QTimer::singleShot(200, this, [this] { m_tonesEnding = false; });
        }
        return;
    }
    if (m_tones.isEmpty())
        return;
    if (m_pipeline->startEvent(m_tones.dequeue())) {
        m_toneOn = true;
        m_toneTimer.start(m_toneMs);
    } else if (!m_tones.isEmpty()) {
        // The refused digit has already left the queue and is not tried again; the next one gets
        // its turn after a gap.
        m_toneTimer.start(m_gapMs);
    }
}

void PeerConnection::getStats(std::function<void(const StatsReports&, const QString&)> done)
{
    if (m_closed || !m_pipeline) {
        QMetaObject::invokeMethod(this, [done] { done({}, QStringLiteral("The call has ended")); }, Qt::QueuedConnection);
        return;
    }
    QPointer<PeerConnection> self(this);
    m_pipeline->getStats([self, done](StatsReports reports, const QString& error) {
        // done is called even when the connection is gone by now; only the running totals need it
        // alive.
        if (self && error.isEmpty())
            self->m_totals.carry(reports);
        done(reports, error);
    });
}

QString PeerConnection::inputDevice() const
{
    return m_pipeline->inputDevice();
}

QString PeerConnection::outputDevice() const
{
    return m_pipeline->outputDevice();
}

// The id is stored in any case, so a pipeline built later opens this device. A test input that is
// playing is not disturbed.
void PeerConnection::setInputDevice(const QString& id)
{
    m_config.pipeline.inputDevice = id;
    if (m_config.pipeline.input == InputMode::Device && !m_closed) {
        watchInputAfresh();
        m_pipeline->setInput(InputMode::Device, id);
    }
}

void PeerConnection::setOutputDevice(const QString& id)
{
    m_config.pipeline.outputDevice = id;
    if (!m_closed)
        m_pipeline->setOutputDevice(id);
}

// Reports at most one failure per pipeline, as buildPipeline clears the flag. It only signals: the
// connection stays open until someone closes it.
void PeerConnection::fail(const QString& error)
{
    if (m_closed || m_failedReported)
        return;
    m_failedReported = true;
    Q_EMIT failed(error);
}

// The recorder belongs to the connection and not to a pipeline, so one file runs on when the
// pipeline is replaced. Audio that arrives after close() is dropped.
void PeerConnection::onRecorded(const QByteArray& pcm)
{
    if (m_recorder && !m_closed)
        m_recorder->append(pcm);
}

} // namespace kivo::media
