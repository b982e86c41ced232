#pragma once
// The usual setup of a Qt Quick Test: each QML file's engine finds our modules and gets a
// container of its own (prepareQuickEngine), plus the singleton KivoTest through which tests
// switch that container's preferences.
//
//   #include "quick_test_setup.h"
//   Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin) ...
//   QUICK_TEST_MAIN_WITH_SETUP(widgets, kivo::test::QuickTestSetup)
// List this header among the test's SOURCES so that its classes are run through moc.
#include "quick_test_support.h"

#include <QObject>
#include <QQmlEngine>

namespace kivo::test {

class KivoTestControl : public QObject {
    Q_OBJECT
public:
    // The liquid-glass preference, applied at once.
    Q_INVOKABLE void setGlass(bool on)
    {
        auto& c = *state::Container::app();
        c.notifier(l10n::liquidGlassProvider).set(on);
        c.flush();
    }
    // "en" or "fa", applied at once.
    Q_INVOKABLE void setLanguage(const QString& code)
    {
        auto& c = *state::Container::app();
        c.notifier(l10n::languageProvider).set(code == QLatin1String("fa") ? l10n::AppLanguage::fa : l10n::AppLanguage::en);
        c.flush();
    }
};

class QuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        qmlRegisterSingletonType<KivoTestControl>("Kivo.Test", 1, 0, "KivoTest",
            [](QQmlEngine*, QJSEngine*) -> QObject* { return new KivoTestControl; });
    }
    void qmlEngineAvailable(QQmlEngine* engine) { prepareQuickEngine(engine); }
};

} // namespace kivo::test
