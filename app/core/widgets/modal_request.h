#pragma once
// ModalRequest: the open alert, choice sheet, row menu or glass sheet, as its view sees it.
// The view calls answer() with what the user picked and close() once it has closed; the
// request then settles the promise its opener returned, and the view is taken away.
#include "sheet_action.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

namespace kivo::widgets {

class ModalRequest : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum class Kind { confirm, choice, rowMenu, sheet };
    // `actions` (a JS array of {label, value, ...}) for choice sheets and row menus.
    ModalRequest(Kind kind, QJSEngine* engine, QJSValue actions = {}, QObject* parent = nullptr);

    // The promise the opener returns.
    QJSValue promise() const { return m_promise; }
    // The view it settles; destroyed once the request is settled.
    void setView(QObject* view) { m_view = view; }

    // confirm: true for the confirming action; choice and row menus: the index of the picked
    // entry; sheets: the value the sheet closes with. Only the first answer counts.
    Q_INVOKABLE void answer(const QJSValue& value);
    // The view has closed: settles the promise (a row menu first runs the picked callback).
    Q_INVOKABLE void close();

private:
    void settle(QJSValue with, const QJSValue& value);

    Kind m_kind;
    QJSEngine* m_engine;
    QJSValue m_actions;
    QJSValue m_promise, m_resolve, m_reject;
    ModalAnswer m_answer;
    QJSValue m_value;
    QPointer<QObject> m_view;
};

} // namespace kivo::widgets
