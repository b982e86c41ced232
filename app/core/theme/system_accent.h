#pragma once
// Following the desktop's accent colour: the choice is kept in appearance.json, the
// colour is read from the desktop when following starts and again whenever the
// application becomes active.
#include "portal_settings.h"
#include "core/state/container.h"
#include "core/state/json_store.h"

#include <QColor>
#include <QMetaObject>
#include <optional>

namespace kivo::theme {

// following is true only while the interface follows the desktop's accent and that
// colour could be read; color is the desktop's accent while following (the value the
// themes use), nothing otherwise.
struct SystemAccentState {
    bool following = false;
    std::optional<QColor> color;
    bool operator==(const SystemAccentState&) const = default;
};

// Asks the desktop for its accent once and answers on the event loop (see readPortalAccent).
using SystemAccentReader = std::function<void(AccentCallback)>;

// Seams: where the accent comes from and where the choice is kept (tests override both).
extern const state::Provider<SystemAccentReader> systemAccentReaderProvider;
extern const state::Provider<QString> appearanceFileProvider;

class SystemAccentController : public state::Notifier<SystemAccentState> {
public:
    SystemAccentController();
    ~SystemAccentController() override;
    SystemAccentState build(state::Ref& ref) override;

    // Follow the desktop's accent (or stop), then save the resulting choice.
    void set(bool on);
    // Read the accent again while following; a changed colour rebuilds the themes.
    void refresh();

private:
    void apply(bool on, std::function<void()> then);

    SystemAccentReader m_reader;
    std::unique_ptr<state::JsonStore> m_file;
    quint64 m_generation = 0;  // drops answers of superseded reads
    bool m_chosen = false;     // set() ran before the file was read: the file no longer counts
    QMetaObject::Connection m_lifecycle;
};

extern const state::NotifierProvider<SystemAccentController> systemAccentProvider;

} // namespace kivo::theme
