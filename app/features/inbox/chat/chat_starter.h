#pragma once
// Starting a conversation from the Inbox: it decides the first step (the people picker, the
// question chat or SMS, or the SMS sheet on the filtered channel), offers the colleagues and
// the SMS channels, checks a typed number, and asks the server for the conversation. The new
// conversation opens through the pending conversation, once the reloaded list holds it.
//
//   ChatStarter { id: starter; onStep: kind => ...; onFailed: message => toast(message) }
//   starter.begin(); starter.startChat(["reza"]); starter.startSms(channel, "0912 123 4567")
#include "core/state/view_model.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivo::inbox {

class ChatStarter : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // [{username, name, avatarVersion}]: the colleagues without a direct chat yet.
    Q_PROPERTY(QVariantList people READ people NOTIFY prepared)
    // [{id, name}]: the SMS channels a conversation may be started on.
    Q_PROPERTY(QVariantList channels READ channels NOTIFY prepared)
    // The channel the SMS sheet starts on.
    Q_PROPERTY(QString presetChannel READ presetChannel NOTIFY prepared)
public:
    // QML makes it with the app's container; tests and the gallery hand their own.
    using ViewModel::ViewModel;

    QVariantList people() const { return m_people; }
    QVariantList channels() const { return m_channels; }
    QString presetChannel() const { return m_preset; }

    // Works out the first step and announces it with `step`.
    Q_INVOKABLE void begin();
    // The answer to the question chat or SMS.
    Q_INVOKABLE void chose(bool sms);
    // "" for a number that can be sent to, else what is wrong with it (English).
    Q_INVOKABLE QString smsProblem(const QString& typed) const;
    // The picker's ticks after a tap on `username`: added at the end, or taken out.
    Q_INVOKABLE QStringList toggled(const QStringList& chosen, const QString& username) const;
    Q_INVOKABLE void startChat(const QStringList& usernames);
    Q_INVOKABLE void startSms(const QString& channel, const QString& typed);

Q_SIGNALS:
    void prepared();
    // "people", "choice" or "sms".
    void step(const QString& kind);
    void failed(const QString& text);
    // The server made the conversation; the list opens it once it holds it.
    void started(const QString& id);

private:
    void offer(const QString& kind);
    void opened(const QString& id);

    QVariantList m_people;
    QVariantList m_channels;
    QString m_preset;
    quint64 m_generation = 0;
};

} // namespace kivo::inbox
