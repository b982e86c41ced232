/*
 * Checks the guards on outside text before it becomes part of a SIP message: header text, header
 * names, call targets and the Refer-To address of an incoming transfer. The two header checks
 * return a problem text that is empty when the input is fine. The two address checks return the
 * address to use, rewritten where needed, or nothing, with the reason left in an out-parameter.
 * Everything here calls the functions directly, with no server or user agent.
 */
#include "core/sip/ua/input_check.h"

#include <gtest/gtest.h>

using namespace kivo::sip;

TEST(InputCheck, HeaderTextRefusesWhatCouldEndALine)
{
    // Quotes and angle brackets are fine as long as they pair up, and an escaped quote inside a
    // quoted part does not close it.
    for (const char* ok : {"", "Alice", "Alice \"the\" Great", "<sip:a@b>", "\"quoted \\\" inside\"", "Ünïcode"})
        EXPECT_TRUE(headerTextProblem(QString::fromUtf8(ok)).isEmpty()) << ok;
    // The backslash before the carriage return does not excuse it: a control character is refused
    // even where quoting would allow an escape.
    for (const char* bad : {"a\r\nX-Injected: 1", "a\nb", "a\rb", "tab\there", "nul\x01", "\"open", "a <b", "a > b",
             "\"esc \\\r\"", "del\x7f"})
        EXPECT_FALSE(headerTextProblem(QString::fromUtf8(bad)).isEmpty()) << bad;
    // U+2028 is a line separator outside ASCII, so a check for control bytes alone would let it
    // through.
    EXPECT_FALSE(headerTextProblem(QString(QChar(0x2028))).isEmpty());
}

TEST(InputCheck, TargetsMustBePlainSipAddresses)
{
    QString why;
    EXPECT_EQ(*checkTarget(QStringLiteral("sip:1203@pbx.example.com"), &why), "sip:1203@pbx.example.com");
    // The hash is not allowed bare in the user part, so it comes back as %23, while the star
    // stays: #12*0912 becomes %2312*0912.
    EXPECT_EQ(*checkTarget(QStringLiteral("sip:#12*09121234567@d"), &why), "sip:%2312*09121234567@d");
    for (const char* bad : {"sip:bob@d\r\nX-Evil: 1", "sip:bob@d>;x", "<sip:bob@d>", "sip:bob@d?Subject=x",
             "\"sip:bob@d", "sip:bob @d", "tel:+123", "bob", "sip:b%zz@d", "sip:bob@"})
        EXPECT_FALSE(checkTarget(QString::fromUtf8(bad), &why)) << bad;
    EXPECT_FALSE(why.isEmpty());
}

TEST(InputCheck, HeaderNamesMustBeTokens)
{
    EXPECT_TRUE(headerNameProblem(QStringLiteral("X-Kivo-Line")).isEmpty());
    EXPECT_FALSE(headerNameProblem(QStringLiteral("X Bad")).isEmpty());
    EXPECT_FALSE(headerNameProblem(QStringLiteral("X:")).isEmpty());
    EXPECT_FALSE(headerNameProblem(QString()).isEmpty());
}

TEST(InputCheck, IncomingTransfersCallOnlyNumbersAndUsersOfTheLine)
{
    // Only targets on this address's domain may pass, with the host compared without regard to
    // case.
    const SipUri own = *parseUri("sip:alice@kivo.test");
    struct Row {
        const char* referTo;
        const char* target; // nullptr: refused
        const char* why = "";
    };
    // Accepted rows show that the target is rebuilt rather than copied: parameters such as maddr
    // are dropped, the host is lowercased and a tel number becomes a sip address at the line's own
    // domain. Service codes are looked for after unescaping and before the domain is compared, so
    // %2A21%2A counts as *21*, and *21* at another domain is still reported as a service code.
    const Row rows[] = {
        {"<sip:1203@kivo.test>", "sip:1203@kivo.test"},
        {"sip:0900123@kivo.test", "sip:0900123@kivo.test"},
        {"\"Reza\" <sip:reza@KIVO.test;user=phone;maddr=203.0.113.9>", "sip:reza@kivo.test"},
        {"<sips:1203@kivo.test>", "sips:1203@kivo.test"},
        {"<tel:+98-912-123-4567;phone-context=kivo.test>", "sip:+989121234567@kivo.test"},
        {"<tel:(021)%2012>", nullptr, "not a phone number"},
        {"<sip:*21*0900123@kivo.test>", nullptr, "a service code"},
        {"<sip:%2A21%2A0900123@kivo.test>", nullptr, "a service code"},
        {"<sip:1203%23@kivo.test>", nullptr, "a service code"},
        {"<tel:*21*0900123>", nullptr, "a service code"},
        {"<tel:%2321>", nullptr, "a service code"},
        {"<sip:*21*0900123@elsewhere.test>", nullptr, "a service code"},
        {"<sip:1203@elsewhere.test>", nullptr, "not on this line's domain"},
        {"<sip:1203@kivo.test.elsewhere.test>", nullptr, "not on this line's domain"},
        {"<sip:1203@kivo.test:5070>", nullptr, "not on this line's domain"},
        {"<sip:1203@kivo.test?Replaces=abc%3Bto-tag%3D1>", nullptr, "an address with headers"},
        {"<sip:kivo.test>", nullptr, "not a plain address"},
        {"<sip:bob:secret@kivo.test>", nullptr, "not a plain address"},
        {"<sip:a%20b@kivo.test>", nullptr, "not a plain address"},
        {"<sip:a%0D%0Ab@kivo.test>", nullptr, "not a plain address"},
        {"<sip:1203%zz@kivo.test>", nullptr, "a broken escape"},
        {"<tel:>", nullptr, "not a phone number"},
        {"<tel:+>", nullptr, "not a phone number"},
        {"<http://kivo.test/1203>", nullptr, "not a sip or tel address"},
        {"<sip:1203@kivo.test", nullptr, "not an address"},
        {"", nullptr, "not an address"},
    };
    for (const Row& r : rows) {
        // Fresh for each row, so a reason left by an earlier row cannot satisfy the check below.
        QString why;
        const auto got = transferTarget(QByteArray(r.referTo), own, &why);
        if (r.target) {
            ASSERT_TRUE(got) << r.referTo << ": " << why.toStdString();
            EXPECT_EQ(*got, QByteArray(r.target)) << r.referTo;
        } else {
            EXPECT_FALSE(got) << r.referTo << " gave " << got.value_or(QByteArray()).toStdString();
            EXPECT_EQ(why, QString::fromLatin1(r.why)) << r.referTo;
        }
    }
}
