/*
 * Turns one JSON object into the state of a signed-in phone and installs it as provider overrides.
 * useFakePhone parses everything into plain values first and overrides the providers at the end,
 * so each override captures finished data. The two small notifier subclasses replace live watchers
 * with constants, since those providers need a notifier and not just a value. The lines, the
 * registration status and the sender are derived from the same "lines" array and so share their
 * ids.
 */
#include "fake_phone.h"

#include "core/audio/dial_history.h"
#include "core/data/data_providers.h"
#include "core/session/active_line.h"
#include "core/sip/sip_providers.h"
#include "features/calls/dial_pad_model.h"

#include <QJsonArray>

namespace kivo::fakes {

namespace {

// Returns the given sender from build and ignores the Ref, so it depends on no other provider and
// a change elsewhere does not recompute it. An empty optional means no sender is chosen.
class FixedSender : public session::ActiveLine {
public:
    explicit FixedSender(std::optional<session::Sender> sender)
        : m_sender(std::move(sender))
    {
    }
    std::optional<session::Sender> build(state::Ref&) override { return m_sender; }

private:
    std::optional<session::Sender> m_sender;
};

// The same arrangement for the registration status: build hands back the stored value and watches
// nothing.
class FixedStatus : public sip::SipStatusWatch {
public:
    explicit FixedStatus(sip::SipStatus status)
        : m_status(std::move(status))
    {
    }
    sip::SipStatus build(state::Ref&) override { return m_status; }

private:
    sip::SipStatus m_status;
};

// Absent and unknown names count as registering, so a misspelt state shows up as a line that never
// finishes registering.
sip::RegistrationStatus registrationNamed(const QString& name)
{
    if (name == QLatin1String("registered"))
        return sip::RegistrationStatus::registered;
    if (name == QLatin1String("failed"))
        return sip::RegistrationStatus::failed;
    return sip::RegistrationStatus::registering;
}

// Missing keys give 0 for the id and empty text for the strings.
api::PhoneLine lineOf(const QJsonObject& o)
{
    api::PhoneLine line;
    line.id = o.value(QStringLiteral("id")).toInt();
    line.extension = o.value(QStringLiteral("extension")).toString();
    line.number = o.value(QStringLiteral("number")).toString();
    line.label = o.value(QStringLiteral("label")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("callerIds")).toArray()) {
        const QJsonObject c = v.toObject();
        api::CallerId id;
        id.number = c.value(QStringLiteral("number")).toString();
        // Label and alias are assigned only when the key exists, which keeps "not given" apart
        // from "given as empty".
        if (c.contains(QStringLiteral("label")))
            id.label = c.value(QStringLiteral("label")).toString();
        if (c.contains(QStringLiteral("aliasOf")))
            id.aliasOf = c.value(QStringLiteral("aliasOf")).toString();
        line.callerIds.append(id);
    }
    return line;
}

} // namespace

void useFakePhone(state::Container& container, const QJsonObject& phone)
{
    QList<session::LineState> lines;
    sip::SipStatus status;
    status.transport = sip::TransportStatus::connected;
    // Set before the loop over the lines, which falls back on it for each line without a "status"
    // of its own.
    status.registration = registrationNamed(phone.value(QStringLiteral("registration")).toString());
    if (phone.contains(QStringLiteral("error")))
        status.error = phone.value(QStringLiteral("error")).toString();
    for (const QJsonValue& v : phone.value(QStringLiteral("lines")).toArray()) {
        const QJsonObject o = v.toObject();
        // "registered" feeds the LineState, while the status map takes "status" or the overall
        // registration. The two are read independently: a line with "registered": true under an
        // overall "failed" is listed as registered with a failed status, so give matching values
        // unless the mismatch is wanted.
        const bool registered = o.value(QStringLiteral("registered")).toBool();
        lines.append(session::LineState{lineOf(o), registered});
        status.lines.insert(lines.last().line.id,
            o.contains(QStringLiteral("status")) ? registrationNamed(o.value(QStringLiteral("status")).toString())
                                                 : status.registration);
    }
    std::optional<session::Sender> sender;
    const QJsonObject active = phone.value(QStringLiteral("active")).toObject();
    for (const session::LineState& s : lines) {
        if (!active.isEmpty() && s.line.id == active.value(QStringLiteral("line")).toInt()) {
            sender = session::Sender{s.line, std::nullopt};
            for (const api::CallerId& c : s.line.callerIds) {
                if (c.number == active.value(QStringLiteral("callerId")).toString())
                    sender->callerId = c;
            }
        }
    }
    api::DirectoryResult directory;
    directory.live = true;
    for (const QJsonValue& v : phone.value(QStringLiteral("people")).toArray()) {
        const QJsonObject o = v.toObject();
        api::Colleague p;
        p.displayName = o.value(QStringLiteral("name")).toString();
        p.extension = o.value(QStringLiteral("extension")).toString();
        p.username = o.value(QStringLiteral("username")).toString();
        directory.people.append(p);
    }
    QStringList dialled;
    for (const QJsonValue& v : phone.value(QStringLiteral("dialled")).toArray())
        dialled << v.toString();

    // The pointer is converted to the base type explicitly, because the provider holds a
    // SipService and the value has to match that type.
    container.overrideWith(sip::sipServiceProvider,
        state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(std::make_shared<sip::IdleSipService>())));
    // The provider takes a factory rather than a value, so the status is captured by copy and each
    // call builds a fresh notifier from it. The active line below works the same way.
    container.overrideWith(sip::sipStatusProvider, std::make_shared<state::NotifierProvider<sip::SipStatusWatch>>(
        sip::sipStatusProvider.name(), state::Dispose::Keep, [status] { return std::make_shared<FixedStatus>(status); }));
    container.overrideWith(session::linesProvider, state::overrideValue(session::linesProvider, lines));
    container.overrideWith(session::activeLineProvider, std::make_shared<state::NotifierProvider<session::ActiveLine>>(
        session::activeLineProvider.name(), state::Dispose::Keep, [sender] { return std::make_shared<FixedSender>(sender); }));
    container.overrideWith(data::directoryProvider, std::make_shared<state::AsyncProvider<api::DirectoryResult>>(
        data::directoryProvider.name(), [directory](state::Ref&, state::Resolver<api::DirectoryResult> done) { done(directory); }));
    container.overrideWith(audio::dialHistoryProvider, state::overrideValue(audio::dialHistoryProvider, dialled));
    // Both callbacks are real functions that do nothing, so the dial pad can call them without a
    // check and no tone is played.
    container.overrideWith(calls::padSoundsProvider,
        state::overrideValue(calls::padSoundsProvider, calls::PadSounds{[](const QString&) {}, [] {}}));
}

} // namespace kivo::fakes
