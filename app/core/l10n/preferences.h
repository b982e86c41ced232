#pragma once
// The small interface preferences kept in language.json, each a controller whose state is the
// preference; LanguageController lives in language_controller.h.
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

class DigitsController : public Preference<DigitsMode> {
public:
    explicit DigitsController(PreferenceStore& store, QObject* parent = nullptr);
};

class KeypadLatinController : public Preference<bool> {
public:
    explicit KeypadLatinController(PreferenceStore& store, QObject* parent = nullptr);
};

class HolidayIconsController : public Preference<bool> {
public:
    explicit HolidayIconsController(PreferenceStore& store, QObject* parent = nullptr);
};

// Counts the icon picks, so the application-icon manager can react to a pick of the same icon.
class PickCounter : public PreferenceBase {
public:
    using PreferenceBase::PreferenceBase;
    int state() const { return m_count; }
    void bump()
    {
        ++m_count;
        emit changed();
    }

private:
    int m_count = 0;
};

class AppIconController : public Preference<QString> {
public:
    AppIconController(PreferenceStore& store, PickCounter& picks, QObject* parent = nullptr);
    // Every pick counts, also a pick of the icon already shown; the icon is written after.
    void set(const QString& iconId);

private:
    PickCounter& m_picks;
};

using Clock = std::function<qint64()>; // milliseconds since the epoch
qint64 systemClockMs();

class RecentsSeenController : public Preference<qint64> {
public:
    RecentsSeenController(PreferenceStore& store, Clock clock = systemClockMs, QObject* parent = nullptr);
    // Now, written every time.
    void markSeen();

protected:
    std::optional<qint64> loadedValue(const OrderedJsonObject& file) override;

private:
    Clock m_clock;
};

class AnswerWithController : public Preference<AnswerWith> {
public:
    explicit AnswerWithController(PreferenceStore& store, QObject* parent = nullptr);
};

class CallLookController : public Preference<CallLook> {
public:
    explicit CallLookController(PreferenceStore& store, QObject* parent = nullptr);
};

class LiquidGlassController : public Preference<bool> {
public:
    explicit LiquidGlassController(PreferenceStore& store, QObject* parent = nullptr);
};

class GroupRepeatedCallsController : public Preference<bool> {
public:
    explicit GroupRepeatedCallsController(PreferenceStore& store, QObject* parent = nullptr);
};

class ContactsOnPhone : public Preference<bool> {
public:
    explicit ContactsOnPhone(PreferenceStore& store, QObject* parent = nullptr);
};

// The answer mode and call look read once from the file, for code outside the controllers.
struct CallStyle {
    AnswerWith answerWith = AnswerWith::buttons;
    CallLook look = CallLook::kivo;
};
CallStyle savedCallStyle(const QString& folder);

} // namespace kivo::l10n
