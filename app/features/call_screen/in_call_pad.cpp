/*
 * Serves the dial pads shown during a call: suggestions come from an inner PhonePanelModel, and a
 * dialled number goes to the screen set from outside, as an added call or a transfer depending on
 * adding.
 */
#include "in_call_pad.h"

namespace kivo::call_screen {

InCallPad::InCallPad(QObject* parent)
    : InCallPad(state::Container::app(), parent)
{
}

InCallPad::InCallPad(state::Container* container, QObject* parent)
    : calls::DialSource(parent)
    , m_matcher(container)
{
    // Views listen to the pad and not to m_matcher, so without this they would keep outdated
    // suggestions.
    connect(&m_matcher, &calls::DialSource::changed, this, &calls::DialSource::changed);
}

void InCallPad::setScreen(CallScreenModel* screen)
{
    if (m_screen == screen)
        return;
    m_screen = screen;
    Q_EMIT screenChanged();
}

void InCallPad::setAdding(bool adding)
{
    if (m_adding == adding)
        return;
    m_adding = adding;
    Q_EMIT addingChanged();
}

QList<calls::DialMatch> InCallPad::matches(const QString& text) const
{
    // An empty field offers no recent numbers here: the pad is for someone new, mid-call.
    if (text.isEmpty())
        return {};
    return m_matcher.matches(text);
}

void InCallPad::call(const QString& number)
{
    // The QPointer also turns null when the screen is destroyed, and the number is then dropped.
    if (!m_screen)
        return;
    if (m_adding)
        m_screen->addCall(number);
    else
        m_screen->transferTo(number);
}

} // namespace kivo::call_screen
