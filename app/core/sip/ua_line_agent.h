#pragma once
// The engine's line agent on our own SIP user agent, with the media engine for the calls' audio.
#include "core/sip/line_agent.h"
#include "core/sip/ua/user_agent.h"

#include <QHash>
#include <QPointer>

namespace kivo::sip {

class UaLineAgent : public LineAgent {
    Q_OBJECT
public:
    UaLineAgent(const UaSettings& settings, std::shared_ptr<MediaFactory> media, QObject* parent = nullptr);
    ~UaLineAgent() override;

    void start() override;
    void stop() override;
    bool isConnected() const override;
    bool isRegistered() const override;
    void registerNow() override;
    void unregister(std::function<void()> done) override;
    AgentCall* call(const QString& target, const MediaOptions& media, QString* error) override;

    UserAgent* userAgent() const { return m_ua; }

private:
    AgentCall* wrap(Call* call);

    std::shared_ptr<MediaFactory> m_media; // outlives the user agent's calls
    UserAgent* m_ua;
    QHash<Call*, QPointer<AgentCall>> m_calls;
};

// Makes UaLineAgents whose calls take their audio from `media`.
LineAgentFactory uaLineAgents(std::shared_ptr<MediaFactory> media);

} // namespace kivo::sip
