#pragma once
// The interface preferences as providers of the state container. Each controller holds one
// preference of language.json: it starts with its state at creation and takes the stored value
// once the file has been read; `set` saves the value. All of them share one file store, so
// their writes run one at a time.
#include "language_preference.h"
#include "preferences.h"
#include "core/state/container.h"

#include <memory>

namespace kivo::l10n {

// The store of language.json in the application support folder; tests override it with one
// in a temporary folder. Code outside this area that writes language.json (the holiday skip of
// the application-icon manager) writes through it too.
extern const state::Provider<std::shared_ptr<PreferenceStore>> languageStoreProvider;

// The session as the language controller needs it. Settled without a session until the
// session area follows its sessionProvider here.
extern const state::Provider<SessionSnapshot> languageSessionProvider;

// Whether glass is the look when the user has chosen none: where the window can draw it. The
// root follows the renderer here (Qt Quick's software renderer draws no glass).
extern const state::Provider<bool> liquidGlassByDefaultProvider;

// A controller over one plain preference object; the state follows it.
template <class P, class T>
class PreferenceNotifier : public state::Notifier<T> {
public:
    const P& preference() const { return *m_pref; }

protected:
    T adopt(std::unique_ptr<P> pref)
    {
        m_pref = std::move(pref);
        QObject::connect(m_pref.get(), &PreferenceBase::changed, m_pref.get(),
            [this, alive = this->alive()] {
                if (!alive.expired())
                    this->setState(m_pref->state());
            });
        return m_pref->state();
    }
    std::unique_ptr<P> m_pref;
};

class LanguageController : public state::Notifier<AppLanguage> {
public:
    AppLanguage build(state::Ref& ref) override;
    void set(AppLanguage language) { m_pref->set(language); }
    bool chosen() const { return m_pref->chosen(); }
    const LanguagePreference& preference() const { return *m_pref; }

private:
    std::unique_ptr<LanguagePreference> m_pref;
};

class DigitsController : public PreferenceNotifier<DigitsPreference, DigitsMode> {
public:
    DigitsMode build(state::Ref& ref) override;
    void set(DigitsMode mode) { m_pref->set(mode); }
};

class KeypadLatinController : public PreferenceNotifier<KeypadLatinPreference, bool> {
public:
    bool build(state::Ref& ref) override;
    void set(bool latin) { m_pref->set(latin); }
};

class HolidayIconsController : public PreferenceNotifier<HolidayIconsPreference, bool> {
public:
    bool build(state::Ref& ref) override;
    void set(bool on) { m_pref->set(on); }
};

class PickCounter : public state::Notifier<int> {
public:
    int build(state::Ref&) override { return 0; }
    void bump() { setState(state() + 1); }
};

class AppIconController : public PreferenceNotifier<AppIconPreference, QString> {
public:
    QString build(state::Ref& ref) override;
    void set(const QString& iconId) { m_pref->set(iconId); }
};

class RecentsSeenController : public PreferenceNotifier<RecentsSeenPreference, qint64> {
public:
    qint64 build(state::Ref& ref) override;
    void markSeen() { m_pref->markSeen(); }
};

class AnswerWithController : public PreferenceNotifier<AnswerWithPreference, AnswerWith> {
public:
    AnswerWith build(state::Ref& ref) override;
    void set(AnswerWith value) { m_pref->set(value); }
};

class CallLookController : public PreferenceNotifier<CallLookPreference, CallLook> {
public:
    CallLook build(state::Ref& ref) override;
    void set(CallLook value) { m_pref->set(value); }
};

class LiquidGlassController : public PreferenceNotifier<LiquidGlassPreference, bool> {
public:
    bool build(state::Ref& ref) override;
    void set(bool on) { m_pref->set(on); }
};

class GroupRepeatedCallsController : public PreferenceNotifier<GroupRepeatedCallsPreference, bool> {
public:
    bool build(state::Ref& ref) override;
    void set(bool on) { m_pref->set(on); }
};

class ContactsOnPhone : public PreferenceNotifier<ContactsOnPhonePreference, bool> {
public:
    bool build(state::Ref& ref) override;
    void set(bool on) { m_pref->set(on); }
};

extern const state::NotifierProvider<LanguageController> languageProvider;
extern const state::NotifierProvider<DigitsController> digitsProvider;
extern const state::NotifierProvider<KeypadLatinController> keypadLatinProvider;
extern const state::NotifierProvider<HolidayIconsController> holidayIconsProvider;
extern const state::NotifierProvider<AppIconController> appIconProvider;
extern const state::NotifierProvider<PickCounter> appIconPickedProvider;
extern const state::NotifierProvider<RecentsSeenController> recentsSeenProvider;
extern const state::NotifierProvider<AnswerWithController> answerWithProvider;
extern const state::NotifierProvider<CallLookController> callLookProvider;
extern const state::NotifierProvider<LiquidGlassController> liquidGlassProvider;
extern const state::NotifierProvider<GroupRepeatedCallsController> groupRepeatedCallsProvider;
extern const state::NotifierProvider<ContactsOnPhone> contactsOnPhoneProvider;

} // namespace kivo::l10n
