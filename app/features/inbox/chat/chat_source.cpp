/*
 * Forwards each chat request to the API client that is current at that moment, keeping hold of the
 * container alone. Without a client a request is dropped silently and its callback is not called,
 * so a caller that counts on an answer has to test ready() first.
 */
#include "chat_source.h"

#include "core/api/kivo_api.h"
#include "core/session/session_providers.h"

#include <QPointer>

namespace kivo::inbox {

namespace {

class ApiChatSource final : public ChatSource {
public:
    explicit ApiChatSource(state::Container* container) : m_container(container) {}

    QString me() const override
    {
        if (!m_container)
            return {};
        // A live container may still have no profile, which gives the same empty name as having no
        // container.
        const auto profile = m_container->read(session::sessionProfileProvider);
        return profile.profile() ? profile.profile()->username : QString();
    }
    bool ready() const override { return client() != nullptr; }
    void page(const QString& conversation, const api::ChatPageQuery& query, api::ApiCallback<api::ChatPage> done) override
    {
        // The shared pointer keeps the client alive for the length of the call, even if the
        // session drops it meanwhile.
        if (auto c = client())
            c->chatPage(conversation, std::move(done), query);
    }
    void send(const QString& conversation, const QString& text, api::ApiCallback<qint64> done) override
    {
        if (auto c = client())
            c->chatSend(conversation, text, std::move(done));
    }
    void read(const QString& conversation, api::ApiCallback<api::Done> done) override
    {
        if (auto c = client())
            c->chatRead(conversation, std::move(done));
    }
    void search(const QString& conversation, const QString& text, api::ApiCallback<QList<QJsonObject>> done) override
    {
        if (auto c = client())
            c->chatSearch(conversation, text, std::move(done));
    }
    void days(const QString& conversation, const QDateTime& from, const QDateTime& to, std::chrono::minutes offset,
              api::ApiCallback<QSet<qint64>> done) override
    {
        if (auto c = client())
            c->chatDays(conversation, from, to, offset, std::move(done));
    }

private:
    std::shared_ptr<api::KivoApi> client() const
    {
        return m_container ? m_container->read(session::apiProvider) : nullptr;
    }
    // Becomes null when the container is destroyed. The source is shared and may outlive it, and
    // then behaves as signed out: me() is empty and ready() is false.
    QPointer<state::Container> m_container;
};

} // namespace

const state::Provider<std::shared_ptr<ChatSource>> chatSourceProvider(
    "chatSource", [](state::Ref& ref) -> std::shared_ptr<ChatSource> {
        // No provider is watched here, so a new sign-in does not rebuild the source; one handed
        // out earlier picks up the new client at its next request.
        return std::make_shared<ApiChatSource>(&ref.container());
    });

} // namespace kivo::inbox
