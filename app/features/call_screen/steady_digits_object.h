#pragma once
// The runs of a steady-digit text for QML.
#include "steady_digits.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::call_screen {

class SteadyDigits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // [{text, number}] for the view.
    Q_INVOKABLE QVariantList runs(const QString& text) const;
};

} // namespace kivo::call_screen
