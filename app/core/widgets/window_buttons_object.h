#pragma once
// KivoWindowButtons: the window buttons each side of the title strip shows (see
// window_buttons.h), for WindowButtons.
#include "core/state/container.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class WindowButtonsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoWindowButtons)
    QML_SINGLETON
    // "close", "minimize" and "maximize", left to right in a left-to-right interface.
    Q_PROPERTY(QStringList start READ start NOTIFY changed)
    Q_PROPERTY(QStringList end READ end NOTIFY changed)
public:
    explicit WindowButtonsObject(QObject* parent = nullptr);
    static WindowButtonsObject* create(QQmlEngine*, QJSEngine*) { return new WindowButtonsObject; }

    QStringList start() const { return m_start; }
    QStringList end() const { return m_end; }

signals:
    void changed();

private:
    QStringList m_start;
    QStringList m_end;
    state::Subscription m_sub;
};

} // namespace kivo::widgets
