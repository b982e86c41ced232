/*
 * Fills a container with inbox data from one JSON object, first by overriding providers and then
 * by setting notifiers. useFakeInbox turns relative times into absolute ones across the whole
 * object, parses each list and puts it behind a provider that has its value at once. The chat part
 * goes through useFakeChats, and only when the object has a "chats" key. In both functions the
 * view state, such as the segment, filters and selection, is set last, once the data it refers to
 * is in place.
 */
#include "fake_inbox.h"

#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/session/session_providers.h"
#include "features/inbox/chat/chat_drafts.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/voicemail/feedback_view_data.h"
#include "features/inbox/inbox_state.h"
#include "features/inbox/inbox_view_state.h"
#include "features/settings/settings_view.h"
#include "features/inbox/voicemail/voicemail_greetings.h"
#include "unloaded_list.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

namespace kivo::fakes {

namespace {

// Walks objects and arrays recursively and returns a copy with the relative times replaced, so the
// parsers further on see plain numbers. With now = 1000000, "now-5400" becomes 994600.
QJsonValue resolveTimes(const QJsonValue& v, qint64 now)
{
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            it.value() = resolveTimes(it.value(), now);
        return o;
    }
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i)
            a[i] = resolveTimes(a[i], now);
        return a;
    }
    // Anchored at both ends, so a message text that merely contains "now-5" is left as it is.
    static const QRegularExpression relative(QStringLiteral("^now-(\\d+)$"));
    if (const auto m = relative.match(v.toString()); v.isString() && m.hasMatch())
        return double(now - m.captured(1).toLongLong());
    return v;
}

// A provider that resolves during its own build, so a view never passes through a loading state.
// The value is captured by copy and a rebuild gives the same one again.
template <class T>
std::shared_ptr<const state::ProviderBase> settled(const QString& name, T value)
{
    return std::make_shared<state::AsyncProvider<T>>(name, [value](state::Ref&, state::Resolver<T> done) { done(value); });
}

// The conversation list, the colleagues and the start channels of the chat list. The start
// channels belong to a client of a server nobody listens on, so nothing it might ask is answered.
void useFakeChats(state::Container& c, const QJsonObject& chats)
{
    const QString me = chats.value(QStringLiteral("me")).toString(QStringLiteral("sara"));
    QList<QJsonObject> items;
    for (const QJsonValue& v : chats.value(QStringLiteral("conversations")).toArray())
        items.append(v.toObject());
    // The same name goes to meProvider and to conversationsOf below, so both agree on who the user
    // is; "sara" stands in when "me" is absent.
    c.overrideWith(inbox::meProvider, state::overrideValue(inbox::meProvider, me));
    c.overrideWith(inbox::chatConversationsProvider,
                   settled(inbox::chatConversationsProvider.name(), inbox::conversationsOf(items, me)));
    api::DirectoryResult directory;
    for (const QJsonValue& v : chats.value(QStringLiteral("people")).toArray())
        directory.people.append(api::Colleague::fromJson(v.toObject()));
    c.overrideWith(data::directoryProvider, settled(data::directoryProvider.name(), directory));
    QList<api::StartChannel> channels;
    for (const QJsonValue& v : chats.value(QStringLiteral("startChannels")).toArray())
        channels.append({v[QStringLiteral("id")].toString(), v[QStringLiteral("name")].toString()});
    if (!channels.isEmpty()) {
        // One client object serves as the session's API and as the owner the channels are stored
        // under. Keep it shared: two separate clients would leave the stored channels tied to one
        // the session does not use.
        auto client = std::make_shared<api::KivoApi>(QStringLiteral("http://127.0.0.1:9"), QStringLiteral("gallery"));
        c.overrideWith(session::apiProvider, state::overrideValue(session::apiProvider, client));
        c.notifier(inbox::startChannelsProvider).store(client, channels);
    }
    // An absent or null filter leaves the provider at its own initial value.
    if (chats.value(QStringLiteral("filter")).isString())
        c.notifier(inbox::chatLineFilterProvider).set(chats.value(QStringLiteral("filter")).toString());
    const QJsonObject drafts = chats.value(QStringLiteral("drafts")).toObject();
    for (auto it = drafts.begin(); it != drafts.end(); ++it)
        c.notifier(inbox::chatDraftsProvider).write(it.key(), it.value().toString());
    if (chats.contains(QStringLiteral("selected")))
        c.notifier(inbox::selectedChatProvider).set(chats.value(QStringLiteral("selected")).toString());
}

} // namespace

void useFakeInbox(state::Container& c, const QJsonObject& given)
{
    // Resolved once, against a single clock reading, before anything is parsed. Two times given as
    // now-60 and now-120 therefore stay exactly 60 seconds apart.
    const QJsonObject w = resolveTimes(given, QDateTime::currentSecsSinceEpoch()).toObject();
    QList<api::Voicemail> voicemails;
    for (const QJsonValue& v : w.value(QStringLiteral("voicemails")).toArray())
        voicemails.append(api::Voicemail::fromJson(v.toObject()));
    c.overrideWith(data::voicemailProvider, settled(data::voicemailProvider.name(), voicemails));
    c.overrideWith(inbox::feedbackProvider,
                   settled(inbox::feedbackProvider.name(), inbox::FeedbackData::fromJson(w.value(QStringLiteral("feedback")).toObject())));
    QList<inbox::MailboxGreetings> greetings;
    for (const QJsonValue& v : w.value(QStringLiteral("greetings")).toArray())
        greetings.append(inbox::MailboxGreetings::fromJson(v.toObject()));
    c.overrideWith(inbox::voicemailGreetingsProvider, settled(inbox::voicemailGreetingsProvider.name(), greetings));
    // As the app binds it: the settings list their Voicemail page while there are greetings.
    c.overrideWith(settings::greetingsListedProvider, std::make_shared<state::Provider<bool>>(
        settings::greetingsListedProvider.name(), [](state::Ref& ref) { return ref.watch(inbox::hasGreetingsProvider); }));

    if (w.contains(QStringLiteral("chats")))
        useFakeChats(c, w.value(QStringLiteral("chats")).toObject());
    // "unloaded": {"voicemails": "loading" or "failed"}: the voicemail not loaded yet.
    leaveUnloaded(c, data::voicemailProvider, w.value(QStringLiteral("unloaded")).toObject().value(QStringLiteral("voicemails")).toString());

    // An absent or unknown segment name falls through to chat. "newOnly" is written even when
    // absent, as false, whereas the focus is touched only when the key is there.
    auto& state = c.notifier(inbox::inboxStateProvider);
    const QString segment = w.value(QStringLiteral("segment")).toString();
    state.setSegment(segment == QLatin1String("feedback") ? inbox::InboxSegment::feedback
                     : segment == QLatin1String("voicemail") ? inbox::InboxSegment::voicemail
                                                             : inbox::InboxSegment::chat);
    state.setVoicemailNewOnly(w.value(QStringLiteral("newOnly")).toBool());
    if (w.contains(QStringLiteral("focus")))
        state.setVoicemailFocus(w.value(QStringLiteral("focus")).toString());
}

} // namespace kivo::fakes
