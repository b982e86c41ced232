/*
 * Prepares the signed-in devices for the settings views and sends the sign-out requests. update()
 * turns the session and the device list into ready-made, mostly translated members and then emits
 * changed(); it runs at construction and whenever the session, the list or the language changes.
 * The sign-out methods go through run(), which shows the toasts and invalidates the list provider,
 * so the result of a sign-out reaches the members through update() again.
 */
#include "devices_section.h"

#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "core/l10n/translation.h"
#include "core/session/session_providers.h"
#include "core/state/clock.h"
#include "devices_section_rules.h"

#include <QPointer>

namespace kivo::settings {

namespace {

const QVariantMap busyToast{{QStringLiteral("busy"), true}};
const QVariantMap doneToast;

// Translates each line by itself before joining, so that every lookup gets one whole text and not
// a joined block.
QString translatedLines(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l10n::tr(l);
    return out.join(u'\n');
}

// An exception_ptr can only be examined by rethrowing it, and it must not be null, so the callers
// test hasError() first. A 404 is taken to mean that the server does not offer the device list;
// anything else counts as an ordinary failure.
bool isMissingFeature(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const api::KivoApiException& e) {
        return e.status == 404;
    } catch (...) {
        return false;
    }
}

} // namespace

DevicesModel::DevicesModel(QObject* parent)
    : DevicesModel(state::Container::app(), parent)
{
}

DevicesModel::DevicesModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(session::sessionProvider, refresh);
    listen(data::signedInDevicesProvider, refresh);
    // The members hold text that is already translated, so a language change has to rebuild them.
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &DevicesModel::update);
    update();
}

void DevicesModel::update()
{
    // Read once, so that all rows of one update are measured against the same moment.
    const QDateTime now = m_container->read(state::clockProvider)->now();
    const session::SessionState s = m_container->read(session::sessionProvider);
    const auto* settled = s.settled();
    const std::optional<session::PhoneSession> current = settled ? *settled : std::nullopt;
    m_signedIn = current.has_value();
    const auto value = m_container->read(data::signedInDevicesProvider);
    m_list.reset();
    // A settled list is used even if the value also carries an error, so a failed refresh does not
    // empty the page. A 404 is the exception and drops the list.
    if (value.settled() && !(value.hasError() && isMissingFeature(value.error())))
        m_list = *value.settled();
    m_others.clear();
    m_addSubtitle.clear();
    m_hasThis = true;
    const PlatformTile machine = platformTile(QString::fromLatin1(kThisMachinePlatform));

    if (!m_list) {
        const QString named = current && current->profile ? current->profile->deviceName : QString();
        // "This device" is left untranslated and m_thisNamed is false, which tells the view that
        // this is a text of ours and not a device's own name.
        m_thisName = named.isEmpty() ? QStringLiteral("This device") : named;
        m_thisNamed = !named.isEmpty();
        m_thisIcon = machine.icon;
        m_thisShare = machine.share;
        // The order matters: a real failure is reported first, then loading shows no text, and
        // what remains, such as a 404 that is no longer loading, gives the hint to update the
        // server.
        if (value.hasError() && !isMissingFeature(value.error()))
            m_thisSubtitle = l10n::tr(QStringLiteral("Kivo could not list your other devices."));
        else if (value.isLoading() || (!value.settled() && !value.hasError()))
            m_thisSubtitle.clear();
        else
            m_thisSubtitle = l10n::tr(QStringLiteral("Update Kivo on your server to see and sign out your other devices here."));
        Q_EMIT changed();
        return;
    }

    const QStringList notes = deviceNotes(*m_list, now);
    QStringList noteTexts;
    for (const QString& n : notes)
        noteTexts << l10n::tr(n);
    const QString notesText = noteTexts.join(u' ');
    const auto me = m_list->current();
    // The list may come without an entry for this device; m_hasThis then turns false and the name,
    // icon and subtitle are not refreshed.
    m_hasThis = me.has_value();
    if (me) {
        const PlatformTile tile = platformTile(me->platform);
        m_thisName = me->name;
        m_thisNamed = true;
        m_thisIcon = tile.icon;
        m_thisShare = tile.share;
        m_thisSubtitle = l10n::tr(deviceKind(*me));
        // The notes appear in one place: here when no device can be added, otherwise below as the
        // subtitle of the add row.
        if (!m_list->canAdd && !notesText.isEmpty())
            m_thisSubtitle += u'\n' + notesText;
    }
    for (const api::SignedInDevice& d : m_list->others()) {
        const PlatformTile tile = platformTile(d.platform);
        m_others.append(QVariantMap{{QStringLiteral("id"), d.id}, {QStringLiteral("name"), d.name},
            {QStringLiteral("icon"), tile.icon}, {QStringLiteral("share"), tile.share},
            {QStringLiteral("subtitle"),
                translatedLines({deviceKind(d), d.managed ? QStringLiteral("Managed by your organization") : deviceActivity(d, now)})},
            {QStringLiteral("managed"), d.managed}});
    }
    if (m_list->canAdd)
        m_addSubtitle = notesText;
    Q_EMIT changed();
}

