/*
 * Puts a SearchSession into the form the page draws. Text goes down to the session, whose callback
 * leads to publish(), which rebuilds the rows as translated maps and signals the page. Rows are
 * addressed by one index that runs on across the groups, and highlight, activate() and call() all
 * use it. Without a container there is no session, and the model reads as an empty search.
 */
#include "search_model.h"

#include "home_rules.h"
#include "shell_log.h"
#include "core/l10n/digits.h"
#include "core/l10n/formatters.h"
#include "core/l10n/translation.h"
#include "core/widgets/presence.h"

namespace kivo::shell {

using namespace Qt::Literals::StringLiterals;

namespace {

// The kit's name of a colleague's presence; none for a row that is not a colleague.
QString presenceName(std::optional<api::Presence> p)
{
    // The cast needs both enums to number their states alike; a state added to one must be added
    // to the other at the same value.
    return p && *p != api::Presence::unknown ? widgets::presenceName(widgets::Presence(int(*p))) : QString();
}

QVariantMap shownRow(const search::Row& r, int index)
{
    QString title = r.title;
    QString subtitle = r.subtitle;
    if (r.kind == search::RowKind::feedback && title.isEmpty())
        title = l10n::tr(QStringLiteral("Feedback"));
    // A party known only by its number reads in the interface's digits (or its word for no
    // number), like the times under it.
    const bool byNumber = (r.kind == search::RowKind::call && title == r.callNumber)
        || (r.kind == search::RowKind::voicemail && title == r.avatarUser);
    // Only a title that is itself the number is converted, so digits inside a person's name stay
    // as written. Voicemail rows carry the caller's number in avatarUser.
    if (byNumber)
        title = l10n::shownNumber(title);
    // A contact's subtitle is the extension. For other kinds a time replaces the subtitle, and
    // rows without one, such as chats, keep their text.
    if (r.kind == search::RowKind::contact)
        subtitle = l10n::tr(QStringLiteral("Ext.")) + u' ' + l10n::localDigits(r.subtitle);
    else if (r.when)
        subtitle = l10n::tr(l10n::formatWhen(*r.when));
    return {
        {QStringLiteral("index"), index},
        {QStringLiteral("title"), title},
        {QStringLiteral("subtitle"), subtitle},
        {QStringLiteral("missed"), r.missed},
        {QStringLiteral("canCall"), !r.callNumber.isEmpty()},
        {QStringLiteral("avatarName"), r.avatarName},
        {QStringLiteral("avatarUser"), r.avatarUser},
        {QStringLiteral("avatarNumber"), r.kind == search::RowKind::call || r.kind == search::RowKind::voicemail
                                              ? r.avatarUser : QString()},
        {QStringLiteral("avatarVersion"), r.avatarVersion},
        {QStringLiteral("presence"), presenceName(r.presence)},
        {QStringLiteral("icon"), r.kind == search::RowKind::feedback ? QStringLiteral("microphone") : QString()},
    };
}

} // namespace

SearchModel::SearchModel(QObject* parent)
    : SearchModel(state::Container::app(), parent)
{
}

SearchModel::SearchModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!container)
        return;
    qCDebug(shellLog) << "search opened";
    // The session may call back while it is still being constructed, when m_session is null. Such
    // a call is dropped, and the publish() after construction shows the first state.
    m_session = std::make_unique<SearchSession>(*container, [this] {
        if (m_session)
            publish();
    });
    publish();
}

SearchModel::~SearchModel()
{
    qCDebug(shellLog) << "search closed";
}

QString SearchModel::text() const { return m_session ? m_session->text() : QString(); }

void SearchModel::setText(const QString& text)
{
    // Setting the same text again does nothing, so the highlight is not thrown back to the first
    // row.
    if (!m_session || text == m_session->text())
        return;
    m_session->setText(text);
    m_highlight = 0;
    Q_EMIT textChanged();
    Q_EMIT highlightedChanged();
}

int SearchModel::rowCount() const { return m_session ? m_session->rowCount() : 0; }

// Clamped on reading, so the stored index survives a shorter list: a stored 5 reads as 2 with
// three rows and as 5 again with eight.
int SearchModel::highlighted() const { return std::clamp(m_highlight, 0, std::max(0, rowCount() - 1)); }

bool SearchModel::loading() const { return m_session && m_session->loading(); }

QString SearchModel::body() const
{
    // The order matters: blank text wins over everything, and rows already found are shown even
    // while more are loading.
    if (search::makeQuery(text()).empty())
        return QStringLiteral("empty");
    if (rowCount() > 0)
        return QStringLiteral("results");
    return loading() ? QStringLiteral("searching") : QStringLiteral("none");
}

void SearchModel::move(int delta)
{
    // Without rows the upper bound below would be -1, under the lower one, which std::clamp does
    // not allow.
    if (rowCount() == 0)
        return;
    // Counts from the row seen, not the stored index: with 5 stored and three rows, a step of -1
    // goes from 2 to 1.
    m_highlight = std::clamp(highlighted() + delta, 0, rowCount() - 1);
    Q_EMIT highlightedChanged();
}

bool SearchModel::activate(int index)
{
    if (!m_session)
        return false;
    const search::Row* row = m_session->row(index);
    qCDebug(shellLog).noquote() << "search choose" << (row ? row->title : QString());
    return m_session->choose(index, m_inDialog);
}

void SearchModel::call(int index)
{
    if (m_session)
        m_session->call(index);
}

// Needs a session; both callers make sure of it. The index is not reset between groups, so after a
// group of three rows the next one starts at 3.
void SearchModel::publish()
{
    m_groups.clear();
    int index = 0;
    for (const search::Group& g : m_session->groups()) {
        QVariantList rows;
        for (const search::Row& r : g.rows)
            rows.append(shownRow(r, index++));
        m_groups.append(QVariantMap{{QStringLiteral("title"), l10n::tr(g.title)}, {QStringLiteral("rows"), rows}});
    }
    // The log text is put together only when it will be written.
    if (shellLog().isDebugEnabled()) {
        QStringList shown;
        for (const search::Group& g : m_session->groups()) {
            QStringList titles;
            for (const search::Row& r : g.rows)
                titles << r.title;
            shown << g.title + u": "_s + titles.join(u", "_s);
        }
        qCDebug(shellLog).noquote() << "search" << m_session->text() << "->" << shown.join(u" | "_s);
    }
    Q_EMIT resultsChanged();
    // The highlight is clamped to the row count, so new results can change it without a move.
    Q_EMIT highlightedChanged();
}

} // namespace kivo::shell
