/*
 * Gathers the session, section, badge, playback and call providers into one snapshot that QML
 * reads. A provider change runs update(), which copies the values, lets layoutPass() work out the
 * section shown and what follows from it, and then signals. Call changes go through onCalls()
 * first, because they are compared with the calls before them. Width and scroll reports come from
 * the view; the decisions are taken by the functions of home_rules, while this class holds the
 * state they need from one report to the next.
 */
#include "home_model.h"

#include "shell_log.h"
#include "core/navigation/navigation.h"

#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/l10n/preference_providers.h"
#include "core/session/session_providers.h"
#include "core/state/next_turn.h"

#include <algorithm>

namespace kivo::shell {

using navigation::AppSection;
using navigation::kSectionCount;
using navigation::sectionAt;
using navigation::sectionProvider;
using navigation::callMinimizedProvider;
using navigation::searchRequestProvider;

HomeModel::HomeModel(QObject* parent)
    : HomeModel(state::Container::app(), parent)
{
}

HomeModel::HomeModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container the properties keep their defaults and nothing is listened to.
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(sectionProvider, refresh);
    listen(session::sessionProvider, refresh);
    listen(data::unseenMissedProvider, refresh);
    listen(data::unreadVoicemailProvider, refresh);
    listen(unreadFeedbackProvider, refresh);
    listen(unreadChatProvider, refresh);
    listen(playbackProvider, refresh);
    listen(callerPaneProvider, refresh);
    listen(callElsewhereProvider, refresh);
    listen(shellCallsProvider, [this](const ShellCalls& c) { onCalls(c); });
    emitOnChange(searchRequestProvider, &HomeModel::searchRequested);
    // The pane is closed before the signal, so views that answer it find the pane already gone.
    listen(navigation::uncoverRequestProvider, [this](const int&) {
        m_container->notifier(callerPaneProvider).close();
        Q_EMIT uncover();
    });
    // The first calls are stored directly, not through onCalls(): a call that is already up or
    // ringing when the shell is built is no news and sends no uncover().
    m_calls = m_container->read(shellCallsProvider);
    m_ringing = firstRingingId(m_calls.others);
    update();
}

void HomeModel::update()
{
    const session::SessionState s = m_container->read(session::sessionProvider);
    // Two levels: a null pointer while nothing has settled, and an empty optional when it settled
    // without a session. Both leave current null.
    const std::optional<session::PhoneSession>* settled = s.settled();
    const session::PhoneSession* current = settled && *settled ? &**settled : nullptr;
    m_signedIn = current != nullptr;
    // Narrower than m_signedIn: a session without its client or profile is signed in but has no
    // account, and is offered fewer sections.
    m_account = current && current->api && current->profile;
    m_displayName = current ? current->displayName() : QString();
    m_username = current && current->profile ? current->profile->username : QString();
    m_avatarVersion = current && current->profile ? int(current->profile->avatarVersion) : 0;
    m_state = m_container->read(sectionProvider);
    const BadgeInputs badges{m_container->read(data::unseenMissedProvider), m_container->read(data::unreadVoicemailProvider),
        m_container->read(unreadFeedbackProvider), m_container->read(unreadChatProvider)};
    // Window tests read the Inbox's count here.
    if (badgeCount(AppSection::voicemail, badges) != badgeCount(AppSection::voicemail, m_badges))
        qCDebug(shellLog).noquote() << "inbox badge" << badgeCount(AppSection::voicemail, badges);
    // Stored only after the comparison above, which needs the old counts.
    m_badges = badges;
    m_playback = m_container->read(playbackProvider);
    m_callerPane = m_container->read(callerPaneProvider);
    m_callElsewhere = m_account && m_container->read(callElsewhereProvider);
    // Runs after all the fields above are set, since it reads the account, the state and the
    // badges, and before the signal, so views never read a section that belongs to the old values.
    layoutPass();
    Q_EMIT changed();
}

// Works out the section shown, then updates the memory of the layout in use. Each layout remembers
// its own last section, so going from wide to narrow and back on the same section leaves the fade
// as it was.
void HomeModel::layoutPass()
{
    m_shown = shownSection(wide(), m_account, m_state);
    if (m_width <= 0)
        return; // not laid out yet: neither layout has shown anything
    if (wide()) {
        // A new section starts with its fade on: nothing has said yet that its list ends here.
        if (m_lastWide != m_shown) {
            m_lastWide = m_shown;
            // Also replaces a value still waiting from the former section's list, which would
            // otherwise turn the new section's fade off on the next turn.
            m_pendingFade = true;
            if (!m_listFade) {
                m_listFade = true;
                Q_EMIT listFadeChanged();
            }
        }
    } else {
        // Sections are added and never removed; tabs() filters them, so one that is not offered
        // for a while comes back in its old place.
        if (!m_visited.contains(m_shown))
            m_visited.append(m_shown);
        if (m_lastNarrow != m_shown) {
            m_lastNarrow = m_shown;
            // A bar folded by scrolling one section opens again for the next.
            setFolded(false);
        }
    }
    if (marksSeen(m_shown, m_badges.unseenMissed))
        scheduleMarkSeen();
}

void HomeModel::scheduleMarkSeen()
{
    // Every layout pass with unseen calls asks for this; the flag turns the requests of one turn
    // into a single one.
    if (m_seenScheduled)
        return;
    m_seenScheduled = true;
    state::deferToNextTurn(this, [this] {
        // Cleared before marking, so a pass that the marking itself sets off can schedule again.
        m_seenScheduled = false;
        // Still looking at the calls, and still something unseen: clearing it writes the file.
        if (marksSeen(m_shown, m_container->read(data::unseenMissedProvider)))
            m_container->notifier(l10n::recentsSeenProvider).markSeen();
    });
}

