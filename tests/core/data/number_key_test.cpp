/*
 * Runs numberKey over a table of written forms and compares the key each one gives. Text that
 * begins with a star comes back unchanged; from other text only the digits count, written as
 * ASCII, and the country prefix and leading zeros are dropped. Different spellings of one phone
 * number therefore meet in the same key.
 */
#include "core/data/number_key.h"

#include <gtest/gtest.h>

using namespace kivo::data;

namespace {

// The name labels a failure and, once cleaned up below, becomes part of the test's own name.
struct KeyCase {
    const char* name;
    QString number;
    QString key;
};
// GoogleTest finds this by argument lookup and prints the row's name instead of the raw bytes of
// the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class NumberKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(NumberKeyTest, GivesTheKey) { EXPECT_EQ(numberKey(GetParam().number), GetParam().key) << GetParam().name; }

const QString persianOnly = QString::fromUtf8("۰۹۱۲۳۴۵۶۷۸۹");

// A leading 98 is dropped only when more than ten digits are there: 98123456789 becomes 123456789,
// but 9812345678 stays whole. Zeros go after the prefix, so 0098021234567 becomes 021234567 and
// then 21234567. When no digit is left, the key is empty.
INSTANTIATE_TEST_SUITE_P(Forms, NumberKeyTest,
    ::testing::Values(
        KeyCase{"service code", QStringLiteral("*91"), QStringLiteral("*91")},
        KeyCase{"service code with a hash", QStringLiteral("*91#"), QStringLiteral("*91#")},
        KeyCase{"service code keeps spaces and letters", QStringLiteral("*9 1a"), QStringLiteral("*9 1a")},
        KeyCase{"a space in front is no service code", QStringLiteral(" *91"), QStringLiteral("91")},
        KeyCase{"+98 with spaces", QStringLiteral("+98 912 345 6789"), QStringLiteral("9123456789")},
        KeyCase{"0098", QStringLiteral("00989123456789"), QStringLiteral("9123456789")},
        KeyCase{"98 in front", QStringLiteral("989123456789"), QStringLiteral("9123456789")},
        KeyCase{"trunk zero and dashes", QStringLiteral("0912-345-6789"), QStringLiteral("9123456789")},
        KeyCase{"bare", QStringLiteral("9123456789"), QStringLiteral("9123456789")},
        KeyCase{"ten digits beginning 98 stay whole", QStringLiteral("9812345678"), QStringLiteral("9812345678")},
        KeyCase{"eleven digits beginning 98 lose it", QStringLiteral("98123456789"), QStringLiteral("123456789")},
        KeyCase{"0098 then a trunk zero", QStringLiteral("0098021234567"), QStringLiteral("21234567")},
        KeyCase{"landline with brackets", QStringLiteral("(021) 8888-1234"), QStringLiteral("2188881234")},
        KeyCase{"short extension", QStringLiteral("204"), QStringLiteral("204")},
        KeyCase{"0098 alone", QStringLiteral("0098"), QString()},
        KeyCase{"zeros", QStringLiteral("0000"), QString()},
        KeyCase{"empty", QString(), QString()},
        KeyCase{"Persian digits", persianOnly, QStringLiteral("9123456789")},
        KeyCase{"Arabic-Indic digits with +98", QString::fromUtf8("+٩٨ ٩١٢ ٣٤٥ ٦٧٨٩"), QStringLiteral("9123456789")},
        KeyCase{"no digits at all", QStringLiteral("alice"), QString()}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite, so two rows must not differ in punctuation alone.
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return n;
    });

} // namespace
