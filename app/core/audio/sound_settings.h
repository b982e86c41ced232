#pragma once
// The user's sound settings as kept in sounds.json: the ringtone, what a keypad press sounds
// like, and whether the in-call cues play.
#include <QJsonObject>
#include <QString>
#include <array>
#include <optional>

namespace kivo::audio {

enum class Ringtone { kivo, soft, bright, phone };
enum class KeypadSounds { tap, tones, off };

struct RingtoneInfo {
    Ringtone value;
    const char* name;  // as stored
    const char* file;  // sounds/<file>.m4a
    const char* label; // shown in the settings, through tr
};
inline constexpr std::array<RingtoneInfo, 4> ringtones{{
    {Ringtone::kivo, "kivo", "kivo_ringtone", "Kivo"},
    {Ringtone::soft, "soft", "kivo_ringtone_soft", "Soft"},
    {Ringtone::bright, "bright", "kivo_ringtone_bright", "Bright"},
    // The phone platform's own ringtone; the desktop ships no such file, so it rings silently.
    {Ringtone::phone, "phone", "system_ringtone_default", "Phone ringtone"},
}};

struct KeypadSoundsInfo {
    KeypadSounds value;
    const char* name;
    const char* label;
};
inline constexpr std::array<KeypadSoundsInfo, 3> keypadSoundModes{{
    {KeypadSounds::tap, "tap", "Tap"},
    {KeypadSounds::tones, "tones", "Tones"},
    {KeypadSounds::off, "off", "Off"},
}};

const RingtoneInfo& info(Ringtone r);
const KeypadSoundsInfo& info(KeypadSounds k);
// The asset of a ringtone: "sounds/<file>.m4a".
QString ringtoneAsset(Ringtone r);

struct SoundSettings {
    Ringtone ringtone = Ringtone::kivo;
    KeypadSounds keypad = KeypadSounds::tap;
    bool inCall = true;

    SoundSettings copyWith(std::optional<Ringtone> ringtone = {}, std::optional<KeypadSounds> keypad = {},
                           std::optional<bool> inCall = {}) const;

    // Each key falls back to its default by itself: an unknown name, another type or a missing
    // key. In-call sounds are off only for the JSON boolean false.
    static SoundSettings fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    bool operator==(const SoundSettings&) const = default;
};

} // namespace kivo::audio
