#pragma once
// Whether a party can be called back, texted or offered as a suggestion. A caller who withholds
// the number reaches the app as "Anonymous" (or the history's "Unknown" when the server gave
// none): calling that word would send an INVITE to sip:Anonymous@… and reach no one.
#include <QString>

namespace kivo::calls {

// False for an empty number and for the words that stand for none ("Anonymous", "Unknown",
// "<unknown>", in any case, with blanks around); true for anything else that can be dialled: a
// number, an extension, a service code or a SIP address.
bool callable(const QString& number);

} // namespace kivo::calls