void HomeModel::onCalls(const ShellCalls& calls)
{
    // Copied before m_calls is replaced; both front rules compare old with new.
    const ShellCalls previous = m_calls;
    m_calls = calls;
    const std::optional<QString> ringing = firstRingingId(calls.others);
    const bool byCurrent = currentCallTakesFront(previous.current, calls.current);
    const bool byRinging = ringingCallTakesFront(m_ringing, ringing);
    m_ringing = ringing;
    // Window tests wait for an ended call's screen to go before they look at what it covered
    // (the caller pane, say).
    if (previous.current.has_value() != calls.current.has_value())
        qCDebug(shellLog).noquote() << (calls.current ? "call shown" : "call gone");
    // Set before update(), whose signal then covers this change too.
    if (!calls.current)
        m_callPageOpen = true; // the next call's page opens fully again
    update();
    // Comes after update(), so views that answer uncover() already see the new call. The pane and
    // the minimised flag are settled first for the same reason.
    if (byCurrent || byRinging) {
        m_container->notifier(callerPaneProvider).close();
        m_container->notifier(callMinimizedProvider).restore();
        Q_EMIT uncover();
    }
}

void HomeModel::setWidth(double width)
{
    if (qFuzzyCompare(width, m_width))
        return;
    const bool wasWide = wide();
    // The model starts at width 0, which counts as narrow. Going from 0 to 600 crosses no
    // threshold, so without this test a narrow window would never get its first layout pass.
    const bool first = m_width <= 0;
    m_width = width;
    if (first || wasWide != wide()) {
        layoutPass();
        Q_EMIT changed();
    }
    Q_EMIT layoutChanged();
    // Window tests wait for this line, not for the X window's size, before they look or type.
    qCDebug(shellLog).noquote() << "layout" << (wide() ? "wide" : "narrow") << int(width);
}

QVariantList HomeModel::offered() const
{
    QVariantList out;
    for (AppSection s : offeredSections(wide(), m_account))
        out.append(int(s));
    return out;
}

QVariantList HomeModel::badges() const
{
    QVariantList out;
    // The position in the list is the section's value, so AppSection must run from 0 without gaps.
    for (int i = 0; i < kSectionCount; ++i)
        out.append(badgeCount(AppSection(i), m_badges));
    return out;
}

QVariantList HomeModel::tabs() const
{
    QVariantList out;
    // Always filtered by the narrow layout's sections, whichever layout is in use.
    for (AppSection s : keptTabs(m_visited, offeredSections(false, m_account)))
        out.append(int(s));
    return out;
}

int HomeModel::accessory() const
{
    // QML gets the enum's number, so the order of Accessory is part of the interface.
    return int(accessoryFor(nowPlaying(callUp(), m_playback), m_callElsewhere));
}

void HomeModel::setCallPageOpen(bool open)
{
    if (open == m_callPageOpen)
        return;
    m_callPageOpen = open;
    Q_EMIT changed();
}

double HomeModel::clearance() const
{
    if (callCoversApp())
        return 0;
    // A call whose page is not fully open takes the same room as an accessory.
    const bool withAccessory = callUp() || accessory() != int(Accessory::none);
    return bottomBarClearance(withAccessory, 0);
}

QString ShellLayout::label(int section) const
{
    const auto s = sectionAt(section);
    return s ? sectionLabel(*s) : QString();
}

QString ShellLayout::icon(int section, bool shown) const
{
    const auto s = sectionAt(section);
    return s ? sectionIcon(*s, shown) : QString();
}

void HomeModel::show(int section)
{
    // A number that is no section is ignored.
    if (const auto s = sectionAt(section))
        m_container->notifier(sectionProvider).show(*s);
}

void HomeModel::back() { m_container->notifier(sectionProvider).back(); }

void HomeModel::openSearch() { m_container->notifier(searchRequestProvider).open(); }

void HomeModel::unfold() { setFolded(false); }

void HomeModel::setFolded(bool on)
{
    if (on == m_folded)
        return;
    m_folded = on;
    Q_EMIT foldedChanged();
}

void HomeModel::scrolled(int kind, bool ownList, bool vertical, double position, double minimum, double maximum,
    double delta, bool loadingMore)
{
    ScrollReport r;
    // The cast needs ScrollKind and ScrollReport::Kind in the same order. Numbers outside the
    // range go to the nearest end: 9 becomes Metrics, which never folds the bar.
    r.kind = ScrollReport::Kind(std::clamp(kind, int(ScrollStart), int(Metrics)));
    r.ownList = ownList;
    r.vertical = vertical;
    r.position = position;
    r.minimum = minimum;
    r.maximum = maximum;
    r.delta = delta;
    r.loadingMore = loadingMore;
    // The narrow bar follows each report at once, because the next report is judged against the
    // folded state this one leaves.
    if (!wide()) {
        setFolded(barFoldedAfter(m_folded, r));
        return;
    }
    const std::optional<bool> fade = listFadeAfter(r);
    if (!fade)
        return;
    m_pendingFade = *fade;
    if (m_fadeScheduled)
        return;
    // Lists report many times a frame while they settle; only the last word counts.
    m_fadeScheduled = true;
    state::deferToNextTurn(this, [this] {
        m_fadeScheduled = false;
        // Compared only now: reports of false and then true in one turn, with the fade on, send no
        // signal.
        if (m_pendingFade != m_listFade) {
            m_listFade = m_pendingFade;
            Q_EMIT listFadeChanged();
        }
    });
}

} // namespace kivo::shell
