/*
 * Ties the stages kept by MenuLife to a JavaScript promise: m_life decides whether a close counts,
 * while the script function and the promise's resolver are held here.
 */
#include "filter_menu_request.h"

namespace kivo::widgets {

FilterMenuRequest::FilterMenuRequest(QJSEngine* engine, QObject* parent)
    : QObject(parent)
{
    QJSValue parts = engine->evaluate(QStringLiteral(
        "(function () { var p = {}; p.promise = new Promise(function (ok) { p.ok = ok; }); return p; })()"));
    m_promise = parts.property(QStringLiteral("promise"));
    m_resolve = parts.property(QStringLiteral("ok"));
}

void FilterMenuRequest::shown()
{
    m_life.opened();
    emit stageChanged();
}

bool FilterMenuRequest::close(const QJSValue& then)
{
    QJSValue action = then;
    // MenuLife gets a do-nothing function just to record that there is an action; the callable
    // itself waits in m_then.
    if (!m_life.close(action.isCallable() ? filtermenu::MenuLife::Action([] {}) : filtermenu::MenuLife::Action()))
        return false;
    m_then = action.isCallable() ? action : QJSValue();
    emit stageChanged();
    return true;
}

void FilterMenuRequest::gone()
{
    if (m_settled)
        return;
    m_settled = true;
    const bool run = m_life.ended().has_value();
    emit stageChanged();
    QJSValue then = m_then;
    // Emptied before any script runs, and m_settled already stops a second call.
    m_then = QJSValue();
    m_resolve.call();
    if (run && then.isCallable())
        then.call();
}

} // namespace kivo::widgets
