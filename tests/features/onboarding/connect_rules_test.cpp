// The connect screen's rules: its two layouts and their sizes, which sign-in failures it shows
// and how, and the server text it refuses before asking anyone.
#include "core/api/api_result.h"
#include "core/session/secret_store.h"
#include "features/onboarding/connect_rules.h"

#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::onboarding;

// Runs fixed inputs through the connect screen's rule functions and compares the results with
// literal values or with relations between them; no window, server or request is involved. Most
// checks are tables whose rows carry the input and the expected answer, and the input or a row
// name is printed when a row fails. Rows sit on both sides of a limit where a rule changes its
// answer, so moving a limit means moving rows with it. For failures and server text an empty
// optional means there is nothing to show. The tests share no state and can run in any order.
TEST(ConnectGeometry, OneColumnBelow860AndTwoFromThere)
{
    struct Row {
        double width;
        bool wide;
        double formWidth;
        double headlineSize;
    };
    // In one column the form is the width less 40, up to 380: 400 gives 360, 859 gives 819 and is
    // held. The headline is 8 % of the width, held between 26 and 34. At 860 the content is 860 -
    // 32 = 828; less the gap of 16 that leaves 812, nine twentieths of it is 365.4, and 48 of
    // margins bring the form to 317.4. At 1440 the same sum gives 556.8, so the limit of 380 holds
    // there too.
    const Row rows[] = {
        {320, false, 280, 26},   // 8 % is 25.6: held at 26
        {400, false, 360, 32},
        {859, false, 380, 34},   // 68.7 held at 34; the form never passes 380
        {860, true, 317.4, 44},  // the narrowest two columns: a 365.4 column less its margins
        {1440, true, 380, 44},
    };
    for (const Row& r : rows) {
        const ConnectGeometry g = connectGeometry(r.width);
        EXPECT_EQ(g.wide, r.wide) << r.width;
        EXPECT_NEAR(g.formWidth, r.formWidth, 0.05) << r.width;
        EXPECT_NEAR(g.headlineSize, r.headlineSize, 0.05) << r.width;
    }
}

TEST(ConnectGeometry, WideColumnsShareElevenToNineInsideAtMost1360Centred)
{
    // 1392 is the width at which the 16 on either side and the 1360 limit meet exactly; 2000 lies
    // past it, where the side margins grow instead of the columns.
    for (double width : {860.0, 1200.0, 1392.0, 2000.0}) {
        const ConnectGeometry g = connectGeometry(width);
        EXPECT_NEAR(g.contentWidth, std::min(width - 32, 1360.0), 1e-9) << width;
        EXPECT_NEAR(g.contentX, (width - g.contentWidth) / 2, 1e-9) << width;
        // The two columns and the gap use up the content with nothing left over: at 860, 446.6 +
        // 16 + 365.4 = 828.
        EXPECT_NEAR(g.brandWidth + 16 + g.formColumnWidth, g.contentWidth, 1e-9) << width;
        EXPECT_NEAR(g.brandWidth / g.formColumnWidth, 11.0 / 9.0, 1e-9) << width;
    }
    EXPECT_EQ(connectGeometry(2000).contentX, 320) << "a very wide window centres the columns";
}

TEST(ConnectGeometry, BrandPanelFormsByLayout)
{
    // 1000 and 500 stand for the two layouts, one on each side of the switch at 860.
    const ConnectGeometry wide = connectGeometry(1000);
    EXPECT_EQ(wide.logoHeight, 44);
    EXPECT_EQ(wide.lineGap, 16);
    EXPECT_EQ(wide.starSize, 440);
    EXPECT_DOUBLE_EQ(wide.starOpacity, 0.1);

    const ConnectGeometry narrow = connectGeometry(500);
    EXPECT_EQ(narrow.logoHeight, 38);
    EXPECT_EQ(narrow.lineGap, 10);
    EXPECT_EQ(narrow.starSize, 150);
    EXPECT_DOUBLE_EQ(narrow.starOpacity, 0.12);
    EXPECT_EQ(narrow.brandTopMargin, 20) << "never closer than 20 to the top";
    // The second argument is the inset: 44 + 12 = 56 passes the floor of 20, so the inset decides
    // here.
    EXPECT_EQ(connectGeometry(500, 44).brandTopMargin, 56) << "12 below the platform's top inset";
}

