#pragma once
// The phone panel's bindings: the dial pad's owner (line readiness, suggestions from the
// directory and the loaded history, dialled numbers, the call-ID lookup, placing the call)
// and what the panel shows while a call is up. It holds no state of its own: every value is
// read again from the providers whenever one of them changes.
#include "core/state/container.h"
#include "dial_source.h"
#include "phone_rules.h"

#include <QColor>
#include <QVariantMap>
#include <vector>

namespace kivo::calls {

class PhonePanelModel : public DialSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCall READ hasCall NOTIFY callChanged)
    // The current call for the call view: {id, name, number, phase, direction, ended,
    // lineTag: {label, colorIndex, number} | null}.
    Q_PROPERTY(QVariantMap call READ call NOTIFY callChanged)
    Q_PROPERTY(QString notice READ notice NOTIFY callChanged)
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
    std::shared_ptr<shell::DialerInput> input() override;

    bool hasCall() const { return !m_call.isEmpty(); }
    QVariantMap call() const { return m_call; }
    QString notice() const { return m_notice; }

    Q_INVOKABLE void hangUp();
    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void callAgain();

Q_SIGNALS:
    void callChanged();

private:
    void rebuild();
    void rebuildCall();

    state::Container* m_container;
    std::vector<state::Subscription> m_subs;
    DialReadiness m_readiness;
    QStringList m_dialled;
    QList<api::Colleague> m_people;
    QList<api::CallRecord> m_calls;
    DialCandidates m_candidates;
    DialScores m_scores;
    QVariantMap m_call;
    QString m_notice;
};

} // namespace kivo::calls
