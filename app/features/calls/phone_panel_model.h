#pragma once
// The phone panel's bindings: the dial pad's owner (line readiness, suggestions from the
// directory and the loaded history, dialled numbers, the call-ID lookup, placing the call)
// and whether a call is up. It holds no state of its own: every value is read again from the
// providers whenever one of them changes.
#include "core/state/view_model.h"
#include "dial_source.h"
#include "phone_rules.h"

#include <vector>

namespace kivo::calls {

class PhonePanelModel : public DialSource, public state::ContainerLink {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCall READ hasCall NOTIFY callChanged)
    // The current call's id, empty while there is none: each call gets a view of its own.
    Q_PROPERTY(QString callId READ callId NOTIFY callChanged)
public:
    explicit PhonePanelModel(QObject* parent = nullptr);
    explicit PhonePanelModel(state::Container* container, QObject* parent = nullptr);

    bool ready() const override { return m_readiness.ready; }
    bool connecting() const override { return m_readiness.connecting; }
    QString statusText() const override { return m_readiness.statusText; }
    QList<DialMatch> matches(const QString& text) const override;
    QStringList history() const override { return m_dialled; }
    bool findsCalls() const override { return true; }
    void findCall(const QString& callId, std::function<void(CallLookup)> done) override;
    void call(const QString& number) override;
    std::shared_ptr<DialController> controller() override;
    std::shared_ptr<navigation::DialerInput> input() override;

    bool hasCall() const { return !m_callId.isEmpty(); }
    QString callId() const { return m_callId; }

Q_SIGNALS:
    void callChanged();

private:
    void rebuild();

    DialReadiness m_readiness;
    QStringList m_dialled;
    QList<api::Colleague> m_people;
    QList<api::CallRecord> m_calls;
    DialCandidates m_candidates;
    DialScores m_scores;
    QString m_callId;
};

} // namespace kivo::calls
