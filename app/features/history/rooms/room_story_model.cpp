#include "room_story_model.h"

#include "core/recording/recording_rules.h"
#include "room_page.h"
#include "room_rules.h"

#include "core/data/data_providers.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/state/clock.h"

namespace kivo::history {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

RoomStoryModel::~RoomStoryModel() = default;

void RoomStoryModel::setRoomId(const QString& id)
{
    if (id == m_roomId || !m_container)
        return;
    m_roomId = id;
    auto directory = [this] {
        const auto value = m_container->read(data::directoryProvider);
        return value.settled() ? value.settled()->people : QList<api::Colleague>{};
    };
    m_story = std::make_unique<RoomStoryController>(*m_container, [directory](const api::RoomParticipant& p) {
        return participantName(p, directory());
    });
    connect(m_story.get(), &RoomStoryController::changed, this, &RoomStoryModel::changed);
    m_room = m_container->listen(data::roomProvider(m_roomId), [this](const auto&) { reload(); });
    m_directory = m_container->listen(data::directoryProvider, [this](const auto&) { reload(); });
    reload();
    Q_EMIT roomIdChanged();
}

void RoomStoryModel::reload()
{
    const auto value = m_container->read(data::roomProvider(m_roomId));
    if (value.settled())
        m_story->setRoom(*value.settled());
}

bool RoomStoryModel::shown() const
{
    return m_story && m_story->length() > 0ms && (m_story->currentPart() || talk());
}

QStringList RoomStoryModel::parts() const
{
    QStringList labels;
    if (!m_story || m_story->room().recordings.size() < 2)
        return labels;
    int n = 0;
    for (const api::RoomRecording& r : m_story->room().recordings)
        labels << l10n::tr(u"Part"_s) + u" "_s + l10n::localDigits(QString::number(++n)) + l10n::partsSeparator
                + l10n::formatDuration(r.duration);
    return labels;
}

int RoomStoryModel::partIndex() const { return m_story ? m_story->partIndex() : 0; }
bool RoomStoryModel::hasPart() const { return m_story && m_story->currentPart(); }

bool RoomStoryModel::playing() const
{
    return m_story && m_story->loaded() && m_container->read(recording::recordingPlaybackProvider).playing;
}

bool RoomStoryModel::loading() const
{
    return m_story && m_story->loaded() && m_container->read(recording::recordingPlaybackProvider).loading;
}

double RoomStoryModel::position() const
{
    const auto at = m_story ? m_story->position() : std::nullopt;
    return at ? double(at->count()) : -1;
}

double RoomStoryModel::length() const { return m_story ? double(m_story->length().count()) : 0; }

QString RoomStoryModel::rateText() const
{
    if (!m_story || !m_story->loaded())
        return {};
    return l10n::localDigits(recording::rateLabel(m_container->read(recording::recordingPlaybackProvider).rate)) + u"×"_s;
}

bool RoomStoryModel::talk() const
{
    return m_story && std::any_of(m_story->voices().begin(), m_story->voices().end(),
                                  [](const Voice& v) { return v.talked() > 0ms; });
}

int RoomStoryModel::layeredCount() const { return m_story ? int(m_story->layered().size()) : 0; }
bool RoomStoryModel::skipSilence() const { return m_story && m_story->skipSilence(); }
bool RoomStoryModel::reduceNoise() const { return m_story && m_story->reduceNoise(); }
bool RoomStoryModel::everyoneHeard() const { return !m_story || !m_story->heard(); }

QVariantList RoomStoryModel::voices() const
{
    QVariantList list;
    if (!m_story)
        return list;
    const auto at = m_story->position();
    const QStringList layered = m_story->layered();
    const recording::Playback engine = m_container->read(recording::recordingPlaybackProvider);
    for (const Voice& v : m_story->voices()) {
        QVariantList turns;
        for (const Span& s : v.spans)
            turns << QVariantMap{{u"start"_s, double(s.start.count())}, {u"end"_s, double(s.end.count())}};
        const auto marks = presence(v.participant, m_story->start(), m_story->length());
        double gain = 1.0;
        if (m_story->loaded()) {
            for (const auto& [id, g] : engine.gains)
                if (id == v.participant.id)
                    gain = g;
        }
        list << QVariantMap{
            {u"id"_s, v.participant.id},
            {u"name"_s, v.name},
            {u"number"_s, v.participant.number},
            {u"you"_s, v.participant.you},
            {u"turns"_s, turns},
            {u"joined"_s, marks ? double(marks->first.count()) : -1.0},
            {u"left"_s, marks ? double(marks->second.count()) : -1.0},
            {u"speaking"_s, at && v.speakingAt(*at)},
            {u"heard"_s, isHeard(m_story->heard(), v.participant.id)},
            {u"gain"_s, gain},
            {u"ownControls"_s, layered.size() >= 2 && layered.contains(v.participant.id)},
        };
    }
    return list;
}

QVariantList RoomStoryModel::shares() const
{
    QVariantList list;
    if (!m_story)
        return list;
    const TalkShares t = talkShares(m_story->voices(), m_story->length());
    for (const TalkShare& s : t.shares) {
        const Voice& v = m_story->voices()[s.voice];
        const QString turns = l10n::localDigits(QString::number(s.turns)) + u" "_s + l10n::tr(s.turns == 1 ? u"turn"_s : u"turns"_s)
            + l10n::partsSeparator + l10n::tr(u"longest"_s) + u" "_s + l10n::formatDuration(s.longest);
        list << QVariantMap{{u"id"_s, v.participant.id}, {u"name"_s, v.name}, {u"talked"_s, l10n::formatDuration(s.talked)},
                            {u"turns"_s, turns}, {u"percent"_s, l10n::localDigits(QString::number(s.percent)) + u"%"_s},
                            {u"weight"_s, double(s.talked.count())}};
    }
    return list;
}

QString RoomStoryModel::silenceText() const
{
    const auto silence = m_story ? talkShares(m_story->voices(), m_story->length()).silence : std::nullopt;
    return silence ? l10n::formatDuration(*silence) : QString();
}

void RoomStoryModel::playPause()
{
    if (m_story)
        m_story->playPause();
}

void RoomStoryModel::skip(double deltaMs)
{
    if (!m_story)
        return;
    const auto to = clampTo(m_story->position().value_or(0ms) + milliseconds(qint64(deltaMs)), m_story->length());
    m_story->seek(to, playing());
}

void RoomStoryModel::seekTo(double ms)
{
    if (m_story)
        m_story->seek(clampTo(milliseconds(qint64(ms)), m_story->length()));
}

void RoomStoryModel::toggle(const QString& id)
{
    if (m_story)
        m_story->toggle(id);
}

void RoomStoryModel::only(const QString& id)
{
    if (m_story)
        m_story->only(id);
}

void RoomStoryModel::hearEveryone()
{
    if (m_story)
        m_story->hear(std::nullopt);
}

void RoomStoryModel::setSkipSilence(bool on)
{
    if (m_story)
        m_story->setSkipSilence(on);
}

void RoomStoryModel::setReduceNoise(bool on)
{
    if (m_story)
        m_story->setReduceNoise(on);
}

void RoomStoryModel::choosePart(int index)
{
    if (m_story)
        m_story->choosePart(index);
}

void RoomStoryModel::dragTo(double ms)
{
    if (m_story)
        m_story->drag(milliseconds(qint64(ms)));
}

void RoomStoryModel::endDrag()
{
    if (m_story)
        m_story->endDrag();
}

void RoomStoryModel::nextTurn(const QString& id)
{
    if (!m_story)
        return;
    for (const Voice& v : m_story->voices()) {
        if (v.participant.id == id) {
            if (const auto to = v.nextTurn(m_story->position().value_or(0ms)))
                m_story->seek(*to);
            return;
        }
    }
}

void RoomStoryModel::cycleRate()
{
    if (m_story && m_story->loaded()) {
        auto& engine = m_container->notifier(recording::recordingPlaybackProvider);
        engine.setRate(recording::nextRate(m_container->read(recording::recordingPlaybackProvider).rate));
    }
}

bool RoomStoryModel::loaded() const { return m_story && m_story->loaded(); }

QString RoomStoryModel::recordingId() const
{
    const auto part = m_story ? m_story->currentPart() : std::nullopt;
    return part ? part->id : QString();
}

QString RoomStoryModel::conversationTitle() const
{
    QStringList names;
    if (m_story) {
        for (const Voice& v : m_story->voices())
            if (!v.participant.you)
                names << v.name;
    }
    return l10n::localDigits(roomTitle(names));
}

QString RoomStoryModel::partWhen() const
{
    const auto part = m_story ? m_story->currentPart() : std::nullopt;
    if (!part || !part->startedAt)
        return {};
    return l10n::localDigits(l10n::tr(l10n::formatWhen(*part->startedAt, m_container->read(state::clockProvider)->now())));
}

void RoomStoryModel::playFrom(double ms, bool autoplay)
{
    if (m_story)
        m_story->play(ms < 0 ? std::nullopt : std::optional(milliseconds(qint64(ms))), autoplay);
}

bool RoomStoryModel::key(int qtKey, const QString& text)
{
    return m_story && m_story->key(qtKey, text);
}

} // namespace kivo::history
