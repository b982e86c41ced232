/*
 * Loads the mailboxes with the state of their greetings and answers questions about one greeting
 * by its kind. Each JSON object passes through MailboxGreetings::fromJson() into the list held by
 * voicemailGreetingsProvider, which hasGreetingsProvider watches. The kinds are plain strings, so
 * "unavailable" and "busy" must be spelled alike in the parser, the lookups and the code table.
 */
#include "voicemail_greetings.h"

#include "core/api/json_read.h"
#include "core/data/kivo_topics.h"
#include "core/data/provider_support.h"
#include "core/session/session_providers.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;
namespace json = api::json;

namespace {

// Both start false, so a missing greetings object or a missing kind reads as neither recorded nor
// playable.
struct Flags {
    bool recorded = false;
    bool playable = false;
};

// A flag is set only by the JSON true; a kind that is not an object fails the read.
bool isTrue(const QJsonObject& o, QLatin1StringView key)
{
    // The comparison includes the JSON type: the number 1 and the text "true" both give false.
    return json::present(o, key) == QJsonValue(true);
}

Flags flagsOf(const std::optional<QJsonObject>& greetings, QLatin1StringView kind)
{
    if (!greetings)
        return {};
    const std::optional<QJsonObject> k = json::maybeObject(*greetings, kind);
    if (!k)
        return {};
    return {isTrue(*k, "recorded"_L1), isTrue(*k, "playable"_L1)};
}

} // namespace

MailboxGreetings MailboxGreetings::fromJson(const QJsonObject& o)
{
    MailboxGreetings m;
    m.mailbox = json::text(o, "mailbox"_L1, {});
    // A mailbox sent without a context gets "default", which then also appears in its clip ids.
    m.context = json::text(o, "context"_L1, u"default"_s);
    m.name = json::text(o, "name"_L1, {});
    m.extension = json::text(o, "extension"_L1, {});
    const std::optional<QJsonObject> greetings = json::maybeObject(o, "greetings"_L1);
    const Flags unavailable = flagsOf(greetings, "unavailable"_L1);
    const Flags busy = flagsOf(greetings, "busy"_L1);
    m.unavailableRecorded = unavailable.recorded;
    m.unavailablePlayable = unavailable.playable;
    m.busyRecorded = busy.recorded;
    m.busyPlayable = busy.playable;
    return m;
}

bool MailboxGreetings::recorded(const QString& kind) const
{
    // Anything but "busy" is answered as "unavailable", here and in playable(); greetingCode()
    // gives an empty string for an unknown kind instead.
    return kind == "busy"_L1 ? busyRecorded : unavailableRecorded;
}

bool MailboxGreetings::playable(const QString& kind) const
{
    return kind == "busy"_L1 ? busyPlayable : unavailablePlayable;
}

const QStringList& greetingKinds()
{
    // Built on the first call and kept, which is what makes returning a reference valid.
    static const QStringList kinds{u"unavailable"_s, u"busy"_s};
    return kinds;
}

QString greetingCode(const QString& kind)
{
    struct Code {
        QLatin1StringView kind;
        QLatin1StringView code;
    };
    // Each entry of greetingKinds() needs a row here, or its code comes back empty.
    static constexpr Code codes[] = {{"unavailable"_L1, "*971"_L1}, {"busy"_L1, "*972"_L1}};
    for (const Code& c : codes)
        if (kind == c.kind)
            return c.code;
    return {};
}

QString greetingClipPrefix() { return u"greeting-"_s; }

QString greetingClipId(const MailboxGreetings& m, const QString& kind)
{
    // Context, mailbox and kind together tell the clips apart: the busy greeting of mailbox 100 in
    // "default" is "greeting-default-100-busy".
    return greetingClipPrefix() + m.context + u'-' + m.mailbox + u'-' + kind;
}

const state::AsyncProvider<QList<MailboxGreetings>> voicemailGreetingsProvider(
    "voicemailGreetings", [](state::Ref& ref, state::Resolver<QList<MailboxGreetings>> done) {
        const auto client = ref.watch(session::apiProvider);
        // No client means an empty list and not a failure, so hasGreetingsProvider gives false.
        // Watching the client makes the load run again when it changes.
        if (!client)
            return done({});
        data::reloadOn(ref, {u"voicemail"_s, u"connected"_s});
        client->voicemailGreetingMailboxes([done](api::ApiResult<QList<QJsonObject>> r) mutable {
            if (!r)
                return done.fail(data::errorOf(r.error()));
            try {
                QList<MailboxGreetings> list;
                // A mailbox that cannot be read ends the loop by exception; the entries gathered
                // so far are dropped and the load fails.
                for (const QJsonObject& o : r.value())
                    list.append(MailboxGreetings::fromJson(o));
                done(std::move(list));
            } catch (const api::FormatError&) {
                done.fail(std::current_exception());
            }
        });
    });

const state::Provider<bool> hasGreetingsProvider("hasGreetings", [](state::Ref& ref) {
    const auto v = ref.watch(voicemailGreetingsProvider);
    // The pointer is tested before it is used, and a loaded but empty list gives false as well.
    return v.settled() && !v.settled()->isEmpty();
});

} // namespace kivo::inbox
