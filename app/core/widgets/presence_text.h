#pragma once
// The line under a colleague's name that tells their presence.
#include "presence.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace kivo::widgets {

// How texts are shown: translation and the "when" formatter (tr and formatWhen by default;
// tests may pass their own).
struct TextHooks {
    std::function<QString(const QString&)> tr;
    std::function<QString(const QDateTime&)> formatWhen;
};
TextHooks textHooks();

// lastSeenAt: seconds since the epoch; 0 when unknown; negative when seen recently.
QString presenceText(Presence presence, qint64 lastSeenAt, const TextHooks& hooks = textHooks());

} // namespace kivo::widgets
