#pragma once
// The small interface preferences kept in language.json, each a controller whose state is the
// preference; LanguagePreference lives in language_preference.h.
#include "app_language.h"
#include "preference.h"

#include <QString>
#include <functional>
#include <memory>

namespace kivo::l10n {

inline const QString languageFileName = QStringLiteral("language.json");

enum class CallLook { kivo, ursaMajor, aurora, gradient, black };
QString name(CallLook look);
QString label(CallLook look); // English; shown through tr
std::optional<CallLook> callLookFromName(const QString& name);

enum class AnswerWith { buttons, slider };
QString name(AnswerWith answer);
QString label(AnswerWith answer);
std::optional<AnswerWith> answerWithFromName(const QString& name);

class DigitsPreference : public Preference<DigitsMode> {
public:
    explicit DigitsPreference(PreferenceStore& store, QObject* parent = nullptr);
};

class KeypadLatinPreference : public Preference<bool> {
public:
    explicit KeypadLatinPreference(PreferenceStore& store, QObject* parent = nullptr);
};

class HolidayIconsPreference : public Preference<bool> {
public:
    explicit HolidayIconsPreference(PreferenceStore& store, QObject* parent = nullptr);
};

class AppIconPreference : public Preference<QString> {
public:
    // `onPick` runs on every pick, also a pick of the icon already shown, before the write.
    AppIconPreference(PreferenceStore& store, std::function<void()> onPick, QObject* parent = nullptr);
    void set(const QString& iconId);

private:
    std::function<void()> m_onPick;
};

using MsClock = std::function<qint64()>; // milliseconds since the epoch
qint64 systemClockMs();

class RecentsSeenPreference : public Preference<qint64> {
public:
    RecentsSeenPreference(PreferenceStore& store, MsClock clock = systemClockMs, QObject* parent = nullptr);
    // Now, written every time.
    void markSeen();

protected:
    std::optional<qint64> loadedValue(const OrderedJsonObject& file) override;

private:
    MsClock m_clock;
};

class AnswerWithPreference : public Preference<AnswerWith> {
public:
    explicit AnswerWithPreference(PreferenceStore& store, QObject* parent = nullptr);
};

class CallLookPreference : public Preference<CallLook> {
public:
    explicit CallLookPreference(PreferenceStore& store, QObject* parent = nullptr);
};

// Glass by default where the window can draw it (`byDefault`); a stored choice of either kind
// holds, since the default differs between renderers.
class LiquidGlassPreference : public Preference<bool> {
public:
    explicit LiquidGlassPreference(PreferenceStore& store, bool byDefault = true, QObject* parent = nullptr);
};

class GroupRepeatedCallsPreference : public Preference<bool> {
public:
    explicit GroupRepeatedCallsPreference(PreferenceStore& store, QObject* parent = nullptr);
};

class ContactsOnPhonePreference : public Preference<bool> {
public:
    explicit ContactsOnPhonePreference(PreferenceStore& store, QObject* parent = nullptr);
};

// The answer mode and call look read once from the file, for code outside the controllers.
struct CallStyle {
    AnswerWith answerWith = AnswerWith::buttons;
    CallLook look = CallLook::kivo;
};
CallStyle savedCallStyle(const QString& folder);

} // namespace kivo::l10n
