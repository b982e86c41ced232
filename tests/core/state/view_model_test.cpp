// What the view models' frame guarantees: a model made by QML reads the app's container, a
// null container leaves a model inert, and what a model follows ends with it.
#include "core/state/view_model.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

using namespace kivo::state;

namespace {

class Count : public Notifier<int> {
public:
    int build(Ref&) override { return 0; }
    void bump() { setState(state() + 1); }
};
const NotifierProvider<Count> countProvider("count");
// Released once nothing listens to it, which is how a forgotten subscription shows.
const Provider<int> heldProvider("held", [](Ref& ref) { return ref.watch(countProvider); }, Dispose::Auto);

// A model as the features write one: it listens to the count one way and emits on the other.
class Probe : public ViewModel {
    Q_OBJECT
public:
    explicit Probe(QObject* parent = nullptr)
        : Probe(Container::app(), parent)
    {
    }
    explicit Probe(Container* container, QObject* parent = nullptr)
        : ViewModel(container, parent)
    {
        listen(heldProvider, [this](const int& v) { heard.push_back(v); });
        emitOnChange(heldProvider, &Probe::changed);
    }
    std::vector<int> heard;

Q_SIGNALS:
    void changed();
};

// A model with no set-up of its own takes the frame's constructors as they are.
class Bare : public ViewModel {
    Q_OBJECT
public:
    using ViewModel::ViewModel;
};

struct AppContainer {
    explicit AppContainer(Container* c) { Container::setApp(c); }
    ~AppContainer() { Container::setApp(nullptr); }
};

} // namespace

TEST(ViewModel, FollowsWhileItLivesAndLetsGoWithIt)
{
    Container c;
    auto model = std::make_unique<Probe>(&c);
    int changes = 0;
    QObject::connect(model.get(), &Probe::changed, [&] { ++changes; });
    c.notifier(countProvider).bump();
    c.flush();
    c.notifier(countProvider).bump();
    c.flush();
    EXPECT_EQ(model->heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(model->container(), &c);

    model.reset();
    c.notifier(countProvider).bump();
    c.flush();
    EXPECT_FALSE(c.exists(heldProvider)) << "the model's subscriptions must end with it";
}

TEST(ViewModel, ANullContainerLeavesTheModelInert)
{
    Probe model(static_cast<Container*>(nullptr));
    EXPECT_EQ(model.container(), nullptr);
    EXPECT_TRUE(model.heard.empty());
    Bare bare(static_cast<Container*>(nullptr));
    EXPECT_EQ(bare.container(), nullptr);
}

TEST(ViewModel, ModelsMadeWithoutAContainerReadTheAppsOne)
{
    Container c;
    AppContainer app(&c);
    qmlRegisterType<Probe>("Kivo.Test.State", 1, 0, "Probe");
    qmlRegisterType<Bare>("Kivo.Test.State", 1, 0, "Bare");

    QQmlEngine engine;
    for (const char* type : {"Probe", "Bare"}) {
        QQmlComponent component(&engine);
        component.setData(QByteArray("import Kivo.Test.State\n") + type + " {}", QUrl());
        std::unique_ptr<QObject> made(component.create());
        ASSERT_TRUE(made) << type << ": " << component.errorString().toStdString();
        EXPECT_EQ(static_cast<ViewModel*>(made.get())->container(), &c) << type;
    }

    Probe inCode;
    c.notifier(countProvider).bump();
    c.flush();
    EXPECT_EQ(inCode.heard, std::vector<int>{1});
}

#include "view_model_test.moc"
