#include "dial_history.h"

#include "call_view.h"
#include "core/session/session_providers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace kivo::audio {

using namespace Qt::Literals::StringLiterals;

namespace {

const auto sharedFile = u"dial_history.json"_s;
const auto ownerFile = u"dial_history_owner.json"_s;

QString ownerOf(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object().value("account"_L1).toString();
}

} // namespace

QString dialHistoryAccountKey(const QString& server, const QString& username)
{
    const QByteArray hash = QCryptographicHash::hash((server + u'\n' + username.toLower()).toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(32));
}

QStringList DialHistory::build(state::Ref& ref)
{
    ++m_generation;
    m_account = ref.watch(dialHistoryAccountProvider);
    m_folder = ref.watch(dialHistoryFolderProvider);
    // What the previous account asked to write lands before its stores go.
    m_file.reset();
    m_owner.reset();
    m_loaded = false;
    auto shown = std::make_shared<std::optional<CallView>>(ref.read(callViewsProvider).shown);
    ref.listen(callViewsProvider, [this, shown, alive = alive()](const CallViews& views) {
        if (alive.expired())
            return;
        const std::optional<CallView> previous = std::exchange(*shown, views.shown);
        const std::optional<CallView>& next = views.shown;
        if (!next || !next->outgoing || (previous && previous->id == next->id) || m_recorded.contains(next->id))
            return;
        // A take-over dials a code, not the party, who is still talking on the other device:
        // their number is no number the user dialled, and calling it again would ring them.
        if (next->continued)
            return;
        m_recorded.insert(next->id);
        add(next->remoteNumber);
    });
    load();
    return {};
}

void DialHistory::add(const QString& number)
{
    const QString n = number.trimmed();
    if (n.isEmpty())
        return;
    QStringList list = state();
    list.removeAll(n);
    list.prepend(n);
    setState(list.mid(0, limit));
    save();
}

bool DialHistory::settled() const
{
    if (m_account.isEmpty() || m_folder.isEmpty())
        return true;
    return m_loaded && m_file->isIdle() && m_owner->isIdle();
}

void DialHistory::load()
{
    if (m_account.isEmpty() || m_folder.isEmpty())
        return;
    // The shared file goes to the first account that asks for it, once and for good.
    m_owner = std::make_shared<state::JsonStore>(QDir(m_folder).filePath(ownerFile));
    const QString account = m_account;
    m_owner->update(
        [account](const QByteArray& current) -> std::optional<QByteArray> {
            if (!ownerOf(current).isEmpty())
                return std::nullopt;
            return QJsonDocument(QJsonObject{{"account"_L1, account}}).toJson(QJsonDocument::Compact);
        },
        [this, alive = alive(), generation = m_generation](const QByteArray& after) {
            if (alive.expired() || generation != m_generation)
                return;
            const QString owner = ownerOf(after);
            // Without a record (the folder cannot be written) no account takes the shared file.
            openFile(QDir(m_folder).filePath(owner == m_account ? sharedFile : "dial_history_"_L1 + m_account + ".json"_L1));
        });
}

void DialHistory::openFile(const QString& path)
{
    m_file = std::make_shared<state::JsonStore>(path);
    m_file->read([this, alive = alive(), generation = m_generation](std::optional<QJsonDocument> doc) {
        if (alive.expired() || generation != m_generation)
            return;
        m_loaded = true;
        if (!doc || !doc->isArray())
            return;
        QStringList list;
        for (const QJsonValue& v : doc->array())
            if (v.isString())
                list << v.toString();
        setState(list);
    });
}

void DialHistory::save()
{
    // Before the account's file is known nothing is written; the file read then replaces the list.
    if (m_file)
        m_file->write(QJsonDocument(QJsonArray::fromStringList(state())));
}

const state::Provider<QString> dialHistoryFolderProvider("dialHistoryFolder", [](state::Ref&) {
    const QString file = state::appDataFile(sharedFile);
    return file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
});

const state::Provider<QString> dialHistoryAccountProvider("dialHistoryAccount", [](state::Ref& ref) {
    const session::SessionProfile s = ref.watch(session::sessionProfileProvider);
    if (!s.profile())
        return QString();
    return dialHistoryAccountKey(s.session->server(), s.profile()->username);
});

const state::NotifierProvider<DialHistory> dialHistoryProvider("dialHistory");

} // namespace kivo::audio
