#pragma once
// The greetings callers hear from the user's voicemail mailboxes: which are recorded and
// playable, the service code that records each by phone, and the clip each plays as.
#include "core/state/container.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kivo::inbox {

struct MailboxGreetings {
    QString mailbox;
    QString context = QStringLiteral("default");
    QString name;
    QString extension;
    bool unavailableRecorded = false;
    bool busyRecorded = false;
    bool unavailablePlayable = false;
    bool busyPlayable = false;

    // A value of the wrong JSON type fails the read (api::FormatError); missing ones default.
    static MailboxGreetings fromJson(const QJsonObject& o);
    // The busy flag for "busy", the unavailable flag for any other kind.
    bool recorded(const QString& kind) const;
    bool playable(const QString& kind) const;
    bool operator==(const MailboxGreetings&) const = default;
};

// "unavailable", then "busy".
const QStringList& greetingKinds();

// The service code the phone system records a greeting of `kind` through. The phone system
// answers "*971" for the unavailable greeting and "*972" for the busy one (other documents name
// different codes; these are the ones it is configured with).
QString greetingCode(const QString& kind);

// "greeting-<context>-<mailbox>-<kind>": the clip player's id of a greeting.
QString greetingClipId(const MailboxGreetings& m, const QString& kind);
// The prefix every greeting clip id starts with, for dropping them from the cache.
QString greetingClipPrefix();

// The mailboxes in the server's order; empty when signed out. Never released: the shell
// follows it from start-up. Reloads on "voicemail" and "connected".
extern const state::AsyncProvider<QList<MailboxGreetings>> voicemailGreetingsProvider;
// Whether the user has any mailbox with greetings (false until the first load completes).
extern const state::Provider<bool> hasGreetingsProvider;

} // namespace kivo::inbox
