#pragma once
// The call history as loaded so far, page by page, and the small rules of its queries.
#include "call_record.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <optional>

namespace kivo::api {

struct HistoryPage {
    QList<CallRecord> calls;          // newest first, as the server sends them
    std::optional<qint64> nextOffset; // none: there is no further page
    int page = 1;                     // how many pages are loaded
    bool loading = false;             // a further page is being fetched

    HistoryPage copyWith(bool loadingNow) const
    {
        HistoryPage p = *this;
        p.loading = loadingNow;
        return p;
    }
    // The page of a signed-out app.
    static HistoryPage signedOut() { return {}; }

    // `first` followed by the calls of `more` whose id is not among them, in `more`'s order
    // (a page that repeats calls because the list moved on the server adds only the new ones).
    // Records without an id (known as "null") are never taken for one another.
    static QList<CallRecord> joined(const QList<CallRecord>& first, const QList<CallRecord>& more);
};

// A call ID of the phone system: nine to twelve digits, a dot, one to nine digits.
const QRegularExpression& callIdPattern();

// What a caller's history searches by: the ASCII digits of `number`, the last 10 of them when
// there are more.
QString callerSearchKey(const QString& number);

} // namespace kivo::api
