/*
 * Restarts a countdown on each key press, mouse press, focus gain or input method event; when it
 * runs out, the application's cursor flash time goes to 0. The constructor reads the platform's
 * flash time before anything here overwrites it, and waking puts that value back.
 */
#include "caret_rest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>

namespace kivo::widgets {

namespace {

// The platform's blink, or a usual one where the platform asks for none worth keeping.
int platformFlashTime()
{
    const int t = QGuiApplication::styleHints()->cursorFlashTime();
    return t > 0 ? t : 1000;
}

} // namespace

CaretRest::CaretRest(std::shared_ptr<state::Clock> clock, QObject* parent)
    : QObject(parent)
    , m_clock(std::move(clock))
    , m_flashTime(platformFlashTime())
{
    QCoreApplication::instance()->installEventFilter(this);
    wake();
}

CaretRest::~CaretRest()
{
    if (m_rest)
        m_rest->cancel();
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
    case QEvent::InputMethod:
        wake();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CaretRest::wake()
{
    // Dropping the old timer makes the rest count from the latest input: keys at 0 s and 6 s end
    // the blinking at 16 s.
    if (m_rest)
        m_rest->cancel();
    if (!m_blinking) {
        m_blinking = true;
        QGuiApplication::styleHints()->setCursorFlashTime(m_flashTime);
    }
    m_rest = m_clock->after(kBlinkFor, [this] {
        m_blinking = false;
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    });
}

} // namespace kivo::widgets
