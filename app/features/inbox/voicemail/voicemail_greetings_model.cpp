/*
 * Turns the greetings, the user's lines and the clip player's state into rows for the view, and
 * carries the row actions back by index. Any change in those three providers rebuilds all the rows
 * through refresh(). Each row has a twin in m_items holding the mailbox and kind, which play(),
 * record() and remove() look up through row(). The call watch is owned here, so reloading after a
 * call lasts as long as the model.
 */
#include "voicemail_greetings_model.h"

#include "core/api/kivo_api.h"
#include "core/audio/clip_player.h"
#include "core/l10n/translation.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

VoicemailGreetingsModel::VoicemailGreetingsModel(QObject* parent)
    : VoicemailGreetingsModel(state::Container::app(), parent)
{
}

VoicemailGreetingsModel::VoicemailGreetingsModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto again = [this](const auto&) { refresh(); };
    listen(voicemailGreetingsProvider, again);
    listen(session::linesProvider, again);
    listen(audio::clipPlayerProvider, again);
    m_calls = std::make_unique<GreetingsCallWatch>(*m_container);
    refresh();
}

VoicemailGreetingsModel::~VoicemailGreetingsModel() { *m_alive = false; }

void VoicemailGreetingsModel::refresh()
{
    // m_items and m_rows are cleared and filled together, since the view's row index is used
    // directly on m_items. With two mailboxes, index 3 is the second one's busy greeting. Until a
    // first list has settled both stay empty, and changed() is still emitted.
    m_items.clear();
    m_rows.clear();
    const auto value = m_container->read(voicemailGreetingsProvider);
    const audio::ClipState clip = m_container->read(audio::clipPlayerProvider);
    const QList<session::LineState> lines = m_container->read(session::linesProvider);
    if (const auto* mailboxes = value.settled()) {
        for (const MailboxGreetings& m : *mailboxes) {
            // Recording dials from the mailbox's own line, so without one the row offers neither
            // recording nor removal, though it can still be played.
            const bool ownLine = greetingLine(lines, m).has_value();
            for (const QString& kind : greetingKinds()) {
                // The same id that play() hands to the player, which is how a row recognises its
                // own clip as the current one.
                const QString clipId = greetingClipId(m, kind);
                const bool current = clip.clipId == clipId;
                QStringList subtitle{m.recorded(kind) ? u"Recorded"_s : u"Default"_s, l10n::tr(u"Ext. "_s + m.mailbox)};
                if (!m.name.isEmpty())
                    subtitle << m.name;
                m_rows.append(QVariantMap{
                    {u"title"_s, kind == "busy"_L1 ? u"Busy greeting"_s : u"Unavailable greeting"_s},
                    {u"subtitle"_s, subtitle.join(u" · "_s)},
                    {u"playable"_s, m.playable(kind)},
                    {u"current"_s, current},
                    {u"loading"_s, current && clip.loading},
                    {u"canRecord"_s, ownLine},
                    {u"canRemove"_s, ownLine && m.recorded(kind)},
                });
                m_items.push_back({m, kind});
            }
        }
    }
    emit changed();
}

const VoicemailGreetingsModel::Row* VoicemailGreetingsModel::row(int index) const
{
    // The index comes from the view and may be out of range; callers get null and do nothing, or
    // answer "noLine".
    return index >= 0 && index < int(m_items.size()) ? &m_items[size_t(index)] : nullptr;
}

void VoicemailGreetingsModel::play(int index)
{
    if (const Row* r = row(index))
        m_container->notifier(audio::clipPlayerProvider)
            .toggle(greetingClipId(r->mailbox, r->kind),
                    api::KivoApi::voicemailGreetingAudioPath(r->mailbox.context, r->mailbox.mailbox, r->kind));
}

QString VoicemailGreetingsModel::record(int index)
{
    const Row* r = row(index);
    if (!r)
        return u"noLine"_s;
    switch (recordGreeting(*m_container, r->mailbox, r->kind)) {
    case RecordOutcome::calling:
        return u"calling"_s;
    case RecordOutcome::callUp:
        return u"callUp"_s;
    case RecordOutcome::noLine:
        break;
    }
    return u"noLine"_s;
}

void VoicemailGreetingsModel::remove(int index)
{
    const Row* r = row(index);
    if (!r)
        return;
    // The reply may outlive this model. The weak pointer expires with m_alive, and the destructor
    // sets the flag to false first, so the captured `this` is used only after the alive hook has
    // said yes.
    std::weak_ptr<bool> alive = m_alive;
    removeGreeting(*m_container, r->mailbox, r->kind,
                   {[alive] { return !alive.expired() && *alive.lock(); }, [this, alive](const QString& message) {
                        if (!alive.expired())
                            emit failed(message);
                    }});
}

} // namespace kivo::inbox
