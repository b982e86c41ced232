/*
 * Holds the table of settings pages and the rules for what the home list shows of it. The table is
 * the single source for both the lookup by id and the list, which filters it without reordering.
 * The subtitle and badge rules depend on their arguments and, for the subtitle, on the current
 * language.
 */
#include "settings_home_rules.h"

#include "core/l10n/translation.h"

namespace kivo::settings {

const QList<SettingsPage>& settingsPages()
{
    // The order here is the order of the home list. The ids are also compared as literals in
    // homePages and in the model's badge choice, so a renamed id has to change there too.
    static const QList<SettingsPage> pages{
        {QStringLiteral("calls"), QStringLiteral("Calls"), QStringLiteral("phone"), QStringLiteral("#34c759")},
        {QStringLiteral("voicemail"), QStringLiteral("Voicemail"), QStringLiteral("voicemail"), QStringLiteral("#ff9500")},
        {QStringLiteral("codes"), QStringLiteral("Phone codes"), QStringLiteral("dial-pad"), QStringLiteral("#5856d6")},
        {QStringLiteral("display"), QStringLiteral("Display and language"), QStringLiteral("globe"), QStringLiteral("#007aff")},
        {QStringLiteral("connection"), QStringLiteral("Connection"), QStringLiteral("wifi"), QStringLiteral("#30b0c7")},
        {QStringLiteral("about"), QStringLiteral("About"), QStringLiteral("info"), QStringLiteral("#8e8e93")},
        {QStringLiteral("account"), QStringLiteral("Account"), QStringLiteral("person"), QStringLiteral("#8e8e93")},
    };
    return pages;
}

std::optional<SettingsPage> settingsPage(const QString& id)
{
    for (const SettingsPage& p : settingsPages()) {
        if (p.id == id)
            return p;
    }
    return std::nullopt;
}

QList<SettingsPage> homePages(bool greetingsListed, bool codesListed)
{
    QList<SettingsPage> out;
    for (const SettingsPage& p : settingsPages()) {
        // "account" is left out in every case, yet settingsPage still finds it.
        if (p.id == u"account" || (p.id == u"voicemail" && !greetingsListed) || (p.id == u"codes" && !codesListed))
            continue;
        out.append(p);
    }
    return out;
}

QString accountSubtitle(const std::optional<QString>& organisation, const QString& extension, int lineCount)
{
    QStringList parts;
    // The organisation's name is the server's, in either script: isolated, it neither sets the
    // line's direction nor pulls the extension to its side.
    if (organisation && !organisation->isEmpty())
        parts << QChar(0x2068) + *organisation + QChar(0x2069);
    // The value is filled in before translating, so tr receives the finished text: counts 0 and 1
    // give "Ext. 204", a count of 3 gives "3 lines".
    parts << l10n::tr(lineCount < 2 ? QStringLiteral("Ext. ") + extension : QStringLiteral("%1 lines").arg(lineCount));
    return l10n::joinParts(parts);
}

int connectionBadge(const std::optional<sip::RegistrationStatus>& registration)
{
    // Any status other than these two, such as one for an attempt in progress, shows no badge.
    return !registration || *registration == sip::RegistrationStatus::unregistered
            || *registration == sip::RegistrationStatus::failed
        ? 1
        : 0;
}

} // namespace kivo::settings
