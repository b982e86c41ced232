/*
 * Decides how a new conversation begins and asks the server for it, with the view driving each
 * step. begin picks the step from the line filter and the SMS channels, offer prepares the data
 * and announces the step, and chose goes on from the question using the channels that begin
 * stored. startChat and startSms report a refusal through failed, and otherwise meet in opened.
 */
#include "chat_starter.h"

#include "chat_list_rules.h"
#include "chat_providers.h"
#include "features/inbox/inbox_state.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"

#include <QPointer>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

namespace {

QVariantList channelList(const QList<api::StartChannel>& channels)
{
    QVariantList out;
    for (const api::StartChannel& ch : channels)
        out.append(QVariantMap{{u"id"_s, ch.id}, {u"name"_s, ch.name}});
    return out;
}

} // namespace

void ChatStarter::begin()
{
    if (!m_container)
        return;
    // Raised even when no request follows, so a late channel answer to an earlier begin cannot
    // replace the step decided now.
    const quint64 generation = ++m_generation;
    const std::optional<QString> filter = m_container->read(chatLineFilterProvider);
    const auto client = m_container->read(session::apiProvider);
    // Runs at once or when the server answers. The filter is captured by value, so changing the
    // line filter in between does not alter the step.
    auto decide = [this, filter](const QList<api::StartChannel>& channels) {
        m_channels = channelList(channels);
        m_preset.clear();
        switch (startStep(filter, channels)) {
        case StartStep::people:
            return offer(u"people"_s);
        case StartStep::choice:
            return offer(u"choice"_s);
        case StartStep::sms:
            // This step presumes a filter that holds a value; an empty optional must not be
            // dereferenced.
            m_preset = *filter;
            return offer(u"sms"_s);
        }
    };
    // When the filter makes the channels irrelevant, or nobody is signed in, the step is decided
    // on an empty channel list without a request.
    if (!startNeedsChannels(filter) || !client)
        return decide({});
    if (const auto cached = startChannelsOf(*m_container, client))
        return decide(*cached);
    // Not yet listed for this server: asked once; a refusal offers the colleagues only.
    client->chatStartChannels(api::guarded<QList<api::StartChannel>>(this,
        [this, generation, decide](api::ApiResult<QList<api::StartChannel>> r) {
            if (generation == m_generation)
                decide(r ? r.value() : QList<api::StartChannel>());
        }));
}

void ChatStarter::offer(const QString& kind)
{
    // Data that has not settled yet counts as empty. The picker does not wait for it, and the list
    // is worked out again only at the next offer of this step.
    if (kind == "people"_L1) {
        QList<ChatConversation> list;
        const auto loaded = m_container->read(chatConversationsProvider);
        if (loaded.settled())
            list = *loaded.settled();
        QList<api::Colleague> directory;
        const auto people = m_container->read(data::directoryProvider);
        if (people.settled())
            directory = people.settled()->people;
        m_people.clear();
        for (const api::Colleague& p : newChatCandidates(directory, list, m_container->read(meProvider)))
            m_people.append(QVariantMap{{u"username"_s, p.username}, {u"name"_s, p.displayName},
                                        {u"avatarVersion"_s, p.avatarVersion}});
    }
    // Goes out before step, so that bindings to the people, the channels and the preset are
    // current when the view opens the sheet.
    emit prepared();
    emit step(kind);
}

void ChatStarter::chose(bool sms)
{
    if (!m_container)
        return;
    // Choosing SMS while no channels are stored emits nothing, so the view stays where it is.
    if (!sms)
        offer(u"people"_s);
    else if (!m_channels.isEmpty())
        offer(u"sms"_s);
}

QString ChatStarter::smsProblem(const QString& typed) const
{
    const auto number = smsNumber(typed);
    // smsNumber returns a variant: index 0 holds the usable number, index 1 the text of the
    // problem.
    return number.index() == 0 ? QString() : std::get<1>(number);
}

QStringList ChatStarter::toggled(const QStringList& chosen, const QString& username) const
{
    QStringList out = chosen;
    // removeAll returns how many entries it took out, and zero means the name was not ticked. From
    // [a, b], toggling a gives [b], and toggling it again gives [b, a].
    if (!out.removeAll(username))
        out.append(username);
    return out;
}

void ChatStarter::startChat(const QStringList& usernames)
{
    const auto client = m_container ? m_container->read(session::apiProvider) : nullptr;
    if (!client || usernames.isEmpty())
        return;
    client->chatStart(usernames, api::guarded<QString>(this, [this](api::ApiResult<QString> r) {
        if (!r)
            return emit failed(r.error().message());
        opened(r.value());
    }));
}

void ChatStarter::startSms(const QString& channel, const QString& typed)
{
    const auto client = m_container ? m_container->read(session::apiProvider) : nullptr;
    const auto number = smsNumber(typed);
    // A number that does not pass is dropped without failed; the view gets the reason from
    // smsProblem.
    if (!client || number.index() != 0)
        return;
    client->chatStartInChannel(channel, std::get<0>(number), api::guarded<QString>(this, [this](api::ApiResult<QString> r) {
        if (!r)
            return emit failed(r.error().message());
        opened(r.value());
    }));
}

void ChatStarter::opened(const QString& id)
{
    // Both changes come before started, so its handlers find the pending id set and the reload
    // already asked for.
    m_container->notifier(pendingChatProvider).set(id);
    m_container->invalidate(chatConversationsProvider);
    emit started(id);
}

} // namespace kivo::inbox