int DevicesModel::othersToSignOut() const
{
    // The namespace is spelled out because the member function of the same name would hide the
    // free one.
    return m_list ? settings::othersToSignOut(*m_list) : 0;
}

QVariantMap DevicesModel::details(const QString& id) const
{
    if (!m_list)
        return {};
    const QDateTime now = m_container->read(state::clockProvider)->now();
    // Searches all devices, this one included; an id that has left the list falls through to the
    // empty map.
    for (const api::SignedInDevice& d : m_list->devices) {
        if (d.id != id)
            continue;
        return {{QStringLiteral("title"), d.name}, {QStringLiteral("message"), translatedLines(detailsLines(d, now))},
            {QStringLiteral("signOut"), detailsOffersSignOut(*m_list, d)}};
    }
    return {};
}

QString DevicesModel::addRefusal() const
{
    const auto refusal = m_list ? settings::addRefusal(*m_list) : std::nullopt;
    return refusal ? l10n::tr(*refusal) : QString();
}

QStringList DevicesModel::knownIds() const
{
    QStringList ids;
    if (m_list) {
        for (const api::SignedInDevice& d : m_list->devices)
            ids << d.id;
    }
    return ids;
}

QVariantList DevicesModel::signOutChoices() const
{
    const auto choice = [](const QString& label, int value) {
        return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("destructive"), true}};
    };
    return {choice(QStringLiteral("Sign Out of This Device"), 1), choice(signOutOthersLabel(othersToSignOut()), 2)};
}

QString DevicesModel::signedInText(const QString& name) const
{
    return l10n::tr(QStringLiteral("“%1” is signed in.").arg(name));
}

void DevicesModel::signOutDevice(const QString& id)
{
    QString name;
    if (m_list) {
        // The name serves only the toasts. An id that is not listed leaves it empty, and the
        // request is still sent.
        for (const api::SignedInDevice& d : m_list->devices)
            name = d.id == id ? d.name : name;
    }
    run([id](api::KivoApi& api, auto done) { api.signOutDevice(id, std::move(done)); },
        QStringLiteral("Signing out “%1”…").arg(name), QStringLiteral("“%1” is signed out.").arg(name));
}

// The count comes from the caller and only words the closing toast; the request itself carries no
// number.
void DevicesModel::signOutOthers(int count)
{
    run([](api::KivoApi& api, auto done) { api.signOutOtherDevices(std::move(done)); },
        QStringLiteral("Signing out your other devices…"), signedOutOthersText(count));
}

void DevicesModel::run(std::function<void(api::KivoApi&, api::ApiCallback<api::SignedInDevices>)> request,
    const QString& busy, const QString& done)
{
    const auto client = m_container->read(session::apiProvider);
    // Without an API client nothing is sent and no toast appears.
    if (!client)
        return;
    // Emitted before the request, so the waiting toast comes first even if the answer arrives at
    // once.
    Q_EMIT toast(l10n::tr(busy), busyToast);
    QPointer<DevicesModel> self(this);
    state::Container* container = m_container;
    request(*client, [self, container, done](api::ApiResult<api::SignedInDevices> r) {
        if (self) {
            if (r.ok())
                Q_EMIT self->toast(l10n::tr(done), doneToast);
            else
                Q_EMIT self->failed(r.error().message());
        }
        // Outside the check on self, and reached after success and failure alike: the list is read
        // anew even when the page has closed meanwhile. That is why the container is captured
        // separately.
        container->invalidate(data::signedInDevicesProvider);
    });
}

} // namespace kivo::settings
