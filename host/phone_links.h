#pragma once
// Phone links (tel:, callto:, sip:) given to Kivo on its command line, by this launch or by a
// later one. Links that arrive before App has installed its handler wait, in order, and are
// handed over by "ready". The same channel tells App whether Kivo is the desktop's default
// handler of the three schemes and makes it so.
#include "host_channel.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace kivo::host {

// Whether `link` is a tel:, callto: or sip: link (the scheme in any case).
bool isPhoneLink(const QString& link);

class PhoneLinks : public QObject {
    Q_OBJECT
public:
    // At most this many links wait for App; older ones give way to newer ones.
    static constexpr int kMaxPending = 8;

    explicit PhoneLinks(QString desktopId = QStringLiteral("kivo.desktop"), QObject* parent = nullptr);
    void attach(channel::BinaryMessenger* messenger);
    // Leaves the channel before its messenger goes; links then wait as before "ready".
    void detach();
    // A link Kivo was asked to open: passed to App, kept until it is ready, or, when it is
    // not a phone link, logged and dropped.
    void open(const QString& link);
    const QStringList& pending() const { return m_pending; }

private:
    void isDefault(std::function<void(bool)> answer);
    void makeDefault(int index, channel::ReplyCallback reply);

    QString m_desktopId;
    std::unique_ptr<HostChannel> m_channel;
    QStringList m_pending;
    bool m_ready = false;
};

} // namespace kivo::host
