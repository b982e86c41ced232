#include "fake_inbox.h"

#include "core/data/data_providers.h"
#include "features/voicemail/feedback_view_data.h"
#include "features/voicemail/inbox_view_state.h"
#include "features/settings/settings_view.h"
#include "features/voicemail/voicemail_greetings.h"

#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>

namespace kivo::fakes {

namespace {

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
    static const QRegularExpression relative(QStringLiteral("^now-(\\d+)$"));
    if (const auto m = relative.match(v.toString()); v.isString() && m.hasMatch())
        return double(now - m.captured(1).toLongLong());
    return v;
}

template <class T>
std::shared_ptr<const state::ProviderBase> settled(const QString& name, T value)
{
    return std::make_shared<state::AsyncProvider<T>>(name, [value](state::Ref&, state::Resolver<T> done) { done(value); });
}

} // namespace

void useFakeInbox(state::Container& c, const QJsonObject& given)
{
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
