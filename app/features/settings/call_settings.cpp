/*
 * Turns the sound tables, the call looks and the engine's device list into the choices the Calls
 * page offers, and settles where a device pick goes. The functions depend only on their arguments
 * and fixed tables and keep no choice themselves. deviceOptions hides the engine's "default"
 * entry, and deviceTarget looks for it again when nothing is picked.
 */
#include "call_settings.h"

#include "core/audio/sound_settings.h"
#include "core/l10n/preferences.h"

namespace kivo::settings {

QVariantList choiceList(const QList<Choice>& choices)
{
    QVariantList out;
    for (const Choice& c : choices)
        out.append(QVariantMap{{QStringLiteral("value"), c.value}, {QStringLiteral("label"), c.label}});
    return out;
}

QList<Choice> ringtoneChoices()
{
    QList<Choice> out;
    for (const audio::RingtoneInfo& r : audio::ringtones) {
        if (r.value != audio::Ringtone::phone)
            out.append({QString::fromLatin1(r.name), QString::fromLatin1(r.label)});
    }
    return out;
}

QList<Choice> keypadChoices()
{
    QList<Choice> out;
    for (const audio::KeypadSoundsInfo& k : audio::keypadSoundModes)
        out.append({QString::fromLatin1(k.name), QString::fromLatin1(k.label)});
    return out;
}

QList<Choice> callLookChoices()
{
    using l10n::CallLook;
    QList<Choice> out;
    // This list sets both the looks offered and their order. A new look has to be added here by
    // hand, while ringtones and keypad modes follow their tables.
    for (CallLook look : {CallLook::kivo, CallLook::ursaMajor, CallLook::aurora, CallLook::gradient, CallLook::black})
        out.append({l10n::name(look), l10n::label(look)});
    return out;
}

QList<Choice> deviceOptions(const QList<ListedDevice>& devices, const QString& kind)
{
    static const QString systemDefault = QStringLiteral("default");
    QList<Choice> out;
    for (const ListedDevice& d : devices) {
        // The row's own "System default" entry stands for the engine's default entry.
        if (d.kind != kind || d.id == systemDefault)
            continue;
        // The id steps in before the duplicate check, so two devices without labels remain two
        // options.
        const QString label = d.label.isEmpty() ? d.id : d.label;
        // Of two outputs both labelled "Speakers" only the first is offered, and picking it stores
        // that one's id.
        if (std::none_of(out.begin(), out.end(), [&](const Choice& c) { return c.label == label; }))
            out.append({d.id, label});
    }
    return out;
}

std::optional<QString> deviceTarget(const QList<ListedDevice>& devices, const QString& kind,
    const std::optional<QString>& picked)
{
    // A picked id is passed on without looking it up in the list, even if the device is no longer
    // there.
    if (picked)
        return picked;
    static const QString systemDefault = QStringLiteral("default");
    for (const ListedDevice& d : devices) {
        // The kind has to match too: a default entry for input doesn't serve a pick for output.
        if (d.kind == kind && d.id == systemDefault)
            return systemDefault;
    }
    return std::nullopt;
}

QString deviceListError(const QString& error)
{
    return QStringLiteral("Could not list audio devices (%1).").arg(error);
}

QString deviceSwitchError(const QString& error)
{
    return QStringLiteral("Could not switch device (%1).").arg(error);
}

PhoneLinksRow phoneLinksRow(std::optional<bool> isDefault)
{
    // Three cases: true names Kivo and shows no button, false shows the button, and unknown has
    // the text of false but no button, as there is nothing to change yet.
    if (isDefault.value_or(false))
        return {QStringLiteral("Kivo"), QStringLiteral("Phone numbers you click on websites and in other apps call from Kivo."), false};
    return {QString(), QStringLiteral("Call phone numbers you click on websites and in other apps from Kivo."), isDefault.has_value()};
}

} // namespace kivo::settings
