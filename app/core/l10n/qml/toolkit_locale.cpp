/*
 * Applies currentLanguage to Qt's default locale, the installed translators and the QML engine.
 * The constructor connects to the notifier and then calls apply() itself, so the first setup and
 * every later change take the same path. The translators belong to this object, and it takes them
 * out of the application before it frees them.
 */
#include "toolkit_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QQmlEngine>

namespace kivo::l10n {

QLocale toolkitLocale(AppLanguage language)
{
    return language == AppLanguage::fa ? QLocale(QLocale::Persian, QLocale::Iran)
                                       : QLocale(QLocale::English, QLocale::UnitedStates);
}

ToolkitLocale::ToolkitLocale(QQmlEngine* engine, QObject* parent)
    : QObject(parent)
    , m_engine(engine)
{
    connect(LocaleNotifier::instance(), &LocaleNotifier::changed, this, &ToolkitLocale::apply);
    apply();
}

ToolkitLocale::~ToolkitLocale()
{
    for (const auto& t : m_translators)
        QCoreApplication::removeTranslator(t.get());
}

void ToolkitLocale::apply()
{
    const AppLanguage language = currentLanguage;
    // m_applied starts empty, so the first call goes through; a later signal that leaves the
    // language unchanged ends here.
    if (m_applied == language)
        return;
    m_applied = language;
    const QLocale locale = toolkitLocale(language);
    QLocale::setDefault(locale);
    for (const auto& t : m_translators)
        QCoreApplication::removeTranslator(t.get());
    m_translators.clear();
    // English is what Qt is written in: nothing to load.
    if (language != AppLanguage::en) {
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* catalogue : {"qtbase", "qtdeclarative"}) {
            auto t = std::make_unique<QTranslator>();
            if (t->load(locale, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)
                && QCoreApplication::installTranslator(t.get()))
                m_translators.push_back(std::move(t));
        }
    }
    // Comes last, so that bindings evaluated again by retranslate() find the new locale and
    // translators.
    if (m_engine) {
        m_engine->setUiLanguage(code(language));
        m_engine->retranslate();
    }
}

} // namespace kivo::l10n
