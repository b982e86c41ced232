#pragma once
// The organisation's service codes for QML, and dialling one that needs nothing added.
//
//   PhoneCodesModel { id: codes }
//   codes.codes   // [{code, title, subtitle, tag, dials}], title and subtitle English
//   codes.dial("*72")
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::settings {

class PhoneCodesModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList codes READ codes NOTIFY changed)
public:
    explicit PhoneCodesModel(QObject* parent = nullptr);
    explicit PhoneCodesModel(state::Container* container, QObject* parent = nullptr);

    QVariantList codes() const { return m_codes; }
    // Dials the code directly through the call engine, on its first registered line.
    Q_INVOKABLE void dial(const QString& code);

Q_SIGNALS:
    void changed();

private:
    void update();

    QVariantList m_codes;
};

} // namespace kivo::settings
