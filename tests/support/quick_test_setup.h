#pragma once
// What a Qt Quick Test executable sets up before its QML tests run: a container of its own
// whose preferences live in a temporary folder, the import path of our modules, and the
// singleton KivoTest through which tests switch the preferences.
//
//   #include "quick_test_setup.h"
//   Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin) ...
//   QUICK_TEST_MAIN_WITH_SETUP(widgets, kivo::test::QuickTestSetup)
//   #include "<this file>.moc"   (not needed: the class is declared here)
#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/preference_folder.h"
#include "core/theme/system_accent.h"

#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>

namespace kivo::test {

class KivoTestControl : public QObject {
    Q_OBJECT
public:
    explicit KivoTestControl(state::Container& c)
        : m_container(c)
    {
    }
    // The liquid-glass preference, applied at once.
    Q_INVOKABLE void setGlass(bool on)
    {
        m_container.notifier(l10n::liquidGlassProvider).set(on);
        m_container.flush();
    }
    // "en" or "fa", applied at once.
    Q_INVOKABLE void setLanguage(const QString& code)
    {
        m_container.notifier(l10n::languageProvider).set(code == QLatin1String("fa") ? l10n::AppLanguage::fa : l10n::AppLanguage::en);
        m_container.flush();
    }

private:
    state::Container& m_container;
};

class QuickTestSetup : public QObject {
    Q_OBJECT
public:
    QuickTestSetup()
    {
        theme::usePreferenceFolder(m_container, m_dir.path());
        m_container.overrideWith(theme::systemAccentReaderProvider,
            state::overrideValue(theme::systemAccentReaderProvider,
                theme::SystemAccentReader([](theme::AccentCallback done) { done(std::nullopt); })));
        state::Container::setApp(&m_container);
    }
    ~QuickTestSetup() override { state::Container::setApp(nullptr); }

public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        qmlRegisterSingletonInstance("Kivo.Test", 1, 0, "KivoTest", &m_control);
    }

private:
    QTemporaryDir m_dir;
    state::Container m_container;
    KivoTestControl m_control { m_container };
};

} // namespace kivo::test
