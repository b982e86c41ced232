// The menus and their shortcuts: the Call menu across call states in both languages, what each
// item does, and which items lose their action when their target is missing.
#include "core/l10n/translation.h"
#include "features/shell/app_commands.h"

#include <gtest/gtest.h>

using namespace kivo;
using navigation::AppSection;
using sip::CallPhase;

namespace {

// Builds the menus from a call and a set of callbacks, runs their actions and compares a log of
// what was called. callMenu and appMenus take the call as it is at that moment, so labels, enabled
// states and actions are all fixed when the menu is built. An item is found by its shortcut, and
// its action calls one or more targets in order. The last test binds only two targets, to see
// which items lose their action and which carry on with what is left.
std::optional<sip::CallInfo> call(sip::CallDirection dir, CallPhase phase, bool muted = false, bool held = false)
{
    sip::CallInfo::Fields f;
    f.id = QStringLiteral("c1");
    f.direction = dir;
    f.phase = phase;
    f.muted = muted;
    f.held = held;
    f.remoteNumber = QStringLiteral("204");
    return sip::CallInfo(f);
}

// Every target records what it was asked to do.
struct Recorder {
    // Entries stand in the order of the calls, so a comparison also checks the order of an item's
    // steps.
    QStringList log;
    // The callbacks keep a pointer to this Recorder, so it must outlive every menu built from
    // them.
    shell::CommandTargets targets()
    {
        shell::CommandTargets t;
        // Makes a callback that logs a fixed word; the word is copied into it, because the
        // parameter is gone by the time it runs.
        auto note = [this](QString s) { return [this, s] { log << s; }; };
        t.showWindow = note("window");
        t.hideToTray = note("tray");
        t.quit = note("quit");
        t.minimize = note("minimize");
        t.zoom = note("zoom");
        t.about = note("about");
        t.showSection = [this](AppSection s) { log << navigation::toText(s); };
        t.openSearch = note("search");
        t.focusDialer = note("focus");
        t.reloadCurrent = note("reload");
        t.answer = [this](const QString& id) { log << "answer " + id; };
        t.hangup = [this](const QString& id) { log << "hangup " + id; };
        // The flag is logged as 1 or 0, so a log shows which way the switch went and not merely
        // that it was used.
        t.setMuted = [this](const QString& id, bool on) { log << QStringLiteral("mute %1 %2").arg(id).arg(on); };
        t.setHeld = [this](const QString& id, bool on) { log << QStringLiteral("hold %1 %2").arg(id).arg(on); };
        return t;
    }
};

// Returns the first item with the shortcut, or null. The pointer leads into the list passed in, so
// the list must be kept in a variable while the item is used.
const shell::Command* find(const QList<shell::Menu>& menus, const QString& shortcut)
{
    for (const auto& m : menus)
        for (const auto& c : m.items)
            if (c.shortcut() == shortcut)
                return &c;
    return nullptr;
}

} // namespace

