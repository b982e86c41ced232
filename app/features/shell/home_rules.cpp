/*
 * Pure functions that decide what the home shell shows; they keep no state. Where a rule depends
 * on what came before, the caller passes the old value in and stores the answer, as with the calls
 * and the folded bar. The list from offeredSections() underlies both the section shown and the
 * tabs kept. An optional result without a value means there is no such call, or that the report
 * changes nothing.
 */
#include "home_rules.h"
#include "features/shell/liquid_tabs/nav_bar_geometry.h"

#include <algorithm>

namespace kivo::shell {

using navigation::AppSection;

// The order matters: shownSection() falls back to the first entry, so no list may be empty.
QList<AppSection> offeredSections(bool wide, bool account)
{
    using S = AppSection;
    if (wide)
        return account ? QList<S>{S::recents, S::contacts, S::voicemail, S::settings} : QList<S>{S::settings};
    // Narrow, the settings open as a panel over the sections, from the Me button.
    return account ? QList<S>{S::recents, S::contacts, S::keypad, S::voicemail} : QList<S>{S::keypad, S::settings};
}

AppSection shownSection(bool wide, bool account, AppSection state)
{
    // Narrow without an account this is the dial pad unless the state is the settings.
    const QList<AppSection> offered = offeredSections(wide, account);
    // For example, the settings state in the narrow layout with an account gives recents, which
    // then lies under the settings panel; the keypad state in the wide layout gives recents too.
    return offered.contains(state) ? state : offered.first();
}

QString sectionLabel(AppSection section)
{
    switch (section) {
    case AppSection::keypad:
        return QStringLiteral("Keypad");
    case AppSection::recents:
        return QStringLiteral("Calls");
    case AppSection::contacts:
        return QStringLiteral("Contacts");
    case AppSection::voicemail:
        return QStringLiteral("Inbox");
    case AppSection::settings:
        return QStringLiteral("Settings");
    }
    return {};
}

QString sectionIcon(AppSection section, bool shown)
{
    const QString fill = shown ? QStringLiteral("-fill") : QString();
    switch (section) {
    case AppSection::keypad:
        // The dial pad has one icon, shown or not.
        return QStringLiteral("dial-pad");
    case AppSection::recents:
        return QStringLiteral("call") + fill;
    case AppSection::contacts:
        return QStringLiteral("people") + fill;
    case AppSection::voicemail:
        return QStringLiteral("inbox") + fill;
    case AppSection::settings:
        return QStringLiteral("settings") + fill;
    }
    return {};
}

int badgeCount(AppSection section, const BadgeInputs& in)
{
    switch (section) {
    case AppSection::recents:
        return std::max(0, in.unseenMissed);
    case AppSection::voicemail:
        // With 2 voicemails, 1 chat and the feedback still unknown the badge is 0; once the
        // feedback arrives as 0 it is 3.
        if (!in.unreadVoicemail || !in.unreadFeedback || !in.unreadChat)
            return 0;
        // Each part is limited by itself, so a negative one cannot lower the others: 2, -1 and 1
        // give 3.
        return std::max(0, *in.unreadVoicemail) + std::max(0, *in.unreadFeedback) + std::max(0, *in.unreadChat);
    case AppSection::keypad:
    case AppSection::contacts:
    case AppSection::settings:
        break;
    }
    return 0;
}

bool currentCallTakesFront(const std::optional<CallFacts>& previous, const std::optional<CallFacts>& next)
{
    if (!next)
        return false;
    if (!previous)
        return true;
    // When the call up front changes from A to an already active B, as in a switch between two
    // calls, nothing is uncovered; a B that is dialing does take the front.
    return next->id != previous->id && (next->dialing || next->incomingRinging);
}

std::optional<QString> firstRingingId(const QList<CallFacts>& others)
{
    for (const CallFacts& c : others) {
        if (c.incomingRinging)
            return c.id;
    }
    return std::nullopt;
}

bool ringingCallTakesFront(const std::optional<QString>& previous, const std::optional<QString>& next)
{
    // Only the first ringing call is compared. A second one ringing behind it changes nothing
    // until the first stops, and then takes the front itself.
    return next && next != previous;
}

Accessory accessoryFor(bool nowPlaying, bool callElsewhere)
{
    // Playback wins when both are true, as there is room for one.
    if (nowPlaying)
        return Accessory::nowPlaying;
    return callElsewhere ? Accessory::callElsewhere : Accessory::none;
}

// The navigation bar owns its placement; the shell passes its clearance on to the sections.
double bottomBarGap(double bottomInset) { return liquid_tabs::bottomGap(bottomInset); }

double bottomBarClearance(bool withAccessory, double bottomInset)
{
    return liquid_tabs::navClearance(bottomInset, withAccessory);
}

QList<AppSection> keptTabs(const QList<AppSection>& visited, const QList<AppSection>& offered)
{
    QList<AppSection> tabs;
    for (AppSection s : visited) {
        // The sections offered are checked here and not when visited, so the order of visits
        // survives a change of account.
        if (s != AppSection::keypad && offered.contains(s) && !tabs.contains(s))
            tabs.append(s);
    }
    return tabs;
}

namespace {
// Distance from either end of the list within which the bar counts as being at that end.
constexpr double kEdge = 24;
// An update must move further than this to change the bar; smaller movements leave it as it is.
constexpr double kFoldStep = 4;
} // namespace

bool barFoldedAfter(bool folded, const ScrollReport& r)
{
    using K = ScrollReport::Kind;
    if (!r.ownList || !r.vertical)
        return folded;
    // With a range of 0 to 1000, position 980 is at the end, as 20 is within the edge. A list too
    // short to scroll has equal limits and is never at its end here.
    const bool atEnd = r.maximum > r.minimum && r.maximum - r.position <= kEdge;
    // A list still fetching its next page has not reached its end: the bar stays out of the way.
    const bool endReached = atEnd && !r.loadingMore;
    switch (r.kind) {
    case K::end:
    case K::overscroll:
        // Only the bottom opens the bar; a scroll that ends or overshoots elsewhere keeps it.
        return endReached ? false : folded;
    case K::update:
        // Away from both ends the direction decides: a delta of 5 folds, -5 unfolds, and 3 or an
        // unknown 0 keeps the bar.
        if (r.position > r.minimum + kEdge && !endReached) {
            if (r.delta > kFoldStep)
                return true;
            if (r.delta < -kFoldStep)
                return false;
            return folded;
        }
        // Near the top or at the real end the bar is open, whatever the direction.
        return false;
    case K::start:
    case K::metrics:
        break;
    }
    return folded;
}

std::optional<bool> listFadeAfter(const ScrollReport& r)
{
    using K = ScrollReport::Kind;
    if (!r.ownList || !r.vertical)
        return std::nullopt;
    // The slack of 1 absorbs fractions: position 499.5 of 500 counts as the bottom.
    const bool moreBelow = r.maximum - r.position > 1;
    // Start, overscroll and metrics reports at the bottom are ignored, so a list that has only
    // just been measured does not clear the fade; an update or an end there does.
    if (!moreBelow && r.kind != K::update && r.kind != K::end)
        return std::nullopt;
    return moreBelow;
}

} // namespace kivo::shell
