/*
 * Loads the feedback recordings and boxes and derives the badge count and the segment's existence
 * from them. The client's JSON goes through FeedbackData::fromJson() into feedbackProvider, and
 * the two small providers at the end watch that result, so they make no request. A format error
 * raised while parsing is caught in the provider and fails the whole load, so partly read data
 * does not reach the views.
 */
#include "feedback_view_data.h"

#include "core/api/json_read.h"
#include "core/data/kivo_topics.h"
#include "core/data/load_retry.h"
#include "core/data/provider_support.h"
#include "core/session/session_providers.h"

#include <QHash>

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;
namespace json = api::json;

QList<Listener> parseListeners(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        json::fail("listenedBy"_L1, "is not a list");
    QList<Listener> out;
    for (const QJsonValue& v : value.toArray()) {
        if (!v.isObject())
            json::fail("listenedBy"_L1, "holds an item that is not an object");
        const QJsonObject o = v.toObject();
        // Filled by position: time, name, user name must stay in the order of the listener type's
        // fields.
        out.append({json::localTime(json::truncated(o, "at"_L1, 0)), json::text(o, "name"_L1, {}),
                    json::text(o, "username"_L1, {})});
    }
    return out;
}

QList<Listener> distinctListeners(const QList<Listener>& listeners)
{
    QList<Listener> out;
    QHash<QString, qsizetype> seen; // who -> their place in `out`
    for (const Listener& l : listeners) {
        // The prefix keeps the two sorts of key apart: a listener with only the name "anna" gets
        // "name:anna", the user "Anna" gets "user:anna". Only user names ignore case.
        const QString who = l.username.isEmpty() ? u"name:"_s + l.name : u"user:"_s + l.username.toLower();
        const auto it = seen.constFind(who);
        if (it == seen.constEnd()) {
            // The size before the append is the index the new entry is about to take.
            seen.insert(who, out.size());
            out.append(l);
        } else if (l.at > out[*it].at) {
            // Only the time moves on; place and spelling stay those of the first entry. Anna 9:00,
            // Ben 9:10, Anna 9:30 becomes Anna 9:30, Ben 9:10.
            out[*it].at = l.at;
        }
    }
    return out;
}

FeedbackItem FeedbackItem::fromJson(const QJsonObject& o)
{
    FeedbackItem f;
    // Read without a fallback, unlike the texts below, which become empty when missing.
    f.id = json::text(o, "id"_L1);
    f.shareId = json::text(o, "shareId"_L1, {});
    f.boxId = json::text(o, "boxId"_L1, {});
    f.boxName = json::text(o, "boxName"_L1, {});
    f.flowName = json::text(o, "flowName"_L1, {});
    f.createdAt = json::localTime(json::truncated(o, "createdAt"_L1, 0));
    f.duration = json::duration(o, "duration"_L1);
    // Only the exact text "new" counts; a missing status reads as not new.
    f.isNew = json::text(o, "status"_L1, {}) == "new"_L1;
    f.listenedBy = parseListeners(json::present(o, "listenedBy"_L1));
    return f;
}

FeedbackData FeedbackData::fromJson(const QJsonObject& o)
{
    FeedbackData d;
    for (const QJsonObject& item : json::objects(o, "recordings"_L1, false))
        d.recordings.append(FeedbackItem::fromJson(item));
    for (const QJsonObject& box : json::objects(o, "boxes"_L1, false))
        d.boxes.append({json::text(box, "id"_L1, {}), json::text(box, "name"_L1, {})});
    return d;
}

const state::AsyncProvider<FeedbackData> feedbackProvider(
    "feedback",
    [](state::Ref& ref, state::Resolver<FeedbackData> done) {
        const auto client = ref.watch(session::apiProvider);
        // Signed out is a finished, empty result and not an error, so the badge shows 0 and the
        // segment is not offered.
        if (!client)
            return done(FeedbackData{});
        data::reloadOn(ref, {u"voicemail"_s, u"connected"_s});
        data::retryFirstLoad(ref, feedbackProvider);
        // The callback takes its own copy of the resolver and does not use ref, as the answer may
        // come after this function has returned.
        client->feedbackJson([done](api::ApiResult<QJsonObject> r) mutable {
            if (!r)
                return done.fail(data::errorOf(r.error()));
            try {
                done(FeedbackData::fromJson(r.value()));
            } catch (const api::FormatError&) {
                // Handed on as the load's failure, so that it does not escape into the client that
                // runs the callback.
                done.fail(std::current_exception());
            }
        });
    },
    state::Dispose::Auto);

const state::Provider<int> unreadFeedbackProvider("unreadFeedback", [](state::Ref& ref) {
    const state::AsyncValue<FeedbackData> v = ref.watch(feedbackProvider);
    int n = 0;
    if (const FeedbackData* d = v.settled())
        for (const FeedbackItem& f : d->recordings)
            n += f.isNew ? 1 : 0;
    return n;
});

const state::Provider<bool> hasFeedbackBoxProvider("hasFeedbackBox", [](state::Ref& ref) {
    const state::AsyncValue<FeedbackData> v = ref.watch(feedbackProvider);
    // The order matters: settled() is dereferenced on the right, which && reaches only when there
    // is data.
    return v.hasData() && !v.settled()->boxes.isEmpty();
});

} // namespace kivo::inbox
