/*
 * Answers the chat screen from one list of messages kept in id order, which sends and arrivals
 * extend. Each answer is worked out during the request but delivered by a zero timer, so the
 * caller gets it after its own call has returned, and messages added in between are not in it. The
 * timers belong to the fake, so answers still waiting are dropped when it is destroyed. The
 * conversation id in a request is ignored, as there is only one. useFakeChat installs the fake,
 * and fakeChatOf finds it again.
 */
#include "fake_chat.h"

#include "core/data/kivo_topics.h"
#include "features/inbox/chat/chat_providers.h"
#include "core/state/clock.h"

#include <QDateTime>
#include <QTimer>
#include <algorithm>

namespace kivo::fakes {

namespace {
// A message without an id reads as 0 and sorts to the front.
qint64 idOf(const QJsonObject& o) { return o.value(QLatin1String("id")).toInteger(); }
} // namespace

FakeChat::FakeChat(state::Container& container, const QJsonObject& f)
    : m_container(container)
    , m_me(f.value(QLatin1String("me")).toString(QStringLiteral("sara")))
    , m_conversation(f.value(QLatin1String("conversation")).toObject())
    , m_pageSize(f.value(QLatin1String("pageSize")).toInt(20))
    , m_noSearch(f.value(QLatin1String("noSearch")).toBool())
{
    // The clock is read here, so a test that overrides it must do so before building the fake.
    const qint64 now = container.read(state::clockProvider)->now().toSecsSinceEpoch();
    const QJsonObject generate = f.value(QLatin1String("generate")).toObject();
    const int count = generate.value(QLatin1String("count")).toInt();
    const qint64 from = generate.value(QLatin1String("from")).toInteger(1);
    // With no participants, the lookup gives an undefined value and the name falls back to the
    // default.
    const QString other = m_conversation.value(QLatin1String("participants")).toArray().first().toObject()
                              .value(QLatin1String("username")).toString(QStringLiteral("reza"));
    // Every fourth message, from i = 3, is the user's own. With count 200 and from 1, the ids are
    // 1 to 200, the first 15600 s old and the last 3660 s.
    for (int i = 0; i < count; ++i) {
        const bool mine = i % 4 == 3;
        m_messages.append(QJsonObject{{"id", from + i}, {"sender", mine ? m_me : other},
            {"body", QStringLiteral("Message %1 of the day, long enough to wrap onto a second line in a narrow window.")
                         .arg(i + 1)},
            {"createdAt", now - 3600 - (count - i) * 60}});
    }
    for (const QJsonValue& v : f.value(QLatin1String("messages")).toArray()) {
        QJsonObject m = v.toObject();
        // The relative time is taken out and replaced by createdAt in seconds, which also wins
        // over a createdAt already given.
        if (m.contains(QLatin1String("ago")))
            m.insert(QStringLiteral("createdAt"), now - m.take(QLatin1String("ago")).toInteger() * 60);
        m_messages.append(m);
    }
    // Paging and the next free id both depend on this order.
    std::sort(m_messages.begin(), m_messages.end(), [](auto& a, auto& b) { return idOf(a) < idOf(b); });
    if (m_conversation.isEmpty())
        m_conversation = QJsonObject{{"id", "conv-1"}, {"kind", "direct"}, {"participants", QJsonArray{}}};
}

// before wins over around, which wins over at; with none set the newest page is given. For ids 1
// to 200 and 20 a page, before 181 ends at index 180 and gives 161 to 180.
void FakeChat::page(const QString&, const api::ChatPageQuery& q, api::ApiCallback<api::ChatPage> done)
{
    ++m_pageRequests;
    Q_EMIT asked();
    api::ChatPage page;
    const auto n = m_messages.size();
    qsizetype start = std::max<qsizetype>(0, n - m_pageSize), end = n;
    if (q.before > 0) {
        end = std::find_if(m_messages.begin(), m_messages.end(), [&](auto& m) { return idOf(m) >= q.before; }) - m_messages.begin();
        start = std::max<qsizetype>(0, end - m_pageSize);
    } else if (q.around > 0 || q.at > 0) {
        const auto hit = std::find_if(m_messages.begin(), m_messages.end(), [&](auto& m) {
            return q.around > 0 ? idOf(m) >= q.around : m.value(QLatin1String("createdAt")).toInteger() >= q.at;
        });
        // A target past the last message falls back to the last one. Around 100 gives index 99, so
        // start 89, end 109 and ids 90 to 109. An empty list gives -1 here, which the next lines
        // turn into an empty page.
        const qsizetype at = std::min<qsizetype>(hit - m_messages.begin(), n - 1);
        start = std::max<qsizetype>(0, at - m_pageSize / 2);
        end = std::min(n, start + m_pageSize);
        page.newer = end < n;
    }
    page.messages = m_messages.mid(start, end - start);
    page.older = start > 0;
    QTimer::singleShot(0, this, [page, done] { done(page); });
}

void FakeChat::send(const QString&, const QString& text, api::ApiCallback<qint64> done)
{
    // The refusal lasts until the text is cleared, and a refused message is not stored. The text
    // is copied, so clearing it does not alter an answer on its way.
    if (!m_refuse.isEmpty()) {
        QTimer::singleShot(0, this, [done, why = m_refuse] { done(api::ApiError::api(api::KivoApiException(why, 403))); });
        return;
    }
    // The last message has the highest id, so adding one cannot collide. The message is stored
    // before the answer goes out.
    const qint64 id = m_messages.isEmpty() ? 1 : idOf(m_messages.last()) + 1;
    m_messages.append(QJsonObject{{"id", id}, {"sender", m_me}, {"body", text},
        {"createdAt", m_container.read(state::clockProvider)->now().toSecsSinceEpoch()}});
    QTimer::singleShot(0, this, [done, id] { done(id); });
}

void FakeChat::read(const QString&, api::ApiCallback<api::Done> done)
{
    QTimer::singleShot(0, this, [done] { done(api::Done{}); });
}

void FakeChat::search(const QString&, const QString& text, api::ApiCallback<QList<QJsonObject>> done)
{
    ++m_searchRequests;
    Q_EMIT asked();
    if (m_noSearch) {
        QTimer::singleShot(0, this, [done] { done(api::ApiError::api(api::KivoApiException(QStringLiteral("Not found"), 404))); });
        return;
    }
    // Matches any part of the body without regard to case; an empty text finds every message.
    QList<QJsonObject> found;
    for (const QJsonObject& m : std::as_const(m_messages)) {
        if (m.value(QLatin1String("body")).toString().contains(text, Qt::CaseInsensitive))
            found.append(m);
    }
    QTimer::singleShot(0, this, [done, found] { done(found); });
}

void FakeChat::days(const QString&, const QDateTime& from, const QDateTime& to, std::chrono::minutes offset,
                    api::ApiCallback<QSet<qint64>> done)
{
    QSet<qint64> days;
    for (const QJsonObject& m : std::as_const(m_messages)) {
        const qint64 at = m.value(QLatin1String("createdAt")).toInteger();
        // Both ends count. The offset shifts the time before the division, so the number is a
        // local day since 1970: 82800 s (23:00) with 210 minutes becomes 95400 and lands on day 1.
        if (at >= from.toSecsSinceEpoch() && at <= to.toSecsSinceEpoch())
            days.insert((at + offset.count() * 60) / 86400);
    }
    QTimer::singleShot(0, this, [done, days] { done(days); });
}

void FakeChat::arrive(const QVariantList& messages)
{
    for (const QVariant& m : messages)
        m_messages.append(QJsonObject::fromVariantMap(m.toMap()));
    // Arrivals may carry older ids, so the order is restored before the event makes listeners ask
    // again.
    std::sort(m_messages.begin(), m_messages.end(), [](auto& a, auto& b) { return idOf(a) < idOf(b); });
    m_container.notifier(data::kivoTopicsProvider).onEvent(QStringLiteral("inbox"));
}

void FakeChat::arriveFrom(const QString& sender, const QString& body, int minutesAgo)
{
    // The id is the next one even when minutesAgo puts the time before older messages.
    const qint64 id = m_messages.isEmpty() ? 1 : idOf(m_messages.last()) + 1;
    const qint64 at = m_container.read(state::clockProvider)->now().toSecsSinceEpoch() - minutesAgo * 60;
    arrive({QVariantMap{{"id", id}, {"sender", sender}, {"body", body}, {"createdAt", at}}});
}

void useFakeChat(state::Container& container, const QJsonObject& fixture)
{
    auto fake = std::make_shared<FakeChat>(container, fixture);
    container.overrideWith(inbox::chatSourceProvider,
        state::overrideValue(inbox::chatSourceProvider, std::shared_ptr<inbox::ChatSource>(fake)));
    using List = QList<inbox::ChatConversation>;
    List list;
    try {
        list = inbox::conversationsOf({fake->conversation()}, fake->me());
    } catch (const std::exception&) {
        // A fixture's conversation the app cannot read: the screen shows no header.
    }
    // The list is captured once, so messages that arrive later do not change the conversation's
    // entry.
    container.overrideWith(inbox::chatConversationsProvider, std::make_shared<state::AsyncProvider<List>>(
        inbox::chatConversationsProvider.name(), [list](state::Ref&, state::Resolver<List> done) { done(list); }));
    container.overrideWith(inbox::meProvider, state::overrideValue(inbox::meProvider, fake->me()));
}

FakeChat* fakeChatOf(state::Container& container)
{
    // The container's override keeps ownership; the pointer is only borrowed.
    return dynamic_cast<FakeChat*>(container.read(inbox::chatSourceProvider).get());
}

} // namespace kivo::fakes
