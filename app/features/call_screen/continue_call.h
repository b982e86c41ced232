#pragma once
// The offer to take over, on this device, a call that runs on another device of the account.
#include "core/api/directory_models.h"
#include "core/sip/call_info.h"
#include "core/state/async_value.h"
#include "core/state/container.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::call_screen {

struct ContinueOffer {
    api::LiveCall call;
    QString name; // "" when the call has neither name nor number

    bool operator==(const ContinueOffer& o) const
    {
        return call.id == o.call.id && call.number == o.call.number && call.name == o.call.name
            && call.startedAt == o.call.startedAt && call.app == o.call.app && name == o.name;
    }
};

// Nothing while this device has a call of its own; else the first call elsewhere, named after
// the colleague with that extension, else its own name, else its number.
std::optional<ContinueOffer> offerOf(const std::optional<sip::CallInfo>& current,
                                     const state::AsyncValue<QList<api::LiveCall>>& elsewhere,
                                     const QList<api::Colleague>& people);

extern const state::Provider<std::optional<ContinueOffer>> continuableCallProvider;

// An ended take-over, tried again: the same party's call while it still runs on another device
// (found by its number), named as the offer names it; none for a call that was no take-over,
// once the party's call has gone elsewhere, or while the calls elsewhere are not known.
std::optional<ContinueOffer> takeOverAgain(const sip::CallInfo& call,
                                           const state::AsyncValue<QList<api::LiveCall>>& elsewhere,
                                           const QList<api::Colleague>& people);

// The move under way: the id of the call being taken over, or none.
class ContinueCall : public state::Notifier<std::optional<QString>> {
public:
    std::optional<QString> build(state::Ref& ref) override;
    // Asks the server for the code that takes the call over and dials it here. `done` gets none
    // when the move started (or nothing was done), else the text to show (translated).
    void start(const ContinueOffer& offer, std::function<void(std::optional<QString>)> done);

private:
    state::Container* m_container = nullptr;
};
extern const state::NotifierProvider<ContinueCall> continueCallProvider;

// Where the call runs (English) and the button's label for the capsule's width (English).
QString continueWhere(bool app);
QString continueButtonLabel(qreal capsuleWidth);

} // namespace kivo::call_screen
