// Palettes, accent rules, text styles and the theme data built from them.
#include "core/theme/accent.h"
#include "core/theme/theme_data.h"

#include <gtest/gtest.h>

using namespace kivo::theme;

namespace {
// HexArgb writes alpha first and in lower case, so "#14f5f5f7" is the colour f5f5f7 with alpha
// 0x14, or 20 of 255.
std::string hex(const QColor& c) { return c.name(QColor::HexArgb).toStdString(); }
// Writes a missing colour as "none", so tables can expect it as plain text beside real colours.
std::string hex(const std::optional<QColor>& c) { return c ? hex(*c) : std::string("none"); }
} // namespace

TEST(Palette, DarkAndLightHoldTheirNamedColours)
{
    // The pointer to member lets one loop check every row's field in both palettes.
    struct Row { const char* name; QColor KivoPalette::*field; const char* dark; const char* light; };
    const Row rows[] = {
        { "brand", &KivoPalette::brand, "#ff6a5cf6", "#ff3b2fd6" },
        { "onBrand", &KivoPalette::onBrand, "#ffffffff", "#ffffffff" },
        { "orange", &KivoPalette::orange, "#ffff9f0a", "#ffb25000" },
        { "surface", &KivoPalette::surface, "#ff000000", "#ffffffff" },
        { "surfaceLow", &KivoPalette::surfaceLow, "#ff111113", "#fff2f2f7" },
        { "surfaceHigh", &KivoPalette::surfaceHigh, "#ff1c1c1e", "#fff2f2f7" },
        { "surfaceHighest", &KivoPalette::surfaceHighest, "#ff2c2c2e", "#ffe5e5ea" },
        { "groupedBackground", &KivoPalette::groupedBackground, "#ff000000", "#fff2f2f7" },
        { "groupedCell", &KivoPalette::groupedCell, "#ff1c1c1e", "#ffffffff" },
        { "text", &KivoPalette::text, "#fff5f5f7", "#ff1c1c1e" },
        { "secondaryText", &KivoPalette::secondaryText, "#ff98989f", "#ff6e6e73" },
        { "separator", &KivoPalette::separator, "#ff2c2c2e", "#ffe5e5ea" },
        { "outline", &KivoPalette::outline, "#ff48484a", "#ffc7c7cc" },
        { "fill", &KivoPalette::fill, "#14f5f5f7", "#141c1c1e" },
        { "green", &KivoPalette::green, "#ff30d158", "#ff248a3d" },
        { "greenTint", &KivoPalette::greenTint, "#2930d158", "#1f34c759" },
        { "red", &KivoPalette::red, "#ffff453a", "#ffd70015" },
        { "redTint", &KivoPalette::redTint, "#29ff453a", "#1fff3b30" },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(hex(KivoPalette::of(true).*r.field), r.dark) << r.name;
        EXPECT_EQ(hex(KivoPalette::of(false).*r.field), r.light) << r.name;
    }
}

// Accepted text is "#" and six hex digits in either case, and the result is opaque. A missing "#",
// eight or five digits, a leading space and non-hex letters give no accent, as do empty and
// missing text.
TEST(Accent, OrganizationAccentParsing)
{
    struct Row { std::optional<QString> text; const char* expected; };
    const Row rows[] = {
        { QStringLiteral("#1E88E5"), "#ff1e88e5" },
        { QStringLiteral("#1e88e5"), "#ff1e88e5" },
        { QStringLiteral("#FFD54F"), "#ffffd54f" },
        // The brand colour in disguise, in either case: the palette's own brand is used.
        { QStringLiteral("#6a5cf6"), "none" },
        { QStringLiteral("#6A5CF6"), "none" },
        { QStringLiteral("#78a7ff"), "none" },
        { QStringLiteral("#78A7FF"), "none" },
        { QStringLiteral("#9c95ff"), "none" },
        { QStringLiteral("#9C95FF"), "none" },
        { QStringLiteral("1e88e5"), "none" },
        { QStringLiteral("#1e88e5ff"), "none" },
        { QStringLiteral("#1e88e"), "none" },
        { QStringLiteral(" #1e88e5"), "none" },
        { QStringLiteral("#gggggg"), "none" },
        { QStringLiteral(""), "none" },
        { std::nullopt, "none" },
    };
    // A missing text is shown as <nothing> in the failure message, which keeps it apart from the
    // empty string.
    for (const Row& r : rows)
        EXPECT_EQ(hex(parseOrganizationAccent(r.text)), r.expected) << r.text.value_or("<nothing>").toStdString();
}

// Light accents get the dark ink 14142b and dark ones get white. An invalid colour also gets
// white, so a caller always has a usable text colour.
TEST(Accent, TextOnAnAccent)
{
    struct Row { QColor accent; const char* expected; };
    const Row rows[] = {
        { QColor("#1e88e5"), "#ffffffff" },
        { QColor("#ffd54f"), "#ff14142b" },
        { QColor("#ffffff"), "#ff14142b" },
        { QColor("#000000"), "#ffffffff" },
        { QColor("#ffcc00"), "#ff14142b" },
        { QColor("#007aff"), "#ffffffff" },
        { QColor(), "#ffffffff" }, // luminance cannot be computed
    };
    for (const Row& r : rows)
        EXPECT_EQ(hex(onAccent(r.accent)), r.expected) << r.accent.name().toStdString();
}

