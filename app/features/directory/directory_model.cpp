/*
 * Turns the directory result and the session into rows for QML, and forwards row actions to the
 * calls, texting and navigation code. A change in either provider runs update(), which renews the
 * people, their name keys and the user's own extension and then runs refilter(); a change of
 * filter or search runs refilter() alone. m_rows holds indices into m_people, and m_keys runs
 * parallel to it, so new people need new keys and new rows before anything reads them. QML names a
 * colleague by extension, which listed() looks up.
 */
#include "directory_model.h"

#include "core/api/failure_text.h"
#include "core/call_ui/texting.h"
#include "core/data/data_providers.h"
#include "core/l10n/translation.h"
#include "core/navigation/navigation.h"
#include "core/session/session_providers.h"
#include "core/widgets/presence_text.h"
#include "directory_actions.h"
#include "directory_log.h"
#include "directory_rules.h"
#include "features/calls/place_call.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace kivo::directory {

DirectoryModel::DirectoryModel(QObject* parent)
    : DirectoryModel(state::Container::app(), parent)
{
}

DirectoryModel::DirectoryModel(state::Container* container, QObject* parent)
    : QAbstractListModel(parent)
    , ContainerLink(container)
{
    // Without a container nothing is loaded: the state stays Loading, and the methods that need
    // the container return early.
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(data::directoryProvider, refresh);
    listen(session::sessionProvider, refresh);
    update();
}

void DirectoryModel::update()
{
    const auto value = m_container->read(data::directoryProvider);
    const session::SessionState s = m_container->read(session::sessionProvider);
    // Points into s, which must stay a local for as long as current is used. With no session
    // inside, or none settled yet, m_own is empty and hides no one.
    const std::optional<session::PhoneSession>* current = s.settled();
    m_own = current && *current ? QStringList{(*current)->extension()} : QStringList();
    m_failure.clear();
    if (const api::DirectoryResult* d = value.settled()) {
        m_people = d->people;
        m_live = d->live;
    } else if (value.hasError()) {
        m_people.clear();
        m_failure = api::failureText(value.error());
        qCWarning(directoryLog) << "the directory did not load:" << m_failure;
    } else {
        m_people.clear();
    }
    m_keys = nameKeys(m_people);
    m_loaded = value.settled() != nullptr;
    m_failed = value.hasError();
    refilter();
}

void DirectoryModel::refilter()
{
    beginResetModel();
    m_rows = visibleRows(m_people, m_keys, m_own, m_availableOnly, m_key);
    endResetModel();
    m_empty = {};
    // The search field stays while the filter hides everyone.
    m_searchable = !m_rows.isEmpty() || !visibleRows(m_people, m_keys, m_own, false, QString()).isEmpty();
    // With five colleagues, all offline, and "Available" on, m_rows is empty but the unfiltered
    // pass finds five: m_searchable is true, so the third argument is false and the fourth true.
    m_listState = widgets::listStateOf(m_loaded, m_failed, !m_searchable, m_rows.isEmpty());
    if (m_listState == widgets::ListState::Empty || m_listState == widgets::ListState::NoMatch) {
        // Whether anyone is left before the search is applied. In the example above it is false
        // even while searching, so the text is the one for no colleagues, not "No matches".
        const bool filtered = !m_rows.isEmpty() || !visibleRows(m_people, m_keys, m_own, m_availableOnly, QString()).isEmpty();
        m_empty = directory::emptyText(filtered, !m_key.isEmpty());
    }
    // Emitted last, once rows, list state and empty text agree, because the QML properties all
    // notify through it.
    Q_EMIT changed();
}

int DirectoryModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant DirectoryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // A row is mapped to an index into m_people, since hidden colleagues leave gaps: with m_rows
    // {0, 2}, row 1 is the third colleague.
    const api::Colleague& c = m_people[m_rows[index.row()]];
    switch (role) {
    case displayNameRole:
        return c.displayName;
    case usernameRole:
        return c.username;
    case extensionRole:
        return c.extension;
    case presenceRole:
        return m_live ? widgets::presenceName(kitPresence(c.presence)) : QString();
    case avatarVersionRole:
        return int(c.avatarVersion);
    case subtitleRole:
        return rowSubtitle(c, m_live, m_live ? widgets::presenceText(kitPresence(c.presence), c.lastSeenAt) : QString());
    case canMessageRole:
        return !c.username.isEmpty();
    }
    return {};
}

QHash<int, QByteArray> DirectoryModel::roleNames() const
{
    return {{displayNameRole, "displayName"}, {usernameRole, "username"}, {extensionRole, "extension"},
        {presenceRole, "presence"}, {avatarVersionRole, "avatarVersion"}, {subtitleRole, "subtitle"},
        {canMessageRole, "canMessage"}};
}

