// The dial pad in QML, driven with the mouse and the keyboard, with an owner that records what
// the pad asks of it.
#include "features/calls/dial_pad_model.h"
#include "features/calls/dial_source.h"
#include "quick_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

using namespace kivo::calls;

// What a phone panel gives a pad: readiness, dialled numbers, the call-ID lookup (answered on
// the next turn of the event loop, from `answers`; an ID not there is not found) and calls.
class FakeDialOwner : public DialSource {
    Q_OBJECT
    Q_PROPERTY(QStringList history MEMBER m_history NOTIFY changed)
    Q_PROPERTY(QVariantMap answers MEMBER m_answers)
    Q_PROPERTY(QStringList requests MEMBER m_requests NOTIFY recorded)
    Q_PROPERTY(QStringList calls MEMBER m_calls NOTIFY recorded)
public:
    using DialSource::DialSource;
    bool ready() const override { return true; }
    bool connecting() const override { return false; }
    QString statusText() const override { return {}; }
    QList<DialMatch> matches(const QString&) const override { return {}; }
    QStringList history() const override { return m_history; }
    bool findsCalls() const override { return true; }
    void findCall(const QString& callId, std::function<void(CallLookup)> done) override
    {
        m_requests << callId;
        Q_EMIT recorded();
        const QVariant answer = m_answers.value(callId);
        QTimer::singleShot(0, this, [answer, done] {
            done(answer.isValid() ? CallLookup{CallLookup::number, answer.toString()} : CallLookup{});
        });
    }
    void call(const QString& number) override
    {
        m_calls << number;
        Q_EMIT recorded();
    }
    Q_INVOKABLE void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

Q_SIGNALS:
    void recorded();

private:
    QStringList m_history;
    QVariantMap m_answers;
    QStringList m_requests;
    QStringList m_calls;
};

class CallsSetup : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable() { qmlRegisterType<FakeDialOwner>("Kivo.CallsTesting", 1, 0, "FakeDialOwner"); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        kivo::test::prepareQuickEngine(engine, [](kivo::state::Container& c) {
            c.overrideWith(padSoundsProvider,
                kivo::state::overrideValue(padSoundsProvider, PadSounds{[](const QString&) {}, [] {}}));
        });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(calls, CallsSetup)

#include "calls_quick_test.moc"
