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

#include "core/state/clock.h"
#include "core/state/fake_clock.h"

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
    // Timers asked for from now on wait for advanceClock, however long the machine takes over
    // an event; releaseClock brings the real clock back.
    Q_INVOKABLE void holdClock()
    {
        auto& c = *state::Container::app();
        if (!m_real)
            m_real = c.read(state::clockProvider);
        m_held = std::make_shared<state::FakeClock>(m_real->now());
        useClock(m_held);
    }
    Q_INVOKABLE void advanceClock(int ms)
    {
        if (m_held)
            m_held->advance(std::chrono::milliseconds(ms));
    }
    Q_INVOKABLE void releaseClock()
    {
        if (!m_held)
            return;
        m_held.reset();
        useClock(m_real);
    }

private:
    static void useClock(std::shared_ptr<state::Clock> clock)
    {
        auto& c = *state::Container::app();
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::move(clock)));
        c.invalidate(state::clockProvider);
        c.flush();
    }

    std::shared_ptr<state::Clock> m_real;
    std::shared_ptr<state::FakeClock> m_held;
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
