#pragma once
// The device's address book as the screens ask it for the name of a number. On the desktop the
// address book is always empty, so lookups answer only from the names App already knows.
#include "core/state/container.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace kivo::platform {

struct DeviceContact {
    QString name;
};

struct DevicePerson {
    QString name;
    QStringList numbers;
};

class DeviceContacts {
public:
    QHash<QString, DeviceContact> byNumber;
    QList<DevicePerson> people;

    static const DeviceContacts& empty();
    // Persian and Arabic-Indic digits folded to ASCII, everything else dropped, the last 10
    // digits kept; none when no digit remains.
    static std::optional<QString> key(const QString& number);
    std::optional<DeviceContact> find(const QString& number) const;
    // The device's contacts: always empty on the desktop.
    static void load(std::function<void(DeviceContacts)> done);

    bool operator==(const DeviceContacts& o) const { return byNumber.isEmpty() && o.byNumber.isEmpty() && people.isEmpty() && o.people.isEmpty(); }
};

// Read once and kept; read again whenever the application comes back to the foreground.
extern const state::AsyncProvider<DeviceContacts> deviceContactsProvider;

// Names by number: the caller's map first (directory, service codes, ...), then the device's
// contacts.
class ContactNames {
public:
    ContactNames(QMap<QString, QString> names, DeviceContacts contacts)
        : m_names(std::move(names))
        , m_contacts(std::move(contacts))
    {
    }
    std::optional<QString> operator[](const QString& key) const;
    void insert(const QString& key, const QString& name) { m_names.insert(key, name); }
    void remove(const QString& key) { m_names.remove(key); }
    QStringList keys() const { return m_names.keys(); }
    qsizetype size() const { return m_names.size(); }

private:
    QMap<QString, QString> m_names;
    DeviceContacts m_contacts;
};

ContactNames withDeviceContacts(QMap<QString, QString> names, const DeviceContacts& contacts);

} // namespace kivo::platform
