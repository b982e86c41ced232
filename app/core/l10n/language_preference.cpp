#include "language_preference.h"

#include <QDateTime>
#include <QLocale>
#include <QPointer>

namespace kivo::l10n {

LanguageHints systemLanguageHints()
{
    LanguageHints hints;
    for (const QString& tag : QLocale::system().uiLanguages())
        hints.localeTags << QString(tag).replace(u'_', u'-');
    hints.utcOffsetSeconds = QDateTime::currentDateTime().offsetFromUtc();
    return hints;
}

AppLanguage firstLanguage(const LanguageHints& hints)
{
    for (const QString& tag : hints.localeTags)
        if (tag.toLower().startsWith(QLatin1String("fa")))
            return AppLanguage::fa;
    if (hints.regionHints.contains(QLatin1String("ir")))
        return AppLanguage::fa;
    if (hints.utcOffsetSeconds == 3 * 3600 + 30 * 60)
        return AppLanguage::fa;
    return AppLanguage::en;
}

LanguagePreference::LanguagePreference(PreferenceStore& store, std::function<LanguageHints()> hints, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_hints(std::move(hints))
    , m_state(currentLanguage)
{
    m_store.read([this, guard = QPointer<LanguagePreference>(this)](const OrderedJsonObject& file) {
        if (guard)
            fileRead(file);
    });
}

void LanguagePreference::fileRead(const OrderedJsonObject& file)
{
    m_fileRead = true;
    if (m_loadingDone) {
        // The user picked a language while the file was read: their choice stands.
    } else if (auto stored = languageFromCode(file.value(QStringLiteral("language")).toString())) {
        const QJsonValue chosen = file.value(QStringLiteral("languageChosen"));
        m_chosen = !(chosen.isBool() && !chosen.toBool());
        apply(*stored);
        finishLoading();
    }
    // Whether the user has chosen is known only now, so an organisation language that came
    // earlier is weighed only now.
    if (auto pending = std::exchange(m_pendingAdoption, std::nullopt))
        adoptOrganization(*pending);
    if (!m_loadingDone && m_sessionSettled)
        sessionSettled(*m_sessionSettled);
}

void LanguagePreference::sessionChanged(const SessionSnapshot& session)
{
    if (!session.profileLanguage.isEmpty())
        adoptOrganization(session.profileLanguage);
    if (session.settled) {
        m_sessionSettled = session.hasSession;
        if (m_fileRead && !m_loadingDone)
            sessionSettled(session.hasSession);
    }
}

void LanguagePreference::sessionSettled(bool hasSession)
{
    if (hasSession) {
        // Signed in before languages could be saved: keep what is shown, as chosen.
        m_chosen = true;
        m_store.write(OrderedJsonObject{{QStringLiteral("language"), code(m_state)}});
    } else if (m_store.hasLocation()) {
        const AppLanguage guess = firstLanguage(m_hints());
        apply(guess);
        m_store.write(OrderedJsonObject{{QStringLiteral("language"), code(guess)}, {QStringLiteral("languageChosen"), false}});
    }
    finishLoading();
}

void LanguagePreference::adoptOrganization(const QString& languageCode)
{
    if (!m_fileRead) {
        m_pendingAdoption = languageCode;
        return;
    }
    if (m_chosen)
        return;
    const auto language = languageFromCode(languageCode);
    if (!language || *language == m_state)
        return;
    apply(*language);
    m_store.write(OrderedJsonObject{{QStringLiteral("language"), languageCode}, {QStringLiteral("languageChosen"), false}});
    // The organisation's language is now the saved one; the first-run steps have nothing
    // left to decide.
    finishLoading();
}

void LanguagePreference::set(AppLanguage language)
{
    m_chosen = true;
    finishLoading();
    if (language == m_state) {
        m_store.write(OrderedJsonObject{{QStringLiteral("languageChosen"), true}});
        return;
    }
    apply(language);
    m_store.write(OrderedJsonObject{{QStringLiteral("language"), code(language)}, {QStringLiteral("languageChosen"), true}});
}

void LanguagePreference::apply(AppLanguage language)
{
    // The global first, so views rebuilt by the state change already translate with it.
    setCurrentLanguage(language);
    if (m_state == language)
        return;
    m_state = language;
    emit changed();
}

void LanguagePreference::finishLoading()
{
    if (m_loadingDone)
        return;
    m_loadingDone = true;
    emit loaded();
}

} // namespace kivo::l10n
