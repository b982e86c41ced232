#pragma once
// The organisation's service codes as their rows show them: the subtitle, the tag with the
// text to dial, and whether a tap dials it.
#include "core/api/account_models.h"

#include <QString>

namespace kivo::settings {

// "label · number", the number alone, or the description (English; the view translates it).
QString phoneCodeSubtitle(const api::PhoneCode& code);
// The dial text with its first " + number" as " + " and the translated word, digits localised.
QString phoneCodeTag(const api::PhoneCode& code);
// Only a code that needs nothing added, and only while a line is registered.
bool phoneCodeDials(const api::PhoneCode& code, bool anyLineRegistered);

} // namespace kivo::settings
