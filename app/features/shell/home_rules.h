#pragma once
// The home shell's rules, apart from its views: the two layouts and the sections each offers,
// the section actually shown, the badges, which call takes the front, the narrow layout's
// settings panel and bottom bar, and what the scroll reports of a section's list do to the
// bar and to the wide layout's bottom fade.
#include "core/navigation/navigation.h"

#include <QList>
#include <QString>
#include <optional>

namespace kivo::shell {

using navigation::AppSection;

// The one threshold of the shell, the header's Me button, type-to-dial and the search.
constexpr double kWideFrom = 900;
inline bool isWide(double width) { return width >= kWideFrom; }

// Without an account (a session that lacks its client or its profile) only the dial pad and
// the settings are of any use.
QList<AppSection> offeredSections(bool wide, bool account);
// The section the layout shows for the navigation state: the state itself when offered, else
// the first one offered (the state stays as it is, so the section comes back with the layout).
AppSection shownSection(bool wide, bool account, AppSection state);

// "Keypad", "Calls", "Contacts", "Inbox", "Settings" (English; views translate them).
QString sectionLabel(AppSection section);
// The shell's icon of a section: filled while it is the one shown, outlined otherwise.
QString sectionIcon(AppSection section, bool shown);

// The Inbox's parts count nothing (none) until their lists have loaded.
struct BadgeInputs {
    int unseenMissed = 0;
    std::optional<int> unreadVoicemail = 0;
    std::optional<int> unreadFeedback = 0;
    std::optional<int> unreadChat = 0;
};
// The count a section's item carries; 0 shows none. While a part of the Inbox's count is not
// known, the Inbox shows none rather than a count that leaves that part out.
int badgeCount(AppSection section, const BadgeInputs& in);

// Looking at the calls is what clears their badge.
inline bool marksSeen(AppSection shown, int unseenMissed) { return shown == AppSection::recents && unseenMissed > 0; }

// What the shell follows of one call to decide whether it takes the front.
struct CallFacts {
    QString id;
    bool dialing = false;
    bool incomingRinging = false;
    bool operator==(const CallFacts&) const = default;
};
// A new call up front, or a different call that is dialling or ringing in; a change of the
// same call (ringing → active) never pulls the user away from what they are doing.
bool currentCallTakesFront(const std::optional<CallFacts>& previous, const std::optional<CallFacts>& next);
// The first call among the others that is ringing in.
std::optional<QString> firstRingingId(const QList<CallFacts>& others);
// A second call that starts ringing takes the front once, however long it rings.
bool ringingCallTakesFront(const std::optional<QString>& previous, const std::optional<QString>& next);

// The narrow layout puts the settings in a panel over the sections; a call closes it.
inline bool settingsPanelOpen(bool account, AppSection state, bool callUp)
{
    return account && state == AppSection::settings && !callUp;
}

// The one capsule over the bottom bar.
enum class Accessory { none, nowPlaying, callElsewhere };
Accessory accessoryFor(bool nowPlaying, bool callElsewhere);

// Room the bottom bar covers at the bottom of the window: the bar, the accessory above it when
// there is one, and the gap below it. Nothing while the call page covers the app.
double bottomBarGap(double bottomInset);
double bottomBarClearance(bool withAccessory, double bottomInset);

// The narrow layout keeps every section the user has visited, in the order first visited;
// the dial pad is built afresh each time and is not among them.
QList<AppSection> keptTabs(const QList<AppSection>& visited, const QList<AppSection>& offered);

// One scroll report of a section's list, as the views forward it.
struct ScrollReport {
    enum class Kind { start, update, end, overscroll, metrics };
    Kind kind = Kind::update;
    bool ownList = true;   // from the section's own list, not a list nested inside it
    bool vertical = true;
    double position = 0;
    double minimum = 0;
    double maximum = 0;
    double delta = 0;      // of an update; 0 when unknown
    bool loadingMore = false;
};
// Whether the narrow layout's bottom bar is folded after a report.
bool barFoldedAfter(bool folded, const ScrollReport& report);
// The wide layout's bottom fade ("more below") after a report; none: the report is ignored.
// A report that is not the end of a user's scroll may turn the fade on, never off.
std::optional<bool> listFadeAfter(const ScrollReport& report);

} // namespace kivo::shell
