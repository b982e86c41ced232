/*
 * Runs the search inside one conversation and exposes its results as list rows. Typed text waits
 * out a pause, then goes to the source; the answer passes through `setResults`, which rebuilds the
 * rows and announces the change. A generation counter ties each answer to its request, so a late
 * one cannot overwrite a newer one. The screen supplies the source, the conversation, the user and
 * the fallback search.
 */
#include "chat_search_model.h"

#include "features/inbox/inbox_log.h"
#include "core/data/data_providers.h"

namespace kivo::inbox {

ChatSearchModel::ChatSearchModel(state::Container* container, Screen screen, QObject* parent)
    : QAbstractListModel(parent)
    , m_container(container)
    , m_screen(std::move(screen))
{
}

// Derived from the text and `m_results`: no value means no answer yet, while an empty list means
// an answer without matches.
ChatSearchModel::Phase ChatSearchModel::phase() const
{
    if (query().isEmpty())
        return Phase::Prompt;
    if (!m_results)
        return Phase::Waiting;
    return m_results->isEmpty() ? Phase::Nothing : Phase::Found;
}

void ChatSearchModel::openSearch()
{
    m_open = true;
    m_text.clear();
    if (m_timer)
        m_timer->cancel();
    // An answer to an earlier opening must not fill this one.
    ++m_generation;
    setResults(std::nullopt);
}

void ChatSearchModel::closeSearch()
{
    m_open = false;
    if (m_timer)
        m_timer->cancel();
    m_timer.reset();
    setResults(std::nullopt);
}

void ChatSearchModel::search(const QString& text)
{
    // Each edit restarts the pause: "a" then "ab" typed within it asks only for "ab".
    if (m_timer)
        m_timer->cancel();
    m_timer.reset();
    m_text = text;
    const QString q = query();
    if (q.isEmpty() || !m_container) {
        // The prompt shows at once; an answer still on its way would only fill it with the
        // results of a text no longer there.
        ++m_generation;
        setResults(std::nullopt);
        return;
    }
    // The text alone can change the phase, for example from Prompt to Waiting on the first
    // character, before any result arrives.
    Q_EMIT changed();
    m_timer = m_container->read(state::clockProvider)->after(searchPause, [this, q] { ask(q); });
}

void ChatSearchModel::ask(const QString& q)
{
    m_timer.reset();
    // With requests 4 and 5 both under way, the counter stands at 5, so the answer to 4 is dropped
    // whenever it comes.
    const quint64 generation = ++m_generation;
    const auto source = m_screen.source();
    if (!source)
        return;
    qCDebug(inboxLog).noquote() << "chat search asks" << q;
    source->search(m_screen.conversation(), q, api::guarded<QList<QJsonObject>>(this,
        [this, generation, q](api::ApiResult<QList<QJsonObject>> r) {
            if (generation != m_generation)
                return;
            if (!r.ok()) {
                // A server without search: what is loaded is searched here.
                if (r.error().status() == 404) {
                    setResults(m_screen.onHand(q));
                    return;
                }
                // An empty list, not `nullopt`: the phase must leave Waiting although the request
                // failed.
                setResults(QList<ChatMessage>{});
                Q_EMIT failed(r.error().message());
                return;
            }
            QList<ChatMessage> found;
            try {
                // One unreadable message discards the whole answer, since `found` is handed over
                // only after the loop completes.
                for (const QJsonObject& o : r.value())
                    found.append(ChatMessage::fromJson(o));
            } catch (const std::exception& e) {
                qCWarning(inboxLog) << "search results could not be read:" << e.what();
                setResults(QList<ChatMessage>{});
                Q_EMIT failed(QString::fromUtf8(e.what()));
                return;
            }
            setResults(found);
        }));
}

void ChatSearchModel::setResults(std::optional<QList<ChatMessage>> results)
{
    m_results = std::move(results);
    QList<ChatSearchRow> rows;
    if (m_results && !m_results->isEmpty() && m_container) {
        QList<api::Colleague> people;
        // The value is kept while its data is read: settled() points into it.
        const auto directory = m_container->read(data::directoryProvider);
        if (directory.settled())
            people = directory.settled()->people;
        // Read once, so all rows word their times against the same moment.
        const QDateTime now = m_container->read(state::clockProvider)->now();
        const QString me = m_screen.me();
        for (const ChatMessage& m : std::as_const(*m_results))
            rows.append(searchRow(m, me, people, now));
    }
    // Equal rows skip the reset, which would make attached views rebuild. `changed` is still
    // emitted below because the phase can differ with the same rows: `nullopt` and an empty list
    // both give none, yet mean Waiting and Nothing.
    if (rows != m_rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    Q_EMIT changed();
}

int ChatSearchModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ChatSearchModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ChatSearchRow& r = m_rows[index.row()];
    switch (role) {
    case MessageIdRole: return r.messageId;
    case NameRole: return r.name;
    case AvatarUserRole: return r.avatarUser;
    case AvatarVersionRole: return r.avatarVersion;
    case WhenRole: return r.when;
    case BodyRole: return r.body;
    }
    return {};
}

QHash<int, QByteArray> ChatSearchModel::roleNames() const
{
    // These names are what QML delegates bind to, so renaming one here breaks them.
    return {{MessageIdRole, "messageId"}, {NameRole, "name"}, {AvatarUserRole, "avatarUser"},
        {AvatarVersionRole, "avatarVersion"}, {WhenRole, "when"}, {BodyRole, "body"}};
}

} // namespace kivo::inbox