TEST(CallMenu, FollowsTheCurrentCallInBothLanguages)
{
    using D = sip::CallDirection;
    // Labels and enabled states are separate: an ended call that was muted and held still reads
    // "Unmute" and "Resume", with all four items disabled.
    struct Row {
        const char* name;
        std::optional<sip::CallInfo> call;
        // Titles of Answer, Hang Up, Mute, Hold in English and Persian, and which are enabled.
        QStringList en;
        QStringList fa;
        // Answer needs an incoming call that is ringing; Hang Up any call that hasn't ended; Mute
        // and Hold an active one. An incoming call that is connecting has been answered already,
        // so only Hang Up is left.
        std::array<bool, 4> enabled;
    };
    const QStringList plainEn{"Answer", "Hang Up", "Mute", "Hold"};
    const QStringList plainFa{u"پاسخ"_qs, u"قطع تماس"_qs, u"بی\u200cصدا"_qs, u"نگه\u200cداشتن"_qs};
    const Row rows[] = {
        {"no call", std::nullopt, plainEn, plainFa, {false, false, false, false}},
        {"incoming ringing", call(D::incoming, CallPhase::ringing), {"Answer", "Decline", "Mute", "Hold"},
            {u"پاسخ"_qs, u"رد تماس"_qs, plainFa[2], plainFa[3]}, {true, true, false, false}},
        {"outgoing dialling", call(D::outgoing, CallPhase::dialing), plainEn, plainFa, {false, true, false, false}},
        {"outgoing ringing", call(D::outgoing, CallPhase::ringing), plainEn, plainFa, {false, true, false, false}},
        {"incoming connecting", call(D::incoming, CallPhase::connecting), plainEn, plainFa,
            {false, true, false, false}},
        {"active", call(D::outgoing, CallPhase::active), plainEn, plainFa, {false, true, true, true}},
        {"active muted held", call(D::incoming, CallPhase::active, true, true), {"Answer", "Hang Up", "Unmute", "Resume"},
            {plainFa[0], plainFa[1], u"رفع بی\u200cصدا"_qs, u"ادامه"_qs}, {false, true, true, true}},
        {"ended", call(D::incoming, CallPhase::ended), plainEn, plainFa, {false, false, false, false}},
        {"ended while muted and held", call(D::outgoing, CallPhase::ended, true, true),
            {"Answer", "Hang Up", "Unmute", "Resume"}, {plainFa[0], plainFa[1], u"رفع بی\u200cصدا"_qs, u"ادامه"_qs},
            {false, false, false, false}},
    };
    Recorder rec;
    for (const Row& r : rows) {
        const shell::Menu m = shell::callMenu(r.call, rec.targets());
        // Stops here on a wrong count, since the loop below indexes four items.
        ASSERT_EQ(m.items.size(), 4) << r.name;
        EXPECT_EQ(m.title, "Call");
        EXPECT_TRUE(m.translated);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(m.items[i].label, r.en[i]) << r.name;
            // The menu carries English labels and the Persian is looked up from them, so a label
            // without a translation fails here.
            EXPECT_EQ(l10n::translate(m.items[i].label, l10n::AppLanguage::fa), r.fa[i]) << r.name;
            EXPECT_EQ(m.items[i].enabled(), r.enabled[i]) << r.name << " item " << i;
        }
    }
}

TEST(CallMenu, ActsOnTheCallItWasBuiltFor)
{
    struct Row {
        const char* name;
        std::optional<sip::CallInfo> call;
        QString shortcut;
        QString did;
    };
    using D = sip::CallDirection;
    // Mute and hold send the opposite of the call's current state: an active call gives "mute c1
    // 1", a muted one "mute c1 0". Declining has no target of its own and goes through hangup.
    const Row rows[] = {
        {"answer a ringing call", call(D::incoming, CallPhase::ringing), "Ctrl+Return", "answer c1"},
        {"decline it", call(D::incoming, CallPhase::ringing), "Ctrl+.", "hangup c1"},
        {"mute", call(D::outgoing, CallPhase::active), "Ctrl+Shift+M", "mute c1 1"},
        {"unmute", call(D::outgoing, CallPhase::active, true), "Ctrl+Shift+M", "mute c1 0"},
        {"hold", call(D::outgoing, CallPhase::active), "Ctrl+Shift+H", "hold c1 1"},
        {"resume", call(D::outgoing, CallPhase::active, false, true), "Ctrl+Shift+H", "hold c1 0"},
    };
    for (const Row& r : rows) {
        // A new Recorder for each row, so the log holds that row's action alone.
        Recorder rec;
        const auto menus = shell::appMenus(r.call, rec.targets());
        const shell::Command* c = find(menus, r.shortcut);
        // Checks for null before asking whether it is enabled; running a disabled item would mean
        // calling an empty function.
        ASSERT_TRUE(c && c->enabled()) << r.name;
        c->action();
        EXPECT_EQ(rec.log, QStringList{r.did}) << r.name;
    }
}