TEST(ConnectFailures, ServerKeyringAndCertificateTextsAsTheyCameAddressAndAnswerFailuresWordedTheRestSilent)
{
    // The error travels as an exception_ptr, so the rule can tell the kinds apart by type and not
    // by their text. An empty shown means the screen stays silent.
    struct Row {
        const char* name;
        std::exception_ptr error;
        std::optional<QString> shown;
    };
    // Most shown errors keep their own text unchanged, markup included. The FormatError is the
    // exception: its text about a missing token is replaced by a sentence built from the server's
    // address. A plain ClientError and a runtime_error stay silent although both carry text. The
    // null pointer of the success row has to be caught before any rethrow, since rethrowing a null
    // exception_ptr is undefined.
    const Row rows[] = {
        {"server text", std::make_exception_ptr(api::KivoApiException(QStringLiteral("Wrong user name or password."), 401)),
            QStringLiteral("Wrong user name or password.")},
        {"no usable line", std::make_exception_ptr(api::KivoApiException(QStringLiteral("Kivo Phone is not enabled on this server yet."))),
            QStringLiteral("Kivo Phone is not enabled on this server yet.")},
        {"markup stays text", std::make_exception_ptr(api::KivoApiException(QStringLiteral("<b>No</b> & done"), 400)),
            QStringLiteral("<b>No</b> & done")},
        {"bad address", std::make_exception_ptr(api::AddressError(QStringLiteral("That server address is not valid."))),
            QStringLiteral("That server address is not valid.")},
        {"a sign-in answer that is no profile", std::make_exception_ptr(api::FormatError(QStringLiteral("\"token\" is missing"))),
            QStringLiteral("Unexpected response from https://kivo.example.com.")},
        {"refused certificate", std::make_exception_ptr(api::CertificateError(QStringLiteral("Kivo could not verify the security certificate of https://kivo.example.com (self-signed)."))),
            QStringLiteral("Kivo could not verify the security certificate of https://kivo.example.com (self-signed).")},
        {"other client failure", std::make_exception_ptr(api::ClientError(QStringLiteral("no folder"))), std::nullopt},
        {"credential store", std::make_exception_ptr(session::SecretStoreError(QStringLiteral("No Secret Service is running."))),
            QStringLiteral("No Secret Service is running.")},
        {"anything else", std::make_exception_ptr(std::runtime_error("interrupted")), std::nullopt},
        {"success", nullptr, std::nullopt},
    };
    for (const Row& r : rows)
        EXPECT_EQ(failureText(r.error, QStringLiteral("https://kivo.example.com")), r.shown) << r.name;
}

TEST(ConnectFailures, ServerTextIsCheckedBeforeAnyRequest)
{
    const QString enter = QStringLiteral("Enter your Kivo server address.");
    const QString invalid = QStringLiteral("That server address is not valid.");
    const QString httpsOnly = QStringLiteral("Kivo connects to servers only over https, so that your sign-in is never sent in the clear. Use the server's https address.");
    struct Row {
        const char* server;
        std::optional<QString> problem;
    };
    // A bare host name passes without a scheme. Plain http passes for the two loopback hosts and
    // is refused for a named server with its own explanation, not as an invalid address. A scheme
    // with no host after it is invalid, while empty text asks for an address.
    const Row rows[] = {
        {"", enter},
        {"kivo.example.com", std::nullopt},
        {"https://kivo.example.com:8443/console", std::nullopt},
        {"http://127.0.0.1:8480", std::nullopt},
        {"http://localhost:8480", std::nullopt},
        {"http://kivo.example.com", httpsOnly},  // the code or password would travel in the clear
        {"ftp://kivo.example.com", invalid},
        {"https://", invalid},
    };
    for (const Row& r : rows)
        EXPECT_EQ(serverProblem(QString::fromUtf8(r.server)), r.problem) << r.server;
}

TEST(ConnectScrolling, APartTakingTheKeyboardScrollsIntoViewMovingAsLittleAsItCan)
{
    struct Row {
        const char* name;
        double contentY, top, bottom, expected;
    };
    // A page 500 high holding 900; margin 16.
    const Row rows[] = {
        {"already in view", 100, 200, 260, 100},
        {"below: its bottom comes to the page's bottom", 0, 600, 650, 166},
        {"above: its top comes to the page's top", 300, 100, 140, 84},
        {"near the end: no further than the content goes", 0, 860, 900, 400},
        {"near the start: no further than its top", 200, 4, 40, 0},
        {"taller than the page: its top shows", 0, 300, 900, 284},
    };
    // The page shows contentY to contentY + 500. Below: 650 + 16 - 500 = 166. Above: 100 - 16 =
    // 84. Near the end 900 + 16 - 500 = 416 is held at 900 - 500 = 400, and near the start 4 - 16
    // = -12 is held at 0. A part 600 high cannot fit, so its top decides: 300 - 16 = 284.
    for (const Row& r : rows)
        EXPECT_DOUBLE_EQ(revealedContentY(r.contentY, 500, 900, r.top, r.bottom, 16), r.expected) << r.name;
    // The furthest offset would be 300 - 500 = -200 here, so the range needs a floor at 0.
    EXPECT_DOUBLE_EQ(revealedContentY(0, 500, 300, 100, 400, 16), 0) << "content shorter than the page does not scroll";
}

TEST(ConnectButtonFill, AccentUnlessItLooksLikeTheCallGreen)
{
    struct Row {
        QRgb accent;
        bool dark;
        QRgb fill;
    };
    // Closeness goes by hue. The call green lies near 135 degrees; 5AD23C is near 108 and is
    // replaced, 9BD63A is near 83 and stays. The replacement is a blue that depends on the theme,
    // 0A84FF in dark and 007AFF in light, while an accent that is kept comes back unchanged.
    const Row rows[] = {
        {0xFF6A5CF6, true, 0xFF6A5CF6},   // the brand violet
        {0xFF34C759, true, 0xFF0A84FF},   // the call green itself
        {0xFF30D158, false, 0xFF007AFF},
        {0xFF5AD23C, true, 0xFF0A84FF},   // a yellower green, still too close
        {0xFF9BD63A, true, 0xFF9BD63A},   // far enough towards yellow
        {0xFF8E8E93, true, 0xFF8E8E93},   // grey has no hue to mistake
        {0xFF0A84FF, true, 0xFF0A84FF},
    };
    for (const Row& r : rows)
        EXPECT_EQ(tintFill(QColor::fromRgba(r.accent), r.dark).rgba(), r.fill) << std::hex << r.accent;
}
