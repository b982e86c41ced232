/*
 * Decides which buttons the title strip shows and on which side. The controller starts with the
 * default layout and replaces it once the portal read delivers a text that parses; otherwise the
 * default stays. The reader is itself a provider, so the controller gets it through its Ref and
 * does not call the portal directly.
 */
#include "window_buttons.h"

#include "core/theme/portal_settings.h"

namespace kivo::widgets {

WindowButtonLayout defaultWindowButtonLayout()
{
    return {{}, {QStringLiteral("minimize"), QStringLiteral("maximize"), QStringLiteral("close")}};
}

std::optional<WindowButtonLayout> parseWindowButtonLayout(const QString& text)
{
    const QStringList sides = text.split(QLatin1Char(':'));
    // Splitting an empty text still yields one part, so the number of sides alone would not catch
    // it.
    if (text.trimmed().isEmpty() || sides.size() > 2)
        return std::nullopt;
    static const QStringList known{QStringLiteral("close"), QStringLiteral("minimize"), QStringLiteral("maximize")};
    WindowButtonLayout layout;
    QStringList seen;
    for (int side = 0; side < sides.size(); ++side) {
        QStringList& into = side == 0 ? layout.start : layout.end;
        for (const QString& part : sides[side].split(QLatin1Char(','))) {
            const QString name = part.trimmed();
            // The first mention wins across both sides: "close:minimize,close" puts close at the
            // start and only minimize at the end.
            if (known.contains(name) && !seen.contains(name)) {
                seen << name;
                into << name;
            }
        }
    }
    // A layout of only other things ("appmenu:") says the desktop shows no buttons at all;
    // one that names nothing we know of is a form we cannot read.
    if (seen.isEmpty() && !text.contains(QLatin1Char(':')))
        return std::nullopt;
    return layout;
}

const state::Provider<ButtonLayoutReader> buttonLayoutReaderProvider("buttonLayoutReader", [](state::Ref&) {
    return ButtonLayoutReader([](std::function<void(std::optional<QString>)> done) {
        theme::readPortalText(QDBusConnection::sessionBus(), QStringLiteral("org.gnome.desktop.wm.preferences"),
            QStringLiteral("button-layout"), std::move(done));
    });
});

const state::NotifierProvider<WindowButtonsController> windowButtonLayoutProvider("windowButtonLayout");

WindowButtonLayout WindowButtonsController::build(state::Ref& ref)
{
    const ButtonLayoutReader read = ref.read(buttonLayoutReaderProvider);
    // The answer can arrive after this controller is gone, so the callback tests this weak pointer
    // before it touches the captured this.
    std::weak_ptr<bool> alive = this->alive();
    if (read) {
        read([this, alive](std::optional<QString> text) {
            if (alive.expired() || !text)
                return;
            if (const auto layout = parseWindowButtonLayout(*text))
                setState(*layout);
        });
    }
    return defaultWindowButtonLayout();
}

} // namespace kivo::widgets
