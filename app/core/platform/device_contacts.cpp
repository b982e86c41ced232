/*
 * Resolves a number to a name. Numbers are reduced to a digit key so that different spellings meet
 * in one entry, and ContactNames tries its own map before the device's contacts. The provider
 * loads the contacts and reloads them on return to the foreground.
 */
#include "device_contacts.h"

#include "device_hooks.h"

namespace kivo::platform {

const DeviceContacts& DeviceContacts::empty()
{
    static const DeviceContacts none;
    return none;
}

std::optional<QString> DeviceContacts::key(const QString& number)
{
    QString digits;
    for (char32_t c : number.toUcs4()) {
        if (c >= U'0' && c <= U'9')
            digits.append(QChar(char16_t(c)));
        else if (c >= 0x06F0 && c <= 0x06F9)
            digits.append(QChar(char16_t(u'0' + (c - 0x06F0))));
        else if (c >= 0x0660 && c <= 0x0669)
            digits.append(QChar(char16_t(u'0' + (c - 0x0660))));
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Ten digits drop the country code or leading zero: "+12 345 678 9012" and "0345 678 9012"
    // both become "3456789012". Shorter numbers stay whole.
    return digits.size() > 10 ? digits.right(10) : digits;
}

std::optional<DeviceContact> DeviceContacts::find(const QString& number) const
{
    const std::optional<QString> k = key(number);
    if (!k)
        return std::nullopt;
    auto it = byNumber.constFind(*k);
    if (it == byNumber.constEnd())
        return std::nullopt;
    return *it;
}

void DeviceContacts::load(std::function<void(DeviceContacts)> done) { done(empty()); }

const state::AsyncProvider<DeviceContacts> deviceContactsProvider(
    "deviceContacts", [](state::Ref& ref, state::Resolver<DeviceContacts> done) {
        state::Container* c = &ref.container();
        auto conn = QObject::connect(AppLifecycle::instance(), &AppLifecycle::resumed, AppLifecycle::instance(),
            [c] { c->invalidate(deviceContactsProvider); });
        // The connection holds a bare container pointer, so it must be cut when this provider
        // state is disposed.
        ref.onDispose([conn] { QObject::disconnect(conn); });
        DeviceContacts::load([done](DeviceContacts contacts) { done(std::move(contacts)); });
    });

std::optional<QString> ContactNames::operator[](const QString& key) const
{
    // The map is matched on the exact text given, while find reduces it first; callers must look
    // up in the form they inserted.
    auto it = m_names.constFind(key);
    if (it != m_names.constEnd())
        return *it;
    if (auto found = m_contacts.find(key))
        return found->name;
    return std::nullopt;
}

ContactNames withDeviceContacts(QMap<QString, QString> names, const DeviceContacts& contacts)
{
    return ContactNames(std::move(names), contacts);
}

} // namespace kivo::platform
