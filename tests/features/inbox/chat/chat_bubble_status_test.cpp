// The status line under the user's newest message, in both languages.
#include "features/inbox/chat/chat_bubble_status.h"

#include "core/l10n/formatters.h"
#include "../../../core/l10n/locale_guard.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace kivo::inbox;
using kivo::l10n::AppLanguage;
using kivo::l10n::test::LocaleGuard;

namespace {
// 09:05 local time on some day, whatever the machine's zone.
qint64 nineOhFive()
{
    return QDateTime(QDate(2026, 3, 10), QTime(9, 5)).toSecsSinceEpoch();
}
} // namespace

TEST(ChatBubbleStatus, Texts)
{
    // The expected texts are English, so the language has to be set before bubbleStatus builds
    // them.
    LocaleGuard english(AppLanguage::en);
    struct Row {
        const char* name;
        BubbleStatusInput in;
        BubbleStatus expected;
    };
    // The inputs are the delivery state, the readers' times, whether the chat is direct, and how
    // many others take part. A delivery problem is decided first, then the lack of readers, then
    // the form of the "Seen" text. The flag in the result is true for the "Seen" lines and false
    // for the others. With readers {0, 09:05} the first has no time, so none is shown, although
    // the second has one.
    const Row rows[] = {
        {"failed wins over readers", {"failed", {nineOhFive()}, true, 1}, {"Not delivered", false}},
        {"no webhook", {"none", {}, true, 1}, {"Not sent: no webhook", false}},
        {"pending", {"pending", {}, false, 3}, {u"Sending…"_qs, false}},
        {"nobody read it: no line", {"sent", {}, true, 1}, {}},
        {"being sent from this screen: no line", {"", {}, true, 1}, {}},
        {"direct, read at a known time", {"sent", {nineOhFive()}, true, 1}, {u"Seen · 09:05"_qs, true}},
        {"a reader without a time", {"sent", {0}, true, 1}, {"Seen", true}},
        {"the first reader's time counts", {"", {0, nineOhFive()}, true, 1}, {"Seen", true}},
        {"group of two others, one read", {"sent", {nineOhFive()}, false, 2}, {"Seen by 1/2", true}},
        {"a group of one other is read like a direct chat", {"sent", {nineOhFive()}, false, 1},
            {u"Seen · 09:05"_qs, true}},
        {"a direct chat ignores the participant count", {"delivered", {0}, true, 3}, {"Seen", true}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(bubbleStatus(r.in), r.expected) << r.name;
}

TEST(ChatBubbleStatus, PersianTextsAndDigits)
{
    LocaleGuard persian(AppLanguage::fa);
    EXPECT_EQ(bubbleStatus({"failed", {}, true, 1}).text, u"تحویل نشد"_qs);
    EXPECT_EQ(bubbleStatus({"", {1, 2}, false, 3}).text, u"دیده\u200cاند ۲/۳"_qs);
    EXPECT_EQ(bubbleStatus({"", {nineOhFive()}, true, 1}).text, u"دیده شد · ۰۹:۰۵"_qs);
}
