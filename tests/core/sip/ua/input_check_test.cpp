#include "core/sip/ua/input_check.h"

#include <gtest/gtest.h>

using namespace kivo::sip;

TEST(InputCheck, HeaderTextRefusesWhatCouldEndALine)
{
    for (const char* ok : {"", "Alice", "Alice \"the\" Great", "<sip:a@b>", "\"quoted \\\" inside\"", "Ünïcode"})
        EXPECT_TRUE(headerTextProblem(QString::fromUtf8(ok)).isEmpty()) << ok;
    for (const char* bad : {"a\r\nX-Injected: 1", "a\nb", "a\rb", "tab\there", "nul\x01", "\"open", "a <b", "a > b",
             "\"esc \\\r\"", "del\x7f"})
        EXPECT_FALSE(headerTextProblem(QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_FALSE(headerTextProblem(QString(QChar(0x2028))).isEmpty());
}

TEST(InputCheck, TargetsMustBePlainSipAddresses)
{
    QString why;
    EXPECT_EQ(*checkTarget(QStringLiteral("sip:1203@pbx.example.com"), &why), "sip:1203@pbx.example.com");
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
