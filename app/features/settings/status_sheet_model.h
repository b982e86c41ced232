#pragma once
// The user's status for the status sheet and the settings' status row: the current status
// with its label, line, colour and glyph, the four toggles, the duration chips, and what a
// toggle or chip sends. It follows ownStatusProvider; it keeps no status of its own.
//
//   StatusSheetModel { id: status; onFailed: message => KivoKit.showToast(view, message, {error: true}) }
//   status.toggle("dnd"); status.choose(30)
#include "core/api/endpoint_results.h"
#include "core/state/view_model.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::settings {

class StatusSheetModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString code READ code NOTIFY changed)
    // English (tr in the view).
    Q_PROPERTY(QString label READ label NOTIFY changed)
    // Translated: the description, or "Until" and the end.
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(QColor colour READ colour NOTIFY changed)
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    // {code, label, colour, icon, selected}, in the table's order.
    Q_PROPERTY(QVariantList toggles READ toggles NOTIFY changed)
    // {label, minutes, selected}; empty while available.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
public:
    explicit StatusSheetModel(QObject* parent = nullptr);
    explicit StatusSheetModel(state::Container* container, QObject* parent = nullptr);

    QString code() const;
    QString label() const;
    QString line() const;
    QColor colour() const;
    QString icon() const;
    QVariantList toggles() const;
    QVariantList chips() const;

    // A toggle: the status with the minutes left of the current one ("available": none).
    Q_INVOKABLE void toggle(const QString& code);
    // A chip: the current status for `minutes` (0 no end, -1 until 08:00 tomorrow).
    Q_INVOKABLE void choose(int minutes);

Q_SIGNALS:
    void changed();
    // A change was refused: the server's text, for an error toast.
    void failed(const QString& text);

private:
    void set(const QString& code, int minutes);
    api::OwnStatus current() const;
    QDateTime now() const;

};

} // namespace kivo::settings
