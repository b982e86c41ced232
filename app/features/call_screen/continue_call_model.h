#pragma once
// The continue-call offer for the capsule and the banner: the call running elsewhere, how
// long it has run (refreshed every second while shown) and the move under way.
#include "continue_call.h"
#include "core/state/clock.h"
#include "core/state/view_model.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::call_screen {

class ContinueCallModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool offered READ offered NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString number READ number NOTIFY changed)
    Q_PROPERTY(QString where READ where NOTIFY changed)
    Q_PROPERTY(QString elapsed READ elapsed NOTIFY tick)
    Q_PROPERTY(bool moving READ moving NOTIFY changed)
public:
    explicit ContinueCallModel(QObject* parent = nullptr);
    ContinueCallModel(state::Container* container, QObject* parent = nullptr);
    ~ContinueCallModel() override;

    bool offered() const { return m_offer.has_value(); }
    QString name() const;
    QString number() const { return m_offer ? m_offer->call.number : QString(); }
    QString where() const;
    QString elapsed() const;
    bool moving() const;

    Q_INVOKABLE QString buttonLabel(qreal capsuleWidth) const;
    // Takes the offered call over; a failure comes back as `failed` while this model lives.
    Q_INVOKABLE void continueHere();

Q_SIGNALS:
    void changed();
    void tick();
    void failed(const QString& text);

private:
    void scheduleTick();

    std::optional<ContinueOffer> m_offer;
    std::optional<QString> m_moving;
    std::shared_ptr<state::Timer> m_tick;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kivo::call_screen