TEST(AppMenus, MenusItemsAndWhatTheyDo)
{
    Recorder rec;
    const auto menus = shell::appMenus(std::nullopt, rec.targets());
    QStringList titles;
    // The star marks a title that is to be translated, so one list checks both the titles and the
    // flag.
    for (const auto& m : menus)
        titles << m.title + (m.translated ? "*" : "");
    EXPECT_EQ(titles, (QStringList{"Kivo*", "File*", "Call*", "Go*", "Window*"}));
    // Dividers: between About, Settings, the hide group and Quit.
    QStringList groups;
    for (const auto& c : menus[0].items)
        groups << (c.groupStart ? "|" : "") + c.label;
    // A bar stands before an item that starts a new group. About comes first and has none, so no
    // divider opens the menu.
    EXPECT_EQ(groups, (QStringList{"About Kivo", "|Settings…", "|Hide Kivo", "|Quit Kivo"}));

    struct Row {
        QString shortcut;
        QString label;
        QStringList did;
    };
    // The window is shown before anything happens in it: New Call logs "window", then the keypad
    // section, then "focus". Hide and Close Window both go to the tray, and Settings can be
    // reached by two shortcuts.
    const Row rows[] = {
        {"Ctrl+,", "Settings…", {"window", "AppSection.settings"}},
        {"Ctrl+H", "Hide Kivo", {"tray"}},
        {"Ctrl+Q", "Quit Kivo", {"quit"}},
        {"Ctrl+N", "New Call", {"window", "AppSection.keypad", "focus"}},
        {"Ctrl+K", "Search", {"window", "search"}},
        {"Ctrl+R", "Reload", {"reload"}},
        {"Ctrl+W", "Close Window", {"tray"}},
        {"Ctrl+0", "Keypad", {"window", "AppSection.keypad"}},
        {"Ctrl+1", "Calls", {"window", "AppSection.recents"}},
        {"Ctrl+2", "Contacts", {"window", "AppSection.contacts"}},
        {"Ctrl+3", "Voicemail", {"window", "AppSection.voicemail"}},
        {"Ctrl+4", "Settings", {"window", "AppSection.settings"}},
        {"Ctrl+M", "Minimize", {"minimize"}},
    };
    for (const Row& r : rows) {
        // One Recorder serves all the rows, because the menus were built once from its targets.
        rec.log.clear();
        const shell::Command* c = find(menus, r.shortcut);
        ASSERT_TRUE(c) << r.shortcut.toStdString();
        EXPECT_EQ(c->label, r.label);
        ASSERT_TRUE(c->enabled()) << r.shortcut.toStdString();
        c->action();
        EXPECT_EQ(rec.log, r.did) << r.shortcut.toStdString();
    }
    // About and Zoom have no shortcut but act.
    rec.log.clear();
    // Reached by position, as there is no shortcut to find them by: the first item of the first
    // menu and the second of the Window menu.
    menus[0].items[0].action();
    menus[4].items[1].action();
    EXPECT_EQ(rec.log, (QStringList{"about", "zoom"}));
    EXPECT_TRUE(menus[4].items[1].shortcut().isEmpty());
}

TEST(AppMenus, TitlesInPersian)
{
    // Every menu's title is translated, and every item.
    struct Row {
        QString english;
        QString persian;
    };
    const Row rows[] = {
        {"Kivo", u"کیوو"_qs},
        {"Window", u"پنجره"_qs},
        {"File", u"فایل"_qs},
        {"Call", u"تماس"_qs},
        {"Go", u"برو"_qs},
        {"About Kivo", u"دربارهٔ کیوو"_qs},
        {"Hide Kivo", u"پنهان کردن کیوو"_qs},
        {"Quit Kivo", u"خروج از کیوو"_qs},
        {"New Call", u"تماس جدید"_qs},
        {"Close Window", u"بستن پنجره"_qs},
        {"Zoom", u"بزرگ کردن"_qs},
        {"Minimize", u"کوچک کردن"_qs},
    };
    for (const Row& r : rows)
        EXPECT_EQ(l10n::translate(r.english, l10n::AppLanguage::fa), r.persian) << r.english.toStdString();
}

TEST(AppMenus, MissingTargetsDisableTheirItems)
{
    // Before the window layer is bound only the items that need no window still act; the Go items
    // still show their section when the window cannot be raised.
    shell::CommandTargets t;
    // Captured by reference in the two targets below, the only ones that are set.
    QStringList log;
    t.showSection = [&](AppSection s) { log << navigation::toText(s); };
    t.openSearch = [&] { log << "search"; };
    // A ringing incoming call would allow Answer, so when it is disabled below the missing target
    // is the reason and not the state of the call.
    const auto menus = shell::appMenus(call(sip::CallDirection::incoming, CallPhase::ringing), t);
    EXPECT_FALSE(find(menus, "Ctrl+Q")->enabled());
    EXPECT_FALSE(find(menus, "Ctrl+W")->enabled());
    EXPECT_FALSE(find(menus, "Ctrl+Return")->enabled());
    EXPECT_FALSE(find(menus, "Ctrl+R")->enabled());
    // The log has no "window" entry: the missing step is skipped and the section still changes.
    find(menus, "Ctrl+2")->action();
    find(menus, "Ctrl+K")->action();
    // Three steps with only the middle one bound: neither the window nor the focus target is set,
    // so the keypad section is all that is logged.
    find(menus, "Ctrl+N")->action();
    EXPECT_EQ(log, (QStringList{"AppSection.contacts", "search", "AppSection.keypad"}));
}
