#pragma once
// The window's own buttons (the window has no frame): which of close, minimise and zoom it
// shows, and on which side of the title strip, as the desktop lays out its own.
#include "core/state/container.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace kivo::widgets {

// Each side's buttons as the desktop draws them from left to right in a left-to-right
// interface: "close", "minimize" and "maximize" (zoom), each at most once in all.
struct WindowButtonLayout {
    QStringList start;
    QStringList end;
    bool operator==(const WindowButtonLayout&) const = default;
};

// Minimise, zoom and close at the end, where most desktops put them.
WindowButtonLayout defaultWindowButtonLayout();

// A desktop's button layout in its settings' form, "close,minimize:maximize" (the start side
// before the colon); other buttons the desktop knows (menus, icons, spacers) are left out.
// Nothing for a text that names no button in a form we know.
std::optional<WindowButtonLayout> parseWindowButtonLayout(const QString& text);

// Asks the desktop for its button layout once and answers on the event loop (nothing when
// it cannot tell).
using ButtonLayoutReader = std::function<void(std::function<void(std::optional<QString>)>)>;
extern const state::Provider<ButtonLayoutReader> buttonLayoutReaderProvider;

// The default until the desktop has answered, then the desktop's layout when it gave one.
class WindowButtonsController : public state::Notifier<WindowButtonLayout> {
public:
    WindowButtonLayout build(state::Ref& ref) override;
};
extern const state::NotifierProvider<WindowButtonsController> windowButtonLayoutProvider;

} // namespace kivo::widgets