// Takes the first accent present: system, then organisation, then the palette's brand. With purple
// and blue both given, the result is purple.
TEST(Theme, PrimaryFollowsSystemThenOrganisationThenBrand)
{
    const std::optional<QColor> none;
    const QColor purple = QColor::fromRgba(0xFFAF52DE);
    const QColor blue = QColor("#1e88e5");
    const QColor yellow = QColor("#ffd54f");
    struct Row {
        const char* name;
        bool dark;
        std::optional<QColor> system;
        std::optional<QColor> org;
        const char* primary;
        const char* onPrimary;
    };
    // An accent is used unchanged in dark and light; only the brand differs between them, 6a5cf6
    // against 3b2fd6. The text colour follows the accent chosen, so yellow brings dark text even
    // in the dark theme.
    const Row rows[] = {
        { "dark, no accent", true, none, none, "#ff6a5cf6", "#ffffffff" },
        { "light, no accent", false, none, none, "#ff3b2fd6", "#ffffffff" },
        { "dark, organisation", true, none, blue, "#ff1e88e5", "#ffffffff" },
        { "light, organisation", false, none, blue, "#ff1e88e5", "#ffffffff" },
        { "light, light organisation", false, none, yellow, "#ffffd54f", "#ff14142b" },
        { "dark, light organisation", true, none, yellow, "#ffffd54f", "#ff14142b" },
        { "following wins over organisation", false, purple, blue, "#ffaf52de", "#ffffffff" },
        { "following, dark", true, purple, none, "#ffaf52de", "#ffffffff" },
        { "following, light accent", true, yellow, blue, "#ffffd54f", "#ff14142b" },
    };
    for (const Row& r : rows) {
        // The braces fill the inputs in order: system accent, organisation accent, and the Persian
        // flag, which is off here.
        const ThemeData t = kivoTheme(r.dark, { r.system, r.org, false });
        EXPECT_EQ(hex(t.colors.primary), r.primary) << r.name;
        EXPECT_EQ(hex(t.colors.onPrimary), r.onPrimary) << r.name;
        // The switch track must take the chosen accent too, not the palette's brand.
        EXPECT_EQ(hex(t.controls.switchTrackOn), r.primary) << r.name;
        EXPECT_EQ(t.colors.dark, r.dark) << r.name;
    }
}

// Most roles are copied from the palette, while secondary, error and the text on them are fixed
// and the same in both themes.
TEST(Theme, ColourSchemeFromThePalette)
{
    for (bool dark : { true, false }) {
        const KivoPalette& p = KivoPalette::of(dark);
        const ColorScheme c = kivoTheme(dark, {}).colors;
        // Fixed even in light, where the palette's own orange is b25000.
        EXPECT_EQ(hex(c.secondary), "#ffff9f0a");
        EXPECT_EQ(hex(c.onSecondary), "#ff1a1c4a");
        // Differs from the palette's red in both themes, ff453a in dark and d70015 in light, so
        // the two cannot be swapped for each other.
        EXPECT_EQ(hex(c.error), "#ffff3b30");
        EXPECT_EQ(hex(c.onError), "#ffffffff");
        EXPECT_EQ(c.surface, p.surface);
        EXPECT_EQ(c.onSurface, p.text);
        EXPECT_EQ(c.secondaryContainer, p.fill);
        // Neighbouring levels share colours: the lowest container equals the surface, and the
        // plain container equals the low one.
        EXPECT_EQ(c.surfaceContainerLowest, p.surface);
        EXPECT_EQ(c.surfaceContainerLow, p.surfaceLow);
        EXPECT_EQ(c.surfaceContainer, p.surfaceLow);
        EXPECT_EQ(c.surfaceContainerHigh, p.surfaceHigh);
        EXPECT_EQ(c.surfaceContainerHighest, p.surfaceHighest);
        EXPECT_EQ(c.onSurfaceVariant, p.secondaryText);
        EXPECT_EQ(c.outline, p.outline);
        EXPECT_EQ(c.outlineVariant, p.separator);
    }
}

TEST(Theme, ControlColours)
{
    const ThemeData light = kivoTheme(false, {});
    const ThemeData dark = kivoTheme(true, {});
    // Text buttons: primary in light; in dark, primary mixed 45 % toward white.
    EXPECT_EQ(hex(light.controls.textButton), "#ff3b2fd6");
    // Red 0x6a is 106, and 106 + 149 * 0.45 = 173.05, which rounds to 173.
    EXPECT_EQ(dark.controls.textButton.red(), qRound(0x6a + (255 - 0x6a) * 0.45));
    // Blue 0xf6 is 246, and 246 + 9 * 0.45 = 250.05, which rounds to 250.
    EXPECT_EQ(dark.controls.textButton.blue(), qRound(0xf6 + (255 - 0xf6) * 0.45));
    // The same value as the dark palette's fill, including its alpha.
    EXPECT_EQ(hex(dark.controls.highlight), "#14f5f5f7");
    // 255 * 0.32 = 81.6 gives alpha 82; while dragged, 255 * 0.5 = 127.5 rounds up to 128.
    EXPECT_EQ(light.controls.scrollThumb.alpha(), qRound(255 * 0.32));
    EXPECT_EQ(light.controls.scrollThumbDragged.alpha(), qRound(255 * 0.5));
    EXPECT_EQ(hex(light.controls.switchThumbOff), "#ff6e6e73");
    // 255 * 0.22 = 56.1 gives alpha 56.
    EXPECT_EQ(light.controls.switchTrackOff.alpha(), qRound(255 * 0.22));
    // The badge pair has the same values as the scheme's secondary and onSecondary.
    EXPECT_EQ(hex(light.controls.badge), "#ffff9f0a");
    EXPECT_EQ(hex(light.controls.onBadge), "#ff1a1c4a");
}

