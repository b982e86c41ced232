// Where the call screen's "Message" leads for each caller: a colleague's chat, an SMS to an
// outside number, or nothing.
#include "features/call_screen/call_texting.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_screen;

namespace {

api::Colleague colleague(const char* extension, const char* username)
{
    api::Colleague c;
    c.extension = QString::fromUtf8(extension);
    c.username = QString::fromUtf8(username);
    return c;
}

TEST(CallTexting, MessageLeadsToTheColleaguesChatOrAnSms)
{
    // 105 is in the directory without a user name; 1203 twice, the first without one.
    const QList<api::Colleague> people{colleague("102", "reza"), colleague("105", ""), colleague("1203", ""),
        colleague("1203", "sara")};
    struct Row {
        const char* number;
        bool sms;
        MessageRoute::Kind kind;
        const char* username;
    };
    const Row rows[] = {
        {"102", false, MessageRoute::chat, "reza"},
        {"102", true, MessageRoute::chat, "reza"},
        {"1203", false, MessageRoute::chat, "sara"},
        {"105", true, MessageRoute::none, ""},         // a colleague without a chat, too short for an SMS
        {"09121234567", true, MessageRoute::sms, ""},
        {"09121234567", false, MessageRoute::none, ""},
        {"123456", true, MessageRoute::sms, ""},      // the shortest outside number
        {"12345", true, MessageRoute::none, ""},      // five digits take no SMS
        {"", true, MessageRoute::none, ""},
    };
    for (const Row& r : rows) {
        const MessageRoute route = messageRoute(QString::fromUtf8(r.number), people, r.sms);
        EXPECT_EQ(route.kind, r.kind) << r.number << " sms " << r.sms;
        EXPECT_EQ(route.username, QString::fromUtf8(r.username)) << r.number;
    }
    EXPECT_EQ(messageRoute(QStringLiteral("102"), {}, true).kind, MessageRoute::none) << "no directory, no colleague";
}

} // namespace
