#pragma once
// What the tray icon shows: its picture and its menu, from who is signed in and whether the
// lines are registered.
#include "core/sip/sip_status.h"
#include "tray_icon.h"

#include <QList>
#include <QString>
#include <optional>

namespace kivo::call_ui {

struct TrayAccount {
    QString displayName;
    QString extension;
};

// The account line and the registration line (both as written), Show and Quit (translated).
QList<TrayMenuItem> trayMenu(const std::optional<TrayAccount>& account, sip::RegistrationStatus registration);

// The tray picture. Linux trays draw icons as they come, on light and dark panels alike, so the
// icon is the coloured badge; the one-colour template is for desktops that tint tray icons.
QString trayIconAsset();
inline const QString trayTemplateAsset = QStringLiteral(":/assets/tray/tray_macos.png");

} // namespace kivo::call_ui
