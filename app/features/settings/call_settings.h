#pragma once
// The Calls page of the settings as plain rules: the choices of its rows, the audio device
// options made from the media engine's list, where a device choice goes, and what the phone
// links row shows.
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace kivo::settings {

// One choice of a pick-one row: the value it stores and its English label (shown through tr).
struct Choice {
    QString value;
    QString label;
    bool operator==(const Choice&) const = default;
};

// The choices as a pick-one row takes them: [{value, label}].
QVariantList choiceList(const QList<Choice>& choices);

// The ringtones offered here (the phone platform's own is not), keypad modes and call looks.
QList<Choice> ringtoneChoices();
QList<Choice> keypadChoices();
QList<Choice> callLookChoices();

// A device as the media engine lists it.
struct ListedDevice {
    QString id;
    QString kind; // "audioinput" or "audiooutput"
    QString label;
    bool operator==(const ListedDevice&) const = default;
};

// The options of one kind, in the order their labels first appear, one per label. A device
// without a label goes by its id. The engine's entry for the system default is no option: the
// row offers "System default" itself.
QList<Choice> deviceOptions(const QList<ListedDevice>& devices, const QString& kind);

// Where a pick goes: the device itself, or for "System default" (no id) the engine's "default"
// entry when it lists one; nothing means forgetting the choice without asking the engine.
std::optional<QString> deviceTarget(const QList<ListedDevice>& devices, const QString& kind,
    const std::optional<QString>& picked);

QString deviceListError(const QString& error);
QString deviceSwitchError(const QString& error);

// The phone links row: whether Kivo is the handler is unknown until the host answers.
struct PhoneLinksRow {
    QString value;    // "Kivo" while Kivo is the handler
    QString subtitle;
    bool button = false; // "Make default"
    bool operator==(const PhoneLinksRow&) const = default;
};
PhoneLinksRow phoneLinksRow(std::optional<bool> isDefault);

} // namespace kivo::settings
