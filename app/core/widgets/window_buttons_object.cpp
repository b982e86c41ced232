/*
 * Mirrors the shared button layout into the QML object, copying both sides before changed is
 * emitted so that bindings read a matching pair.
 */
#include "window_buttons_object.h"

#include "core/theme/theme_inputs.h"
#include "window_buttons.h"

namespace kivo::widgets {

WindowButtonsObject::WindowButtonsObject(QObject* parent)
    : QObject(parent)
{
    m_sub = theme::appContainer().listen(windowButtonLayoutProvider, [this](const WindowButtonLayout& layout) {
        m_start = layout.start;
        m_end = layout.end;
        emit changed();
    }, true);
}

} // namespace kivo::widgets
