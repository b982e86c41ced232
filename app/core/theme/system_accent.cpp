/*
 * Turns the saved choice, the user's switch and the application's activation into one state:
 * following with a colour, or not following. Building starts an asynchronous read of the file, and
 * a saved yes goes through apply, the same path that set uses. Answers come later, so each is
 * checked against the controller's lifetime and, for colour reads, against a generation number.
 */
#include "system_accent.h"

#include "appearance_file.h"

#include <QGuiApplication>

namespace kivo::theme {

const state::Provider<SystemAccentReader> systemAccentReaderProvider("systemAccentReader", [](state::Ref&) {
    return SystemAccentReader([](AccentCallback done) { readPortalAccent(QDBusConnection::sessionBus(), std::move(done)); });
});

const state::Provider<QString> appearanceFileProvider("appearanceFile", [](state::Ref&) {
    return state::appDataFile(QStringLiteral("appearance.json"));
});

const state::NotifierProvider<SystemAccentController> systemAccentProvider("systemAccentProvider");

SystemAccentController::SystemAccentController() = default;

// The connection's context is the application, not this controller, so it would otherwise outlive
// it.
SystemAccentController::~SystemAccentController() { QObject::disconnect(m_lifecycle); }

SystemAccentState SystemAccentController::build(state::Ref& ref)
{
    m_reader = ref.read(systemAccentReaderProvider);
    m_file = std::make_unique<state::JsonStore>(ref.read(appearanceFileProvider));
    // Drops the link of an earlier build, so one activation does not refresh twice.
    QObject::disconnect(m_lifecycle);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        std::weak_ptr<bool> alive = this->alive();
        m_lifecycle = QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
            [this, alive](Qt::ApplicationState s) {
                if (!alive.expired() && s == Qt::ApplicationActive)
                    refresh();
            });
    }
    std::weak_ptr<bool> alive = this->alive();
    // A choice made through set while the file was loading wins over the file. A missing document
    // or a saved no leaves the initial state as it is.
    m_file->read([this, alive](std::optional<QJsonDocument> doc) {
        if (alive.expired() || m_chosen || !doc || !parseAppearance(*doc))
            return;
        apply(true, {});
    });
    return {};
}

// Stopping takes effect at once, while starting waits for the colour. `then` runs after the state
// has settled and is dropped along with a superseded read.
void SystemAccentController::apply(bool on, std::function<void()> then)
{
    // For example, set(true) takes generation 1 and a quick set(false) takes 2; the late colour
    // for 1 is then ignored and cannot turn following back on.
    const quint64 gen = ++m_generation;
    if (!on) {
        setState({});
        if (then)
            then();
        return;
    }
    std::weak_ptr<bool> alive = this->alive();
    m_reader([this, alive, gen, then = std::move(then)](std::optional<QColor> colour) {
        if (alive.expired() || gen != m_generation)
            return;
        setState(colour ? SystemAccentState { true, colour } : SystemAccentState {});
        if (then)
            then();
    });
}

void SystemAccentController::set(bool on)
{
    m_chosen = true;
    // Saves the state reached, not the wish: if no colour could be read after set(true), following
    // is false and that is what is written.
    apply(on, [this] { m_file->write(appearanceDocument(state().following)); });
}

void SystemAccentController::refresh()
{
    if (!state().following)
        return;
    // Not incremented: a refresh must not cancel an apply that is waiting, but an apply cancels
    // the refresh.
    const quint64 gen = m_generation;
    std::weak_ptr<bool> alive = this->alive();
    m_reader([this, alive, gen](std::optional<QColor> colour) {
        if (alive.expired() || gen != m_generation || !state().following)
            return;
        // A failed read keeps the last known colour, and an unchanged one does not set the state
        // again.
        if (colour && colour != state().color)
            setState({ true, colour });
    });
}

} // namespace kivo::theme
