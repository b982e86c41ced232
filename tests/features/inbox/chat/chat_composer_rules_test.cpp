// The composer's keys, the characters typed elsewhere on the chat screen, the length limit and
// when the send button is live.
#include "features/inbox/chat/chat_composer_rules.h"

#include <gtest/gtest.h>

using namespace kivo::inbox;

TEST(ChatComposerRules, EnterSendsUnlessShiftOrAnInputMethodHoldsIt)
{
    struct Row {
        const char* name;
        ComposerKey key;
        ComposerKeyVerdict expected;
    };
    // Each row that passes differs from the sending row in one flag, so each condition is shown to
    // matter by itself. The key-up row matters because a press brings both a key-down and a
    // key-up: acting on both would send twice.
    const Row rows[] = {
        {"Enter sends", {.down = true, .enter = true}, ComposerKeyVerdict::send},
        {"Shift+Enter breaks the line", {.down = true, .enter = true, .shift = true}, ComposerKeyVerdict::pass},
        {"an input method takes Enter while composing", {.down = true, .enter = true, .composing = true},
            ComposerKeyVerdict::pass},
        {"a key-up is the field's", {.down = false, .enter = true}, ComposerKeyVerdict::pass},
        {"any other key is the field's", {.down = true}, ComposerKeyVerdict::pass},
    };
    for (const Row& r : rows)
        EXPECT_EQ(composerKey(r.key), r.expected) << r.name;
}

TEST(ChatComposerRules, StrayCharactersGoToTheComposer)
{
    struct Row {
        const char* name;
        StrayKey key;
        QString expected;
    };
    // A key that is taken; the refusing rows below start from it and change one flag, so the
    // refusal can have no other cause.
    const StrayKey letter{.down = true, .text = QStringLiteral("h")};
    // The key comes in by value, so a change made for one row does not leak into the shared letter
    // or the next row.
    auto with = [](StrayKey k, auto change) {
        change(k);
        return k;
    };
    // An empty expected text means the key is left alone. Tab, Escape, Backspace and Delete do
    // carry text in a Qt key event, so checking for text is not enough: control characters must be
    // refused too. Delete is 0x7f, above the space at 0x20, so a check for codes below the space
    // alone would let it through.
    const Row rows[] = {
        {"a letter", letter, QStringLiteral("h")},
        {"a Persian letter", {.down = true, .text = u"س"_qs}, u"س"_qs},
        {"a space", {.down = true, .text = QStringLiteral(" ")}, QStringLiteral(" ")},
        {"the focused composer types it itself", with(letter, [](StrayKey& k) { k.composerFocused = true; }), {}},
        {"the open search keeps it", with(letter, [](StrayKey& k) { k.searchOpen = true; }), {}},
        {"Ctrl+A is a command", with(letter, [](StrayKey& k) { k.commandHeld = true; }), {}},
        {"a key-up", with(letter, [](StrayKey& k) { k.down = false; }), {}},
        {"no character", {.down = true, .text = QString()}, {}},
        {"Tab", {.down = true, .text = QStringLiteral("\t")}, {}},
        {"Escape", {.down = true, .text = QStringLiteral("\x1b")}, {}},
        {"Backspace", {.down = true, .text = QStringLiteral("\b")}, {}},
        {"Delete", {.down = true, .text = QStringLiteral("\x7f")}, {}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(strayCharacter(r.key), r.expected) << r.name;
}

TEST(ChatComposerRules, TheLengthLimitRefusesTheNextCharacter)
{
    // The limit is inclusive: a text of exactly maxMessageLength passes unchanged, and one more
    // character is cut off again. Lengths are QString's, in UTF-16 units and not in visible
    // characters.
    const QString full(maxMessageLength, u'a');
    EXPECT_EQ(limitMessage(full), full);
    EXPECT_EQ(limitMessage(full + u'b'), full);
    // A pasted emoji that straddles the limit is dropped whole, not cut into half a pair.
    const QString straddling = QString(maxMessageLength - 1, u'a') + u"😀"_qs;
    // The emoji takes two units, so the text is one over the limit. A plain cut at the limit would
    // leave half the emoji behind; the result is one unit short of the limit instead.
    EXPECT_EQ(limitMessage(straddling), QString(maxMessageLength - 1, u'a'));
}

TEST(ChatComposerRules, OnlyTextThatIsNotBlankCanBeSent)
{
    // Blanks around real text do not stop it from being sent, while line breaks and tabs on their
    // own count as blank. The second argument says a send is already running, and it overrides any
    // text.
    EXPECT_TRUE(canSend(QStringLiteral("  hi \n"), false));
    EXPECT_FALSE(canSend(QStringLiteral(" \n\t "), false));
    EXPECT_FALSE(canSend(QString(), false));
    EXPECT_FALSE(canSend(QStringLiteral("hi"), true)) << "one send at a time";
}
