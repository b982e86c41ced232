/*
 * Follows a phone link from the text the system hands over to the number or address the app would
 * dial. The first tests call the parser directly with good and bad links. The later ones put a
 * fake host at the other end of the channel: App asks it for the links that were waiting, and
 * after that the host pushes new ones. Messages between the two arrive through the event loop, so
 * the tests wait for results before they compare them. The last test covers the answers about the
 * default phone app and the login item, with and without a host.
 */
#include "core/platform/login_item.h"
#include "core/platform/phone_links.h"
#include "fake_host.h"
#include "wait.h"

#include <gtest/gtest.h>

using namespace kivo::platform;
using kivo::platform::test::FakeHost;

namespace {
// The fake host has to serve the same channel name that PhoneLinks and DefaultPhoneApp call, or
// their calls would find no handler.
const QString kLinks = QStringLiteral("kivo/links");
}

TEST(NumberFromLink, ReadsNumbersAndSipAddresses)
{
    struct Row {
        const char* link;
        std::optional<QString> target;
    };
    // Escapes are decoded first, then blanks and punctuation are dropped: tel:+98%20912-345-6789
    // becomes +98 912-345-6789 and then +989123456789. Whatever follows ";" or "?" is cut off, and
    // an "@" turns even a tel link into a SIP address. A "+" may stand at the front only, and
    // letters are refused, not skipped. In %C3%28 the first byte asks for a continuation byte that
    // 28 is not. An escaped line break refuses the whole link, although a blank is simply dropped.
    const Row rows[] = {
        {"tel:+98%20912-345-6789", QStringLiteral("+989123456789")},
        {"tel://+1-555-0100;phone-context=example.com", QStringLiteral("+15550100")},
        {"callto:(021) 8800 1234", QStringLiteral("02188001234")},
        {"CALLTO:021.8800/1234", QStringLiteral("02188001234")},
        {"sip:alice@pbx.example.com;transport=ws", QStringLiteral("sip:alice@pbx.example.com")},
        {"sip:102@10.0.0.5:5060?subject=hi", QStringLiteral("sip:102@10.0.0.5:5060")},
        {"sip:bob@[2001:db8::1]", QStringLiteral("sip:bob@[2001:db8::1]")},
        {"tel:alice@example.com", QStringLiteral("sip:alice@example.com")},
        {"tel:*91", QStringLiteral("*91")},
        {"tel:%2A972%23", QStringLiteral("*972#")},
        {"skype:0912 345", QStringLiteral("0912345")},
        {"tel:  0912  ", QStringLiteral("0912")},
        // Nothing to dial.
        {"tel:", std::nullopt},
        {"tel:;phone-context=x", std::nullopt},
        {"0912345678", std::nullopt},
        {"tel:call-me", std::nullopt},
        {"tel:+98+912", std::nullopt},
        {"http://example.com/", std::nullopt},
        {"tel:%ZZ12", std::nullopt},
        {"tel:12%", std::nullopt},
        {"tel:%C3%28", std::nullopt}, // not UTF-8
        {"tel:0912%0A345", std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(numberFromLink(QString::fromUtf8(r.link)), r.target) << r.link;
}

TEST(NumberFromLink, TakesOnlyStrictSipAddresses)
{
    // Many of these hide the bad character behind an escape, so the check has to look at the
    // decoded text. Port 70000 is refused because a port ends at 65535.
    const char* refused[] = {
        "sip:1234",                        // no host
        "sip:@example.com",                // no user
        "sip:alice@",                      // no host
        "sip:a@b@example.com",             // two users
        "sip:alice:secret@example.com",    // a password
        "sip:alice@example.com:0",         // no such port
        "sip:alice@example.com:70000",
        "sip:alice@-example.com",
        "sip:alice%20smith@example.com",   // a blank
        "sip:%22alice%22@example.com",     // quotes
        "sip:%3Calice%3E@example.com",     // angle brackets
        "sip:alice%0D%0AVia:x@example.com", // a line break
        "sip:alice%E2%80%AE@example.com",  // a right-to-left override
        "sip:alice@exa%00mple.com",
    };
    for (const char* link : refused)
        EXPECT_EQ(numberFromLink(QString::fromUtf8(link)), std::nullopt) << link;

    const QString host = QStringLiteral("@example.com");
    // The scheme takes 4 characters and the host part with its "@" takes 12, which leaves 240 for
    // the user and makes 256 in all. One more letter, as below, gives 257 and the address is
    // refused, not shortened.
    const QString longest = QStringLiteral("sip:") + QString(256 - 4 - host.size(), QLatin1Char('a')) + host;
    EXPECT_EQ(numberFromLink(longest), longest);
    EXPECT_EQ(numberFromLink(QStringLiteral("sip:a") + longest.mid(4)), std::nullopt);
}

TEST(NumberFromLink, ServiceCodesAreTold)
{
    EXPECT_TRUE(holdsServiceCode(QStringLiteral("*91")));
    // The sign counts at the end of a number too, not just in front.
    EXPECT_TRUE(holdsServiceCode(QStringLiteral("0912#")));
    EXPECT_FALSE(holdsServiceCode(QStringLiteral("+989123456789")));
    EXPECT_FALSE(holdsServiceCode(QStringLiteral("sip:alice@example.com")));
}

TEST(LinkBridge, WaitingLinksFirstThenEachNewOne)
{
    FakeHost host;
    // The reply to "ready" carries the links that came in before App was listening. The web
    // address among them has nothing to dial and is left out, so two targets come from three
    // links.
    host.answer(kLinks, QStringLiteral("ready"), [](const QVariant&) {
        return QStringList{QStringLiteral("tel:0912-111"), QStringLiteral("https://example.com/"),
            QStringLiteral("sip:alice@example.com")};
    });
    QStringList targets;
    PhoneLinks::listen(host.app(), [&](const QString& t) { targets << t; });
    KIVO_WAIT_EQ(targets.size(), 2);
    EXPECT_EQ(targets, (QStringList{QStringLiteral("0912111"), QStringLiteral("sip:alice@example.com")}));

    // Starts as a valid value, so that an invalid one at the end can only have come from the
    // reply.
    QVariant answered = QStringLiteral("unanswered");
    bool replied = false;
    host.invoke(kLinks, QStringLiteral("open"), QStringLiteral("callto:+44 20 7946 0000"), [&](const QVariant& r) {
        answered = r;
        replied = true;
    });
    // This link and the next must leave no trace: one has no number, the other has a good number
    // but comes under a method that is not "open". Both are sent ahead of the last link, so a
    // wrongly accepted one would show up in the list compared below.
    host.invoke(kLinks, QStringLiteral("open"), QStringLiteral("tel:letters"));
    host.invoke(kLinks, QStringLiteral("other"), QStringLiteral("tel:0912"));
    host.invoke(kLinks, QStringLiteral("open"), QStringLiteral("tel:0913"));
    // Two targets from the start and two from these calls make four.
    KIVO_WAIT_FOR(targets.size() == 4 && replied);
    EXPECT_EQ(targets.mid(2), (QStringList{QStringLiteral("+442079460000"), QStringLiteral("0913")}));
    EXPECT_FALSE(answered.isValid());
}

TEST(LinkBridge, ReadyWithoutAListIsNoLinks)
{
    FakeHost host;
    // No answer is set for "ready", so App gets null in place of a list.
    host.serve(kLinks);
    QStringList targets;
    PhoneLinks::listen(host.app(), [&](const QString& t) { targets << t; });
    KIVO_WAIT_EQ(host.calls.size(), 1);
    EXPECT_EQ(host.calls[0].method, QStringLiteral("ready"));
    // A null reply must not stop the listening: links opened later still come through.
    host.invoke(kLinks, QStringLiteral("open"), QStringLiteral("tel:1"));
    KIVO_WAIT_EQ(targets, QStringList{QStringLiteral("1")});
}

TEST(LinkBridge, AnswersAndTheirNeutralValues)
{
    FakeHost host;
    host.answer(kLinks, QStringLiteral("isDefault"), [](const QVariant&) { return true; });
    host.answer(kLinks, QStringLiteral("makeDefault"), [](const QVariant&) { return QStringLiteral("yes"); });
    // Sends its argument straight back, so the result of each set() shows which value reached the
    // host.
    host.answer(QStringLiteral("kivo/login_item"), QStringLiteral("set"), [](const QVariant& a) { return a; });
    host.answer(QStringLiteral("kivo/login_item"), QStringLiteral("version"), [](const QVariant&) {
        return QStringLiteral("1.0.0 (102)");
    });

    // Optionals keep "not answered yet" apart from false, which several of these calls are
    // expected to give.
    std::optional<bool> isDefault, madeDefault, enabled, setOn, setOff;
    std::optional<QString> version;
    DefaultPhoneApp::isDefault(host.app(), [&](bool b) { isDefault = b; });
    DefaultPhoneApp::makeDefault(host.app(), [&](bool b) { madeDefault = b; }); // not a boolean: false
    LoginItem::isEnabled(host.app(), [&](bool b) { enabled = b; });              // not served: false
    LoginItem::set(host.app(), true, [&](bool b) { setOn = b; });
    LoginItem::set(host.app(), false, [&](bool b) { setOff = b; });
    LoginItem::version(host.app(), [&](const QString& v) { version = v; });
    // Tests that each optional is filled, not that its value is true.
    KIVO_WAIT_FOR(isDefault && madeDefault && enabled && setOn && setOff && version);
    EXPECT_TRUE(*isDefault);
    EXPECT_FALSE(*madeDefault);
    EXPECT_FALSE(*enabled);
    EXPECT_TRUE(*setOn);
    EXPECT_FALSE(*setOff);
    EXPECT_EQ(*version, QStringLiteral("1.0.0 (102)"));
    QVariantList sent;
    for (const FakeHost::Call& c : host.callsOf(QStringLiteral("kivo/login_item")))
        if (c.method == QLatin1String("set"))
            sent << c.argument;
    // The host has to receive real booleans, in the order of the calls.
    EXPECT_EQ(sent, (QVariantList{true, false}));

    // With no host at all, the same neutral values.
    std::optional<QString> noVersion;
    std::optional<bool> noDefault;
    // Without a messenger the callback still has to run, or a caller would wait for ever. The
    // version is then empty.
    LoginItem::version(nullptr, [&](const QString& v) { noVersion = v; });
    DefaultPhoneApp::isDefault(nullptr, [&](bool b) { noDefault = b; });
    KIVO_WAIT_FOR(noVersion && noDefault);
    EXPECT_EQ(*noVersion, QString());
    EXPECT_FALSE(*noDefault);
}
