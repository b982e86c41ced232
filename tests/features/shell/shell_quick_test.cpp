// The shell's QML face, each test file against a container of its own that is signed in to a
// world of fakes (FakeHome.change alters it), with a small office loaded (colleagues, calls) and
// the search's actions and the call engine's operations written to a log the tests read
// through ShellTest.
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/platform/device_contacts.h"
#include "core/sip/sip_providers.h"
#include "fake_home.h"
#include "features/shell/app_shortcuts.h"
#include "features/shell/search_session.h"
#include "quick_test_setup.h"

#include <QJsonObject>

#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

// Prepares each QML engine with a container of fakes and a control object the QML tests drive it
// by. ShellSetup registers the test types once, then makes a ShellTestControl for each engine and
// keeps it in controls until QML first asks for the ShellTest singleton. The control's setUp
// replaces the providers the shell reads, and its setCall publishes calls through the scripted
// engine. Row actions and call operations go to the same log, so a test can check their order
// across both. The plugins are imported here because static QML plugins are not linked in by
// themselves.
Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

using namespace kivo;

namespace {

api::Colleague person(const QString& name, const QString& ext)
{
    api::Colleague c;
    c.displayName = name;
    c.extension = ext;
    // Only the first word, lowered: "Alireza Kamali" gets the username "alireza".
    c.username = name.section(u' ', 0, 0).toLower();
    return c;
}

api::CallRecord callWith(const QString& id, const QString& number)
{
    api::CallRecord c;
    c.id = id;
    c.number = number;
    c.direction = api::CallRecordDirection::outbound;
    c.answered = true;
    c.startedAt = QDateTime(QDate(2026, 12, 1), QTime(9, 30));
    return c;
}

// A call engine with one call the tests set; its operations are logged.
class ScriptedEngine : public sip::IdleSipService {
public:
    // The log belongs to the ShellTestControl that makes this engine; the engine only holds a
    // pointer to it, so it must not be used after the control is gone.
    explicit ScriptedEngine(QStringList* log) : m_log(log) {}
    void show(const QList<sip::CallInfo>& calls) { publishCalls(calls); }
    void answer(const QString& id) override { *m_log << "answer " + id; }
    void hangup(const QString& id) override { *m_log << "hangup " + id; }
    // The flag prints as 0 or 1, so muting the test call writes "mute c1 1".
    void setMuted(const QString& id, bool on) override { *m_log << QStringLiteral("mute %1 %2").arg(id).arg(on); }
    void setHeld(const QString& id, bool on) override { *m_log << QStringLiteral("hold %1 %2").arg(id).arg(on); }

private:
    QStringList* m_log;
};

} // namespace

class ShellTestControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList log READ log NOTIFY logChanged)
public:
    QStringList log() const { return m_log; }
    Q_INVOKABLE void clearLog()
    {
        m_log.clear();
        Q_EMIT logChanged();
    }
    Q_INVOKABLE void note(const QString& line)
    {
        m_log << line;
        Q_EMIT logChanged();
    }
    Q_INVOKABLE void setCallerPanes(int n) { m_panes = n; }
    // A call in the given phase ("ringing", "dialing", "active"), or none for "".
    Q_INVOKABLE void setCall(const QString& phase, bool incoming = false, bool muted = false, bool held = false)
    {
        QList<sip::CallInfo> calls;
        if (!phase.isEmpty()) {
            sip::CallInfo::Fields f;
            // The ID is fixed, so calling setCall again changes the state of the same call instead
            // of adding another, and the log's operations always name c1.
            f.id = QStringLiteral("c1");
            f.direction = incoming ? sip::CallDirection::incoming : sip::CallDirection::outgoing;
            // "ended" is understood too, and any other text that is not empty falls through to
            // dialing, a misspelt phase included.
            f.phase = phase == "ringing" ? sip::CallPhase::ringing
                : phase == "active"      ? sip::CallPhase::active
                : phase == "ended"       ? sip::CallPhase::ended
                                         : sip::CallPhase::dialing;
            f.muted = muted;
            f.held = held;
            calls << sip::CallInfo(f);
        }
        // The list is published even when it is empty, which is how setCall("") takes the call
        // away. setUp must have run before this, as it makes the engine.
        m_engine->show(calls);
        // Flushed at once so that QML can check the new state right after setCall returns.
        state::Container::app()->flush();
    }

    // The lambdas bound here capture this control, so it has to outlive their use by the
    // container. The data sources answer inside their build, which spares the QML tests any wait
    // for loading.
    void setUp(state::Container& c)
    {
        m_engine = std::make_shared<ScriptedEngine>(&m_log);
        c.overrideWith(sip::sipServiceProvider,
            state::overrideValue(sip::sipServiceProvider, std::shared_ptr<sip::SipService>(m_engine)));
        c.overrideWith(data::directoryProvider, std::make_shared<state::AsyncProvider<api::DirectoryResult>>(
            "directory", [](state::Ref&, auto done) {
                // Two of the names begin with "Ali", so one text can find more than one contact.
                done(api::DirectoryResult{true, {person("Ali Yazdi", "215"), person("Alireza Kamali", "216"),
                                                    person("Sara Moradi", "204")}});
            }));
        c.overrideWith(data::historyProvider, std::make_shared<state::AsyncProvider<api::HistoryPage>>(
            "history", [](state::Ref&, auto done) {
                api::HistoryPage page;
                // h2 goes to Ali Yazdi's extension, while h1 has a number that nobody in this
                // directory has.
                page.calls = {callWith("h1", "09125550000"), callWith("h2", "215")};
                done(page);
            }));
        c.overrideWith(data::voicemailProvider, std::make_shared<state::AsyncProvider<QList<api::Voicemail>>>(
            "voicemail", [](state::Ref&, auto done) { done({}); }));
        c.overrideWith(data::phoneCodesProvider, std::make_shared<state::AsyncProvider<QList<api::PhoneCode>>>(
            "codes", [](state::Ref&, auto done) { done({}); }));
        c.overrideWith(platform::deviceContactsProvider,
            std::make_shared<state::AsyncProvider<platform::DeviceContacts>>(
                "contacts", [](state::Ref&, auto done) { done(platform::DeviceContacts{}); }));
        shell::SearchActions a;
        a.placeCall = [this](const QString& n) { note("call " + n); };
        a.openCaller = [this](const QString& n, const QString& name, bool) { note("caller " + n + " " + name); };
        a.showCallDetails = [this](const api::CallRecord& call, const QString&, bool) { note("details " + call.id); };
        // Reads the count when asked, so setCallerPanes takes effect in the middle of a test.
        a.mountedCallerPanes = [this] { return m_panes; };
        c.overrideWith(shell::searchActionsProvider, state::overrideValue(shell::searchActionsProvider, a));
        // No desktop coordinator here: the menus act on the shell alone.
        c.overrideWith(shell::windowCommandsProvider, state::overrideValue(shell::windowCommandsProvider, {}));
    }

Q_SIGNALS:
    void logChanged();

private:
    QStringList m_log;
    int m_panes = 0;
    std::shared_ptr<ScriptedEngine> m_engine;
};

// One control per test file's engine; the engine owns it.
static QHash<QQmlEngine*, ShellTestControl*> controls;

class ShellSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        // This class does not derive from the common setup, so that setup's step has to be called
        // by hand.
        kivo::test::QuickTestSetup().applicationAvailable();
        qmlRegisterSingletonType<kivo::fakes::FakeHomeObject>("Kivo.Testing", 1, 0, "FakeHome",
            [](QQmlEngine* engine, QJSEngine*) -> QObject* { return new kivo::fakes::FakeHomeObject(engine); });
        // take removes the entry as it hands the control over: from then on the QML engine owns
        // the singleton and deletes it.
        qmlRegisterSingletonType<ShellTestControl>("Kivo.ShellTest", 1, 0, "ShellTest",
            [](QQmlEngine* engine, QJSEngine*) -> QObject* { return controls.take(engine); });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        auto* control = new ShellTestControl;
        // Stored before the engine is prepared, so the control is there when QML first asks for
        // ShellTest.
        controls.insert(engine, control);
        // Covers an engine whose tests never touched ShellTest: its control is still in the hash
        // and is deleted here. If QML did take it, take returns null and the delete does nothing.
        QObject::connect(engine, &QObject::destroyed, [engine] { delete controls.take(engine); });
        kivo::test::prepareQuickEngine(engine, [control](state::Container& c) {
            // The world of fakes is laid first and the control's own overrides follow, so the
            // office and the logged actions are put on top of it.
            kivo::fakes::useHomeWorld(c, QJsonObject());
            control->setUp(c);
        });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(shell, ShellSetup)

#include "shell_quick_test.moc"
