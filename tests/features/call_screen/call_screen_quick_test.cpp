// The call screen and the banner in QML, with an engine that shows the calls each test gives
// it and writes down what the views ask of it.
#include "fake_calls.h"
#include "fake_texting.h"
#include "features/calls/dial_pad_model.h"
#include "quick_test_setup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>

Q_IMPORT_QML_PLUGIN(Kivo_CallScreenPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

class FakeCallsObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(QStringList ops READ ops NOTIFY opsChanged)
    // What the screen asked of the chats ("reply <number> <text>", "sms <number> <channel>").
    Q_PROPERTY(QStringList texted READ texted NOTIFY opsChanged)
public:
    FakeCallsObject(std::shared_ptr<kivo::fakes::FakeCallEngine> engine, std::shared_ptr<QStringList> texted,
        kivo::state::Container* c, QObject* parent)
        : QObject(parent), m_engine(std::move(engine)), m_texted(std::move(texted)), m_container(c)
    {
    }
    QStringList ops() const { return m_engine->ops; }
    QStringList texted() const { return *m_texted; }
    // The calls as a fixture writes them, the shown one first.
    Q_INVOKABLE void show(const QVariantList& calls)
    {
        QList<kivo::sip::CallInfo> list;
        for (const QVariant& v : calls)
            list << kivo::fakes::callFromJson(QJsonObject::fromVariantMap(v.toMap()), QDateTime::currentDateTime());
        m_engine->show(list);
        m_container->flush();
    }
    Q_INVOKABLE void clearOps()
    {
        m_engine->ops.clear();
        m_texted->clear();
    }
    Q_INVOKABLE void notice(const QString& text)
    {
        m_container->notifier(kivo::sip::callNoticeProvider).show(text);
        m_container->flush();
    }

Q_SIGNALS:
    void opsChanged();

private:
    std::shared_ptr<kivo::fakes::FakeCallEngine> m_engine;
    std::shared_ptr<QStringList> m_texted;
    kivo::state::Container* m_container;
};

namespace {
QPointer<FakeCallsObject> current;
} // namespace

class CallScreenSetup : public kivo::test::QuickTestSetup {
    Q_OBJECT
public Q_SLOTS:
    void applicationAvailable()
    {
        kivo::test::QuickTestSetup::applicationAvailable();
        qmlRegisterSingletonType<FakeCallsObject>("Kivo.Testing", 1, 0, "FakeCalls", [](QQmlEngine*, QJSEngine*) -> QObject* {
            QQmlEngine::setObjectOwnership(current, QQmlEngine::CppOwnership);
            return current;
        });
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        std::shared_ptr<kivo::fakes::FakeCallEngine> fake;
        std::shared_ptr<QStringList> texted;
        kivo::state::Container* c = kivo::test::prepareQuickEngine(engine, [&fake, &texted](kivo::state::Container& c) {
            // Two colleagues for the transfer and add pads to suggest; no test shows a call with them.
            const QJsonArray people{
                QJsonObject{{"extension", "1301"}, {"displayName", "Reza Karimi"}, {"username", "reza"}},
                QJsonObject{{"extension", "1302"}, {"displayName", "Mina Sadeghi"}, {"username", "mina"}}};
            fake = kivo::fakes::useFakeCalls(c, QJsonObject{{"directory", people}});
            // Every caller can be texted, on one SMS channel; a reply to 09350000000 fails.
            texted = kivo::fakes::useFakeTexting(c, QJsonObject{{"sms", true}, {"quickReply", true},
                {"channels", QJsonArray{QJsonObject{{"id", "ch1"}, {"name", "Office SMS"}}}},
                {"failing", QJsonArray{"09350000000"}}});
            // The phone panel's keys make no sound here.
            c.overrideWith(kivo::calls::padSoundsProvider, kivo::state::overrideValue(kivo::calls::padSoundsProvider,
                kivo::calls::PadSounds{[](const QString&) {}, [] {}}));
        });
        current = new FakeCallsObject(fake, texted, c, engine);
    }
};

QUICK_TEST_MAIN_WITH_SETUP(call_screen, CallScreenSetup)

#include "call_screen_quick_test.moc"
