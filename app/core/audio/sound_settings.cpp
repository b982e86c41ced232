/*
 * Turns the sound settings into JSON and back through the constexpr tables in the header, which
 * pair each enum value with its stored name. Writing looks a name up by enum value, and reading
 * searches the table for the name.
 */
#include "sound_settings.h"

namespace kivo::audio {

const RingtoneInfo& info(Ringtone r)
{
    // The enum value is the index, so the table must keep the order of the enum.
    return ringtones[size_t(r)];
}

const KeypadSoundsInfo& info(KeypadSounds k)
{
    return keypadSoundModes[size_t(k)];
}

QString ringtoneAsset(Ringtone r)
{
    return QStringLiteral("sounds/%1.m4a").arg(QLatin1String(info(r).file));
}

SoundSettings SoundSettings::copyWith(std::optional<Ringtone> r, std::optional<KeypadSounds> k,
                                      std::optional<bool> c) const
{
    return {r.value_or(ringtone), k.value_or(keypad), c.value_or(inCall)};
}

SoundSettings SoundSettings::fromJson(const QJsonObject& json)
{
    SoundSettings s;
    const QJsonValue ringtone = json.value(QLatin1String("ringtone"));
    // Without a match the default already in s stays.
    for (const auto& r : ringtones)
        if (ringtone.isString() && ringtone.toString() == QLatin1String(r.name))
            s.ringtone = r.value;
    const QJsonValue keypad = json.value(QLatin1String("keypad"));
    for (const auto& k : keypadSoundModes)
        if (keypad.isString() && keypad.toString() == QLatin1String(k.name))
            s.keypad = k.value;
    const QJsonValue inCall = json.value(QLatin1String("inCall"));
    // A stored 0 or "false" is not a JSON boolean, so the cues stay on.
    s.inCall = !(inCall.isBool() && !inCall.toBool());
    return s;
}

QJsonObject SoundSettings::toJson() const
{
    return {{"ringtone", QLatin1String(info(ringtone).name)},
            {"keypad", QLatin1String(info(keypad).name)},
            {"inCall", inCall}};
}

} // namespace kivo::audio
