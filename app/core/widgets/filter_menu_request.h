#pragma once
// FilterMenuRequest: one open filter menu as its view sees it. The view reports its first
// frame, asks to close with the tapped option's action, and reports when it is gone; the
// request runs the first action asked for, once, and settles the opener's promise.
#include "filter_menu_rules.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class FilterMenuRequest : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool open READ open NOTIFY stageChanged)
    Q_PROPERTY(bool closing READ closing NOTIFY stageChanged)
    Q_PROPERTY(bool ended READ ended NOTIFY stageChanged)
public:
    explicit FilterMenuRequest(QJSEngine* engine, QObject* parent = nullptr);

    QJSValue promise() const { return m_promise; }
    bool open() const { return m_life.stage() == filtermenu::MenuLife::Stage::Open; }
    bool closing() const { return m_life.stage() == filtermenu::MenuLife::Stage::Closing; }
    bool ended() const { return m_life.stage() == filtermenu::MenuLife::Stage::Ended; }

    // After the menu's first frame.
    Q_INVOKABLE void shown();
    // Starts closing with `then` (a function, or nothing) to run once the menu has gone;
    // false when closing had already started.
    Q_INVOKABLE bool close(const QJSValue& then = QJSValue());
    // The menu has gone (the glass settled on its button, or the card was taken down): runs
    // the action and settles the promise.
    Q_INVOKABLE void gone();

signals:
    void stageChanged();

private:
    QJSValue m_promise, m_resolve;
    QJSValue m_then;
    filtermenu::MenuLife m_life;
    bool m_settled = false;
};

} // namespace kivo::widgets
