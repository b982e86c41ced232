#pragma once
// The interface language: the user's choice, the first-run guess and the adoption of the
// organisation's language while the user has not chosen one.
#include "app_language.h"
#include "preference_store.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace kivo::l10n {

// What the first-run guess looks at.
struct LanguageHints {
    QStringList localeTags;   // preferred locales as tags such as "fa-IR", "en-US"
    QStringList regionHints;  // none on the desktop
    int utcOffsetSeconds = 0; // the local time zone's current offset
};
LanguageHints systemLanguageHints();
AppLanguage firstLanguage(const LanguageHints& hints);

// What the controller needs of the session: whether it has finished loading (a failed load
// counts as finished without a session), whether there is one, and the language of its
// profile (its current value, or the last one it had while loading or failing; empty when
// not set).
struct SessionSnapshot {
    bool settled = false;
    bool hasSession = false;
    QString profileLanguage;
    bool operator==(const SessionSnapshot&) const = default;
};

class LanguagePreference : public QObject {
    Q_OBJECT
public:
    LanguagePreference(PreferenceStore& store, std::function<LanguageHints()> hints = systemLanguageHints,
        QObject* parent = nullptr);

    AppLanguage state() const { return m_state; }
    bool chosen() const { return m_chosen; }

    // The user's choice in the settings.
    void set(AppLanguage language);
    // The session's state, each time it changes (and once at start when it is already known).
    void sessionChanged(const SessionSnapshot& session);
    // Follows the organisation's language while the user has not chosen one.
    void adoptOrganization(const QString& languageCode);

signals:
    void changed();
    void loaded(); // the loading steps have finished

private:
    void fileRead(const OrderedJsonObject& file);
    void sessionSettled(bool hasSession);
    void apply(AppLanguage language);
    void finishLoading();

    PreferenceStore& m_store;
    std::function<LanguageHints()> m_hints;
    AppLanguage m_state;
    bool m_chosen = false;
    bool m_fileRead = false;
    bool m_loadingDone = false;
    std::optional<bool> m_sessionSettled;   // hasSession, once the session has finished loading
    std::optional<QString> m_pendingAdoption; // an organisation language that came before the file
};

} // namespace kivo::l10n
