#pragma once
// What a row of the Calls list says: its title, whether it is missed, and its subtitle line
// (status, line tag, extension, direction), from the row's calls and what the list knows
// around them. English parts go through the given translation; the views localise digits.
#include "features/history/call_facts.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::history {

// What the rows read besides their calls; empty while it loads.
struct RowContext {
    QSet<QString> colleagueExtensions;
    QMap<QString, QString> serviceCodeNames;
    std::optional<QList<api::Voicemail>> voicemail;
    std::optional<api::PhoneProfile> profile;
};

// The names' name of the number, else the origin name, else the number ("Unknown" translated).
QString rowName(const api::CallRecord& first, const std::optional<QString>& name, const Translate& tr);
// A group is missed only when every call is.
bool rowMissed(const QList<api::CallRecord>& calls);

struct CallLine {
    QString text; // may be empty
    bool inProgress = false;
    std::optional<calls::LineTag> tag;
    bool recordingMark = false;
    std::optional<api::Voicemail> voicemail; // single calls only
};
CallLine callLine(const QList<api::CallRecord>& calls, const RowContext& context, const Translate& tr);

// A row's right-click menu, in order; each shown entry's English label.
QStringList callMenuEntries(const api::CallRecord& call, bool canSendSms);
// The swipe's leading "Message": for a colleague, or a number that can take an SMS.
bool offersMessage(const api::CallRecord& call, bool canSendSms, bool colleague);

} // namespace kivo::history
