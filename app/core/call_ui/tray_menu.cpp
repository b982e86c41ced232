/*
 * Turns the signed-in account and the registration state into the rows of the tray menu, and names
 * the icon's picture.
 */
#include "tray_menu.h"

#include "core/l10n/translation.h"

namespace kivo::call_ui {

QList<TrayMenuItem> trayMenu(const std::optional<TrayAccount>& account, sip::RegistrationStatus registration)
{
    // For the name Ann and extension 101 the row reads "Ann", the separator, then "Ext. 101".
    const QString who = account
        ? account->displayName + l10n::partsSeparator + QStringLiteral("Ext. ") + account->extension
        : QStringLiteral("Kivo");
    // Any status other than the two below shows as offline.
    QString status = QStringLiteral("Offline");
    if (registration == sip::RegistrationStatus::registered)
        status = QStringLiteral("Ready for calls");
    else if (registration == sip::RegistrationStatus::registering)
        status = QStringLiteral("Connecting…");
    // The ids are the row positions. Empty labels make rows 2 and 4 separators, and rows 0 and 1
    // are disabled because they only inform.
    return {
        {QStringLiteral("0"), who, {}, false},
        {QStringLiteral("1"), status, {}, false},
        {QStringLiteral("2"), {}, {}, false},
        {QStringLiteral("3"), l10n::tr(QStringLiteral("Show Kivo")), QStringLiteral("show"), true},
        {QStringLiteral("4"), {}, {}, false},
        {QStringLiteral("5"), l10n::tr(QStringLiteral("Quit Kivo")), QStringLiteral("quit"), true},
    };
}

QString trayIconAsset() { return QStringLiteral(":/assets/tray/tray.png"); }

} // namespace kivo::call_ui
