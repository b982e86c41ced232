#include "dial_history.h"

#include "call_view.h"

#include <QJsonArray>

namespace kivo::audio {

QStringList DialHistory::build(state::Ref& ref)
{
    m_file = ref.read(dialHistoryFileProvider);
    auto shown = std::make_shared<std::optional<CallView>>(ref.read(callViewsProvider).shown);
    ref.listen(callViewsProvider, [this, shown, alive = alive()](const CallViews& views) {
        if (alive.expired())
            return;
        const std::optional<CallView> previous = std::exchange(*shown, views.shown);
        const std::optional<CallView>& next = views.shown;
        if (!next || !next->outgoing || (previous && previous->id == next->id) || m_recorded.contains(next->id))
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

void DialHistory::load()
{
    m_file->read([this, alive = alive()](std::optional<QJsonDocument> doc) {
        if (alive.expired() || !doc || !doc->isArray())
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
    m_file->write(QJsonDocument(QJsonArray::fromStringList(state())));
}

const state::Provider<std::shared_ptr<state::JsonStore>> dialHistoryFileProvider("dialHistoryFile", [](state::Ref&) {
    return std::make_shared<state::JsonStore>(state::appDataFile(QStringLiteral("dial_history.json")));
});

const state::NotifierProvider<DialHistory> dialHistoryProvider("dialHistory");

} // namespace kivo::audio
