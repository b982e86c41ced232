#pragma once
// The settings home list: the account card's subtitle, the pages it links to with the
// conditions of the optional ones, and the Connection row's badge.
#include "core/api/profile.h"
#include "core/sip/sip_status.h"

#include <QList>
#include <QString>
#include <optional>

namespace kivo::settings {

// The pages of the settings, as the page table (SettingsPages.qml) names them.
struct SettingsPage {
    QString id;
    QString title; // English
    QString icon;
    QString colour; // the tile's colour, "#rrggbb"
};
const QList<SettingsPage>& settingsPages();
std::optional<SettingsPage> settingsPage(const QString& id);

// The pages of the home list in order; voicemail and phone codes only when they have something.
QList<SettingsPage> homePages(bool greetingsListed, bool codesListed);
// The organisation and "Ext. 204" (fewer than two lines) or "3 lines", joined by " · ";
// each part translated.
QString accountSubtitle(const std::optional<QString>& organisation, const QString& extension, int lineCount);
// The Connection row counts 1 while the engine is not registered (none yet counts as that).
int connectionBadge(const std::optional<sip::RegistrationStatus>& registration);

} // namespace kivo::settings
