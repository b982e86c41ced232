#pragma once
// The line under a colleague's name that tells their presence.
#include "monogram.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kivo::widgets {

// How texts are shown: translation and the "when" formatter. Until the localisation
// area's tr and formatWhen are wired in, English text and a plain local date-time.
struct TextHooks {
    std::function<QString(const QString&)> tr;
    std::function<QString(const QDateTime&)> formatWhen;
};
const TextHooks& textHooks();
void setTextHooks(TextHooks hooks);

// lastSeenAt: seconds since the epoch; 0 when unknown; negative when seen recently.
QString presenceText(Presence presence, qint64 lastSeenAt, const TextHooks& hooks = textHooks());

} // namespace kivo::widgets
