/*
 * Checks a request to call, picks the line and caller ID it goes out on, and hands it to the SIP
 * service. placeCall tests the number, then the calls already up, then the take-over code, and
 * only then dials. A take-over first asks the API which calls are live, so that the engine gets
 * the party's name, number and start time; with no party to name it dials the bare code.
 */
#include "place_call.h"

#include "callable.h"
#include "core/l10n/translation.h"
#include "core/session/active_line.h"
#include "core/session/session_providers.h"
#include "core/sip/sip_providers.h"
#include "dial_controller.h"
#include "core/navigation/navigation.h"

#include <QPointer>

namespace kivo::calls {

namespace {

QString blockNotice(sip::NewCallBlock block)
{
    return block == sip::NewCallBlock::connecting
        ? QStringLiteral("Wait for this call to connect before making another.")
        : QStringLiteral("End a call to make another: you can be on two at a time.");
}

void dialPlainTakeOver(const std::shared_ptr<sip::SipService>& sip)
{
    sip->call(takeOverCode, std::nullopt, [](bool) {});
}

void takeOver(state::Container& container)
{
    const std::shared_ptr<sip::SipService> sip = container.read(sip::sipServiceProvider);
    const std::shared_ptr<api::KivoApi> client = container.read(session::apiProvider);
    if (!client)
        return dialPlainTakeOver(sip);
    // The request holds the service only weakly, so a pending answer does not keep it alive; if
    // the service is gone when the answer comes, nothing is dialed.
    std::weak_ptr<sip::SipService> weakSip = sip;
    client->liveCalls([weakSip](api::ApiResult<QList<api::LiveCall>> r) {
        const std::shared_ptr<sip::SipService> engine = weakSip.lock();
        if (!engine)
            return;
        // A failed request and an empty list both give no party, and so end in the plain code.
        const std::optional<api::LiveCall> party = r ? takeOverParty(r.value()) : std::nullopt;
        if (!party)
            return dialPlainTakeOver(engine);
        const api::LiveCall& live = *party;
        engine->continueCall(takeOverCode, live.name.isEmpty() ? std::nullopt : std::optional(live.name), live.number,
            live.startedAt, [](bool) {});
    });
}

} // namespace

std::optional<api::LiveCall> takeOverParty(const QList<api::LiveCall>& live)
{
    // The newest call is the one the user just moved away from; on a tie the server's order wins.
    const api::LiveCall* newest = nullptr;
    // Only a strictly later start replaces the pick: of calls started at 10:00, 10:05 and 10:05,
    // the second is kept.
    for (const api::LiveCall& c : live)
        if (!newest || c.startedAt > newest->startedAt)
            newest = &c;
    if (!newest)
        return std::nullopt;
    return *newest;
}

void placeCall(state::Container& container, const QString& number, const std::optional<api::CallerId>& callerId,
    std::optional<int> lineId)
{
    // A caller who gave no number cannot be called back: the word in its place dials no one.
    if (!callable(number))
        return;
    const std::shared_ptr<sip::SipService> sip = container.read(sip::sipServiceProvider);
    // Asked before the take-over check, so "*91" is refused too while a call is connecting or two
    // are up.
    if (const std::optional<sip::NewCallBlock> block = sip->newCallBlock()) {
        container.notifier(navigation::callMinimizedProvider).restore();
        container.notifier(sip::callNoticeProvider).show(l10n::tr(blockNotice(*block)));
        return;
    }
    if (number.trimmed() == takeOverCode)
        return takeOver(container);
    // A caller ID counts only together with a line. Without lineId the active line's sender
    // decides both, and with no active line the number goes out unchanged and names no line.
    if (!lineId) {
        const std::optional<session::Sender> sender = container.read(session::activeLineProvider);
        if (sender)
            sip->call(sender->dialTarget(number), sender->line.id, [](bool) {});
        else
            sip->call(number, std::nullopt, [](bool) {});
        return;
    }
    sip->call(callerId ? callerId->dialTarget(number) : number, lineId, [](bool) {});
}

void editBeforeCalling(state::Container& container, const QString& number)
{
    container.read(dialerNumberProvider)->setText(number);
    // The number is to be seen: the caller pane, sheets and pages over the dial pad close.
    container.notifier(navigation::uncoverRequestProvider).request();
    container.notifier(navigation::sectionProvider).show(navigation::AppSection::keypad);
    container.read(navigation::dialerFocusProvider)->requestFocus();
}

} // namespace kivo::calls
