/*
 * Carries one modal's answer from its view to the JavaScript promise its opener holds. answer()
 * only stores the value and close() settles with it, so the promise stays pending until the view
 * has closed.
 */
#include "modal_request.h"

namespace kivo::widgets {

ModalRequest::ModalRequest(Kind kind, QJSEngine* engine, QJSValue actions, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_engine(engine)
    , m_actions(std::move(actions))
    , m_answer(kind == Kind::confirm ? QVariant(false) : QVariant())
{
    // A promise runs its function at once, so both settling functions can be taken out here and
    // called later from C++.
    QJSValue parts = engine->evaluate(QStringLiteral(
        "(function () { var p = {}; p.promise = new Promise(function (ok, fail) { p.ok = ok; p.fail = fail; }); return p; })()"));
    m_promise = parts.property(QStringLiteral("promise"));
    m_resolve = parts.property(QStringLiteral("ok"));
    m_reject = parts.property(QStringLiteral("fail"));
}

void ModalRequest::answer(const QJSValue& value)
{
    // m_answer only notes that an answer came; the value itself is kept in m_value.
    if (!m_answer.give(QVariant(true)))
        return;
    switch (m_kind) {
    case Kind::confirm: m_value = QJSValue(value.toBool()); break;
    case Kind::choice:
    // With two actions, index 1 yields the second one's value; an index without an entry yields
    // undefined.
    case Kind::rowMenu: m_value = m_actions.property(quint32(value.toInt())).property(QStringLiteral("value")); break;
    case Kind::sheet: m_value = value; break;
    }
}

void ModalRequest::close()
{
    if (!m_answer.close())
        return;
    const QJSValue undefined(QJSValue::UndefinedValue);
    // Closed without an answer, a confirm gives false and the other kinds undefined.
    QJSValue result = m_answer.answered() ? m_value : (m_kind == Kind::confirm ? QJSValue(false) : undefined);
    if (m_kind == Kind::rowMenu) {
        // The picked callback runs once the menu has gone; what it throws is the menu's error.
        const QJSValue picked = result;
        result = undefined;
        if (picked.isCallable()) {
            const QJSValue out = picked.call();
            // call() hands back a thrown exception as an error value; the return keeps the promise
            // from being resolved as well.
            if (out.isError()) {
                settle(m_reject, out);
                return;
            }
        }
    }
    settle(m_resolve, result);
}

void ModalRequest::settle(QJSValue with, const QJSValue& value)
{
    with.call({ value });
    // Deletion waits for the event loop, because the view's own call to close() may still be
    // running.
    if (m_view)
        m_view->deleteLater();
    deleteLater();
}

} // namespace kivo::widgets