TEST(TextStyles, TableOfTheTheme)
{
    // Size and line are lengths in the same unit. The heading flag matters only for the Persian
    // family, and the secondary flag picks the text colour.
    struct Row { const char* name; TextStyle TextTheme::*field; int weight; qreal size; qreal line; bool heading; bool secondary; };
    const Row rows[] = {
        { "displaySmall", &TextTheme::displaySmall, 500, 34, 40, true, false },
        { "headlineMedium", &TextTheme::headlineMedium, 700, 32, 40, true, false },
        { "headlineSmall", &TextTheme::headlineSmall, 700, 22, 30, true, false },
        { "titleLarge", &TextTheme::titleLarge, 500, 20, 28, true, false },
        { "titleMedium", &TextTheme::titleMedium, 600, 16, 26, false, false },
        { "titleSmall", &TextTheme::titleSmall, 600, 14, 22, false, false },
        { "bodyLarge", &TextTheme::bodyLarge, 400, 16, 26, false, false },
        { "bodyMedium", &TextTheme::bodyMedium, 400, 14, 22, false, false },
        { "bodySmall", &TextTheme::bodySmall, 400, 12, 18, false, true },
        { "labelLarge", &TextTheme::labelLarge, 600, 14, 18, false, false },
        { "labelMedium", &TextTheme::labelMedium, 600, 13, 18, false, false },
        { "labelSmall", &TextTheme::labelSmall, 600, 11, 16, false, true },
    };
    // Weight, size and line height are expected to be the same in both languages and both themes;
    // language changes only the family, and the theme only the colour.
    for (bool persian : { false, true }) {
        for (bool dark : { false, true }) {
            const ThemeData t = kivoTheme(dark, { std::nullopt, std::nullopt, persian });
            const KivoPalette& p = KivoPalette::of(dark);
            for (const Row& r : rows) {
                const TextStyle& s = t.text.*r.field;
                EXPECT_EQ(s.weight, r.weight) << r.name;
                EXPECT_DOUBLE_EQ(s.size, r.size) << r.name;
                // The style stores line height as a multiple of the size: 26 over 16 gives 1.625
                // for bodyLarge.
                EXPECT_DOUBLE_EQ(s.height, r.line / r.size) << r.name;
                EXPECT_EQ(s.color, r.secondary ? p.secondaryText : p.text) << r.name;
                // Latin uses one family for headings and body alike; Persian has a separate one
                // for each.
                const QString family = !persian ? kLatinFamily : r.heading ? kPersianHeadingFamily : kPersianBodyFamily;
                EXPECT_EQ(s.family, family) << r.name;
                EXPECT_EQ(s.font().families().value(0), family) << r.name;
                // Vazirmatn must be in the font's list for Latin styles too, behind the style's
                // own family, so Persian text inside an English interface has a font to fall back
                // on.
                EXPECT_TRUE(s.font().families().contains(QStringLiteral("Vazirmatn"))) << r.name;
            }
        }
    }
}

TEST(TextStyles, AppFontAndMenuLabel)
{
    EXPECT_EQ(appFont(600, false).family, kLatinFamily);
    EXPECT_EQ(appFont(600, true).family, kPersianBodyFamily);
    // Size 0 and an invalid colour mean "not set": appFont decides only the family and weight.
    EXPECT_EQ(appFont(600, true).size, 0);
    EXPECT_FALSE(appFont(600, true).color.isValid());

    const TextStyle body = type(500, Qt::red, 14, 22, false, true);
    EXPECT_EQ(menuLabel(body, false), body) << "English keeps the style unchanged";
    // In Persian the label moves to the heading family, while the weight 500 and size 14 of the
    // given style come through.
    const TextStyle menu = menuLabel(body, true);
    EXPECT_EQ(menu.family, kPersianHeadingFamily);
    EXPECT_EQ(menu.weight, 500);
    EXPECT_EQ(menu.size, 14);

    // A style built without a weight holds 0, which counts as unset: Persian turns it into 400,
    // and English leaves it at 0.
    TextStyle noWeight;
    noWeight.size = 12;
    EXPECT_EQ(menuLabel(noWeight, true).weight, 400) << "a style without weight takes 400";
    EXPECT_EQ(menuLabel(noWeight, false).weight, 0);
}
