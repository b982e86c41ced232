#pragma once
// The answer of a call-ID lookup. Only a failure is not final: the same ID may be asked again.
#include <QString>

namespace kivo::calls {

struct CallLookup {
    enum Kind { number, noNumber, notFound, failed };
    Kind kind = notFound;
    QString text; // the number to call back, for `number`
    bool operator==(const CallLookup&) const = default;
};

} // namespace kivo::calls
