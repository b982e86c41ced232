#pragma once
// The Connection page for QML: the lines' registration (or that the server cannot be reached),
// the server's host and the engine's log, all followed live. Texts are English for the views to translate; log lines are shown
// as they stand.
//
//   ConnectionPageModel { id: connection }
//   SettingsRow { title: "Status"; value: L10n.tr(connection.status); subtitle: connection.statusError }
#include "core/state/view_model.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::settings {

class ConnectionPageModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString statusError READ statusError NOTIFY statusChanged)
    Q_PROPERTY(QString server READ server NOTIFY statusChanged)
    Q_PROPERTY(QStringList log READ log NOTIFY logChanged)
    Q_PROPERTY(QString logCount READ logCount NOTIFY logChanged)
public:
    explicit ConnectionPageModel(QObject* parent = nullptr);
    explicit ConnectionPageModel(state::Container* container, QObject* parent = nullptr);

    QString status() const { return m_status; }
    QString statusError() const { return m_error; }
    QString server() const { return m_server; }
    QStringList log() const { return m_log; }
    QString logCount() const;

Q_SIGNALS:
    void statusChanged();
    void logChanged();

private:
    void updateStatus();

    QString m_status, m_error, m_server;
    QStringList m_log;
};

} // namespace kivo::settings
