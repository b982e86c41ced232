// Which typed keys go to the dial pad or, during a call, to its keypad, which Escape takes the
// focus out of a field, and which keys are left alone.
#include "features/shell/type_to_dial.h"

#include <gtest/gtest.h>

using namespace kivo::shell;

namespace {

// Checks typeToDial as a plain function: one DialKey, holding the key and the state of the window
// around it, goes in, and a verdict with its character comes out. typed() gives the simplest case,
// a press in a wide window with no field focused and no call, and table rows change single members
// of it. Escape has a table of its own, since it carries no character.
DialKey typed(QString text)
{
    DialKey k;
    k.press = true;
    k.text = std::move(text);
    k.windowWidth = 1200;
    return k;
}

DialKeyResult dial(const char* c) { return {DialKeyVerdict::dial, QString::fromUtf8(c)}; }
// A default result means pass with no character, which is what a key left alone must return.
const DialKeyResult pass{};

} // namespace

TEST(TypeToDial, Verdicts)
{
    struct Row {
        const char* name;
        DialKey key;
        DialKeyResult expected;
    };
    // Takes the key by value, so a row that changes "five" leaves it as it was for the rows after
    // it.
    auto with = [](DialKey k, auto change) {
        change(k);
        return k;
    };
    const DialKey five = typed("5");
    // The rows also fix which condition wins. A focused field comes before a call, and a call
    // before the window's width: at 420 wide an active call still gets a tone. Without a call, 900
    // dials directly and 899 shows the keypad first. callShown without callActive blocks the
    // digit.
    const Row rows[] = {
        {"a digit outside any field goes to the pad", five, dial("5")},
        {"hash", typed("#"), dial("#")},
        {"star", typed("*"), dial("*")},
        {"plus", typed("+"), dial("+")},
        {"Persian digit folded", typed(u"۵"_qs), dial("5")},
        {"Arabic-Indic digit folded", typed(u"٧"_qs), dial("7")},
        {"a letter", typed("a"), pass},
        {"a minus", typed("-"), pass},
        {"a space", typed(" "), pass},
        {"no character", typed(""), pass},
        {"two characters", typed("55"), pass},
        {"a repeat or a release", with(five, [](DialKey& k) { k.press = false; }), pass},
        {"with Ctrl, Alt or Meta it is the menu's", with(five, [](DialKey& k) { k.commandHeld = true; }), pass},
        {"a focused field takes it itself", with(five, [](DialKey& k) { k.textFocused = true; }), pass},
        {"a call still ringing or connecting takes none", with(five, [](DialKey& k) { k.callShown = true; }), pass},
        {"a call that is up takes it as a tone", with(five, [](DialKey& k) { k.callShown = k.callActive = true; }),
            {DialKeyVerdict::tone, "5"}},
        {"a Persian digit as a tone", with(typed(u"۵"_qs), [](DialKey& k) { k.callShown = k.callActive = true; }),
            {DialKeyVerdict::tone, "5"}},
        {"hash as a tone", with(typed("#"), [](DialKey& k) { k.callShown = k.callActive = true; }),
            {DialKeyVerdict::tone, "#"}},
        {"no plus on a call's keypad", with(typed("+"), [](DialKey& k) { k.callShown = k.callActive = true; }), pass},
        {"during a call a focused field (transfer) takes it itself",
            with(five, [](DialKey& k) { k.callShown = k.callActive = k.textFocused = true; }), pass},
        {"during a call a narrow window still sends a tone",
            with(five, [](DialKey& k) { k.callShown = k.callActive = true; k.windowWidth = 420; }),
            {DialKeyVerdict::tone, "5"}},
        {"exactly 900 wide is the wide layout", with(five, [](DialKey& k) { k.windowWidth = 900; }), dial("5")},
        {"narrower: the Keypad section first", with(five, [](DialKey& k) { k.windowWidth = 899; }),
            {DialKeyVerdict::showKeypadAndDial, "5"}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(typeToDial(r.key), r.expected) << r.name;
}

TEST(TypeToDial, Escape)
{
    struct Row {
        const char* name;
        bool textFocused;
        bool canPop;
        bool press;
        DialKeyVerdict expected;
    };
    // canPop tells the first two rows apart: with something on top that can be closed, Escape is
    // left to close it, and the field keeps its focus.
    const Row rows[] = {
        {"in a section's field: the field lets go", true, false, true, DialKeyVerdict::blur},
        {"in a dialog's field: left for the dialog", true, true, true, DialKeyVerdict::pass},
        {"with no field focused: nothing", false, false, true, DialKeyVerdict::pass},
        {"a release does nothing", true, false, false, DialKeyVerdict::pass},
    };
    for (const Row& r : rows) {
        // Starts from a bare DialKey, not from typed(), because Escape is marked by its own flag
        // and not by a text.
        DialKey k;
        k.press = r.press;
        k.escape = true;
        k.textFocused = r.textFocused;
        k.canPopRoute = r.canPop;
        k.windowWidth = 1200;
        // Only the verdict is compared, as no character belongs to an Escape.
        EXPECT_EQ(typeToDial(k).verdict, r.expected) << r.name;
    }
}