void DirectoryModel::setAvailableOnly(bool on)
{
    if (on == m_availableOnly)
        return;
    m_availableOnly = on;
    refilter();
}

void DirectoryModel::setQuery(const QString& query)
{
    // Compared as typed, so going from "Rez" to "rez" filters again although the key stays the
    // same. A query of blanks alone has an empty key and hides no one.
    if (query == m_query)
        return;
    m_query = query;
    m_key = searchKey(query);
    refilter();
}

void DirectoryModel::reload()
{
    if (m_container)
        m_container->invalidate(data::directoryProvider);
}

void DirectoryModel::refresh(const QJSValue& done)
{
    // The lambda selects the std::function overload below. A done that is not callable is ignored.
    refresh([done]() mutable {
        if (done.isCallable())
            done.call();
    });
}

void DirectoryModel::refresh(std::function<void()> done)
{
    if (!m_container)
        return;
    // The answer may come after the model is destroyed; done is then not called.
    QPointer<DirectoryModel> self(this);
    navigation::reloadSection(*m_container, navigation::AppSection::contacts, [self, done](std::exception_ptr) {
        if (self && done)
            done();
    });
}

// Searches the rows shown, so the user's own entry and filtered-out colleagues are not found, and
// the first of equal extensions wins. The pointer is into m_people and must not be kept past the
// next update().
const api::Colleague* DirectoryModel::listed(const QString& extension) const
{
    for (int i : m_rows) {
        if (m_people[i].extension == extension)
            return &m_people[i];
    }
    return nullptr;
}

namespace {
// These strings go to QML through menu() and come back to run(), which compares them literally, so
// both places must change together.
QString actionName(MenuEntry::Action action)
{
    switch (action) {
    case MenuEntry::Action::call:
        return QStringLiteral("call");
    case MenuEntry::Action::message:
        return QStringLiteral("message");
    case MenuEntry::Action::copy:
        break;
    }
    return QStringLiteral("copy");
}
} // namespace

QVariantList DirectoryModel::menu(const QString& extension) const
{
    QVariantList out;
    if (const api::Colleague* c = listed(extension)) {
        for (const MenuEntry& e : rowMenu(*c))
            out.append(QVariantMap{{QStringLiteral("label"), e.label}, {QStringLiteral("icon"), e.icon},
                {QStringLiteral("action"), actionName(e.action)}});
    }
    return out;
}

QString DirectoryModel::menuTitle(const QString& extension) const
{
    const api::Colleague* c = listed(extension);
    return c ? c->displayName + l10n::partsSeparator + l10n::tr(QStringLiteral("Ext. ") + c->extension) : QString();
}

void DirectoryModel::run(const QString& extension, const QString& action)
{
    const api::Colleague* c = listed(extension);
    if (!c)
        return;
    // Copies, as the action may change the list under it.
    const QString username = c->username;
    if (action == QLatin1String("call")) {
        call(extension);
    } else if (action == QLatin1String("message")) {
        message(username);
    } else if (action == QLatin1String("copy")) {
        copyExtension(extension);
        Q_EMIT toast(QStringLiteral("Extension copied"), {});
    }
}

QVariantList DirectoryModel::filterOptions() const
{
    QVariantList out{QVariantMap{{QStringLiteral("label"), QStringLiteral("Everyone")}, {QStringLiteral("icon"), QStringLiteral("../../Directory/icons/group")},
        {QStringLiteral("selected"), !m_availableOnly}, {QStringLiteral("availableOnly"), false}},
        QVariantMap{{QStringLiteral("label"), QStringLiteral("Available")}, {QStringLiteral("icon"), QStringLiteral("../../Directory/icons/dot")},
            {QStringLiteral("iconColor"), widgets::presenceColor(widgets::Presence::available)},
            {QStringLiteral("selected"), m_availableOnly}, {QStringLiteral("availableOnly"), true}}};
    return out;
}

void DirectoryModel::call(const QString& extension)
{
    // No line or caller ID is given, so placeCall falls back on the active line.
    if (m_container)
        calls::placeCall(*m_container, extension);
}

void DirectoryModel::openCaller(const QString& name, const QString& extension)
{
    if (m_container)
        m_container->read(directoryActionsProvider).openCaller(name, extension);
}

void DirectoryModel::message(const QString& username)
{
    if (!m_container || username.isEmpty())
        return;
    // The outcome can arrive after the model is gone. An empty error means there is nothing to
    // report, and no signal is sent.
    QPointer<DirectoryModel> self(this);
    m_container->read(call_ui::textingProvider).messageColleague(username, [self](const QString& error) {
        if (self && !error.isEmpty())
            Q_EMIT self->failed(error);
    });
}

void DirectoryModel::copyExtension(const QString& extension)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(extension);
}

} // namespace kivo::directory
