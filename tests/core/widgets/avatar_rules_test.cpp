// Monograms, their colours, presence colours and texts, service-code glyphs and what an
// avatar draws.
#include "core/l10n/app_language.h"
#include "core/widgets/avatar_face.h"
#include "core/widgets/monogram.h"
#include "core/widgets/presence_text.h"

#include <gtest/gtest.h>

using namespace kivo::widgets;

namespace {
// The alpha pair comes first in this form, so the colours expected below have eight lower-case
// digits: "#0dffffff" is white at alpha 13 of 255.
std::string hex(const QColor& c) { return c.name(QColor::HexArgb).toStdString(); }
} // namespace

// Pins how a name is cut down to its letters. Titles, bracketed parts and words that start with a
// digit or sign are passed over, then the first and last words left give the pair: "Dr. Front Desk
// (Main)" yields "FD", and a name of four words yields "JT". When nothing is left, the text itself
// is used, so "mr" still gives "M" and "(Main)" gives "(".
TEST(Monogram, InitialsOfNames)
{
    struct Row { const char* name; const char* expected; };
    // Blank names give an empty monogram. A name that mixes scripts keeps just its first letter,
    // so "Ali رضایی" gives "A" and not a pair that would join two writing directions.
    const Row rows[] = {
        { "", "" },
        { "   ", "" },
        { "Dr. Front Desk (Main)", "FD" },
        { "sales-team", "ST" },
        { "mr", "M" },
        { "#1 Desk", "D" },
        { "1234", "1" },
        { "☎ Reception", "☎" },
        { "😀 party", "😀" },
        { "john", "J" },
        { "John Ronald Reuel Tolkien", "JT" },
        { "élodie durand", "ÉD" },
        { "[IT] Support desk", "SD" },
        { "Prof. Ada Lovelace", "AL" },
        { "Mohandes Rezaei", "R" },
        { "reception|front", "RF" },
        // Persian and Arabic script: one letter, titles skipped.
        { "خانم مدیریت", "م" },
        { "علی رضایی", "ع" },
        { "آقای احمدی", "ا" },
        { "دکتر سارا محمدی", "س" },
        { "Ali رضایی", "A" },
        { "رضا Karimi", "ر" },
        { "خانم", "خ" },
        // Numbers in Persian digits are not letters: the leading digit.
        { "۱۲۳۴", "۱" },
        { "۰۹۱۲ ۳۴۵", "۰" },
        { "(Main)", "(" },
    };
    // Comparing as UTF-8 checks whole characters: the emoji takes two UTF-16 units, and half of
    // that pair would not match the expected bytes.
    for (const Row& r : rows)
        EXPECT_EQ(monogram(QString::fromUtf8(r.name)).toStdString(), r.expected) << r.name;
}

// The hash is taken from the trimmed, lower-cased name, so "Sales", "sales" and "  sales  " share
// index 3 and the same two colours.
TEST(Monogram, ColoursByNameHash)
{
    // 0x1A47E90B is 440920331, which leaves 8 when divided by 9: the index in the "abc" row below.
    EXPECT_EQ(fnv1a32(QStringLiteral("abc")), 0x1A47E90Bu);
    struct Row { const char* name; int index; const char* top; const char* bottom; };
    // An empty name feeds nothing into the hash, which stays at its start value 2166136261. That
    // leaves 7 on division by 9, so a nameless avatar has a fixed colour too.
    const Row rows[] = {
        { "abc", 8, "#ffb8b8c0", "#ff7c7c85" },
        { "Sales", 3, "#ffcc94ec", "#ff9b4fcb" },
        { "sales", 3, "#ffcc94ec", "#ff9b4fcb" },
        { "  sales  ", 3, "#ffcc94ec", "#ff9b4fcb" },
        { "", 7, "#ff8ed8a0", "#ff3ca65a" },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(monogramColorIndex(QString::fromUtf8(r.name)), r.index) << r.name;
        const auto [top, bottom] = monogramColors(QString::fromUtf8(r.name));
        EXPECT_EQ(hex(top), r.top) << r.name;
        EXPECT_EQ(hex(bottom), r.bottom) << r.name;
    }
    // Persian names and numbers hash their UTF-16 units the same way.
    for (const char* name : { "علی رضایی", "۱۲۳۴", "+98 21 5555", "خانم مدیریت" }) {
        const QString n = QString::fromUtf8(name);
        quint32 h = 0x811C9DC5u;
        // Each UTF-16 unit goes in whole, not as two bytes, and the XOR comes before the
        // multiplication. The result relies on quint32 wrapping at 2^32.
        for (QChar u : n.trimmed().toLower())
            h = (h ^ u.unicode()) * 16777619u;
        // The remainder is taken while the hash is unsigned. Cast to int first, a hash of 2^31 or
        // more would turn negative, and the index with it.
        EXPECT_EQ(monogramColorIndex(n), int(h % 9)) << name;
    }
}

TEST(Presence, OneRowPerPresence)
{
    // The user's own Busy and a colleague's Busy wear one colour; only an available person is
    // available.
    struct Row { const char* name; Presence p; const char* colour; bool available; };
    // Names match by exact case: "Available" becomes unknown just as "away" does, and unknown
    // wears the same grey as offline.
    const Row rows[] = {
        { "available", Presence::available, "#ff34c759", true },
        { "busy", Presence::busy, "#ffff9f0a", false },
        { "dnd", Presence::dnd, "#ffff3b30", false },
        { "occupied", Presence::occupied, "#ffff9f0a", false },
        { "ringing", Presence::ringing, "#ffff9f0a", false },
        { "offline", Presence::offline, "#ff8e8e93", false },
        { "unknown", Presence::unknown, "#ff8e8e93", false },
        { "Available", Presence::unknown, "#ff8e8e93", false },
        { "away", Presence::unknown, "#ff8e8e93", false },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(presenceFromName(QString::fromLatin1(r.name)), r.p) << r.name;
        EXPECT_EQ(hex(presenceColor(r.p)), r.colour) << r.name;
        EXPECT_EQ(isAvailable(r.p), r.available) << r.name;
        // Several names map to unknown, so "away" could not be recovered from it. The other rows
        // must convert both ways.
        if (r.p != Presence::unknown)
            EXPECT_EQ(presenceName(r.p), QString::fromLatin1(r.name));
    }

    // A status code is not read like a presence name: "invisible" has to come out as offline, and
    // "lunch" as available.
    struct Own { const char* code; Presence seenAs; };
    const Own own[] = {
        { "available", Presence::available }, { "busy", Presence::busy }, { "dnd", Presence::dnd },
        { "invisible", Presence::offline }, { "lunch", Presence::available },
    };
    for (const Own& o : own)
        EXPECT_EQ(statusPresence(QString::fromLatin1(o.code)), o.seenAs) << o.code;
}

TEST(Presence, Texts)
{
    // The hooks leave marks in the result: the first puts angle brackets round each text it is
    // given, the second turns a time into "when:" and its seconds. "<when:1700000000>" therefore
    // shows that the formatted time goes through the first hook as well.
    TextHooks hooks { [](const QString& s) { return QStringLiteral("<") + s + QStringLiteral(">"); },
        [](const QDateTime& t) { return QStringLiteral("when:") + QString::number(t.toSecsSinceEpoch()); } };
    struct Row { Presence p; qint64 lastSeen; const char* expected; };
    // For offline, -1 gives "Last seen recently", 0 gives plain "Offline" and a real time is
    // spelled out. An available person reads the same with a time or with -1, and unknown stays
    // empty even when a time is given.
    const Row rows[] = {
        { Presence::available, 1700000000, "<Available>" },
        { Presence::available, -1, "<Available>" },
        { Presence::occupied, 0, "<On a call>" },
        { Presence::busy, 0, "<Busy>" },
        { Presence::dnd, 0, "<Do not disturb>" },
        { Presence::ringing, 0, "<Ringing>" },
        { Presence::unknown, 1700000000, "" },
        { Presence::offline, -1, "<Last seen recently>" },
        { Presence::offline, 0, "<Offline>" },
        // The two parts are translated each by itself.
        { Presence::offline, 1700000000, "<Last seen> <when:1700000000>" },
    };
    for (const Row& r : rows)
        EXPECT_EQ(presenceText(r.p, r.lastSeen, hooks).toStdString(), r.expected);
}

TEST(ServiceCode, Glyphs)
{
    struct Row { std::optional<QString> text; Glyph glyph; };
    // Short codes must not swallow longer ones: "*97" is voicemail but "*971" a microphone, and
    // "*911" is not taken for "*91". "*90" does accept further digits, as in "*9012345". Other
    // text with a star or hash falls to the dial pad, as "****" does although "***" has its own
    // glyph. Spaces at the ends are ignored.
    const Row rows[] = {
        { std::nullopt, Glyph::none },
        { QStringLiteral(""), Glyph::none },
        { QStringLiteral("101"), Glyph::none },
        { QStringLiteral("***"), Glyph::soundWave },
        { QStringLiteral("*88"), Glyph::starCluster },
        { QStringLiteral("*97"), Glyph::voicemail },
        { QStringLiteral("  *971 "), Glyph::microphone },
        { QStringLiteral("*972"), Glyph::microphone },
        { QStringLiteral("*91"), Glyph::swapCalls },
        { QStringLiteral("*90"), Glyph::swapCalls },
        { QStringLiteral("*9012345"), Glyph::swapCalls },
        { QStringLiteral("*911"), Glyph::dialPad },
        { QStringLiteral("12#"), Glyph::dialPad },
        { QStringLiteral("5*5"), Glyph::dialPad },
        { QStringLiteral("****"), Glyph::dialPad },
    };
    for (const Row& r : rows)
        EXPECT_EQ(serviceCodeIcon(r.text), r.glyph) << r.text.value_or("<nothing>").toStdString();
}

TEST(AvatarFace, LooksBackgroundsAndMonogramStyles)
{
    struct Row {
        const char* label;
        AvatarInput in;
        AvatarLook look;
        // Null means that the colour must be the one derived from the name, which the loop looks
        // up through monogramColors.
        const char* top;
        Glyph glyph;
        const char* monogram;
        // One letter gets 0.44, two get the smaller 0.38 so that both fit, and a symbol gets 0.5.
        // Zero goes with an empty monogram.
        double factor;
        int weight;
        bool latin;
        double raise;
    };
    // The defaults let a row spell out just what differs from a plain named avatar on a light,
    // non-glass background.
    auto in = [](const char* name, std::optional<QString> number = std::nullopt, bool glass = false, bool dark = false,
                  bool icon = false) {
        AvatarInput i;
        i.name = QString::fromUtf8(name);
        i.number = number;
        i.glass = glass;
        i.dark = dark;
        i.hasIcon = icon;
        return i;
    };
    // The rows also fix which rule wins. A name made of digits takes the number look even when its
    // number is a service code. Glass turns the service-code look into the monogram look but keeps
    // the voicemail glyph, and a caller's icon removes both glyph and letters.
    const Row rows[] = {
        { "latin name", in("Sara Karimi"), AvatarLook::monogram, nullptr, Glyph::none, "SK", 0.38, 600, true, 0 },
        { "one letter", in("Sara"), AvatarLook::monogram, nullptr, Glyph::none, "S", 0.44, 600, true, 0 },
        { "glass monogram", in("Sara", std::nullopt, true), AvatarLook::monogram, "#0dffffff", Glyph::none, "S", 0.44, 400, true, 0 },
        { "persian name", in("علی رضایی"), AvatarLook::monogram, nullptr, Glyph::none, "ع", 0.44, 600, false, 0.15 },
        // A number as a Persian interface writes it is still a number: never "۰" on a disc.
        { "persian digits", in("۰۹۱۲ ۳۴۵"), AvatarLook::number, "#ffababb0", Glyph::person, "", 0, 600, false, 0 },
        { "arabic-indic digits", in("٠٩١٢"), AvatarLook::number, "#ffababb0", Glyph::person, "", 0, 600, false, 0 },
        { "isolated number", in("\u2066+۹۸ ۲۱ ۵۵۵۵\u2069"), AvatarLook::number, "#ffababb0", Glyph::person, "", 0, 600, false, 0 },
        { "name with digits inside", in("Desk ۲"), AvatarLook::monogram, nullptr, Glyph::none, "D", 0.44, 600, true, 0 },
        { "emoji", in("☎ Reception"), AvatarLook::monogram, nullptr, Glyph::none, "☎", 0.5, 600, false, 0 },
        { "number", in("+98 21 5555"), AvatarLook::number, "#ffababb0", Glyph::person, "", 0, 600, false, 0 },
        { "star number", in("*97", QStringLiteral("*97"), true), AvatarLook::number, "#0dffffff", Glyph::voicemail, "", 0, 600, false, 0 },
        { "service code light", in("Voicemail", QStringLiteral("*97")), AvatarLook::serviceCode, "#ffffffff", Glyph::voicemail, "", 0, 600, false, 0 },
        { "service code dark", in("Voicemail", QStringLiteral("*97"), false, true), AvatarLook::serviceCode, "#ff2a2a2d", Glyph::voicemail, "", 0, 600, false, 0 },
        { "service code glass", in("Voicemail", QStringLiteral("*97"), true), AvatarLook::monogram, "#0dffffff", Glyph::voicemail, "", 0, 600, false, 0 },
        { "caller's icon wins", in("Voicemail", QStringLiteral("*97"), false, false, true), AvatarLook::monogram, nullptr, Glyph::none, "", 0, 600, false, 0 },
        { "plain extension", in("Front desk", QStringLiteral("101")), AvatarLook::monogram, nullptr, Glyph::none, "FD", 0.38, 600, true, 0 },
    };
    for (const Row& r : rows) {
        const AvatarFace f = avatarFace(r.in);
        EXPECT_EQ(f.look, r.look) << r.label;
        if (r.top)
            EXPECT_EQ(hex(f.top), r.top) << r.label;
        else
            EXPECT_EQ(f.top, monogramColors(r.in.name).first) << r.label;
        EXPECT_EQ(f.glyph, r.glyph) << r.label;
        EXPECT_EQ(f.monogram.toStdString(), r.monogram) << r.label;
        EXPECT_DOUBLE_EQ(f.fontFactor, r.factor) << r.label;
        // Weight, font and raise describe text, so they are compared only when there is some. In
        // rows with an empty monogram those three columns are fillers.
        if (!f.monogram.isEmpty()) {
            EXPECT_EQ(f.fontWeight, r.weight) << r.label;
            EXPECT_EQ(f.latinFont, r.latin) << r.label;
            EXPECT_DOUBLE_EQ(f.raise, r.raise) << r.label;
        }
    }
    const AvatarFace dark = avatarFace(in("Voicemail", QStringLiteral("*97"), false, true));
    EXPECT_TRUE(dark.gradedGlyph);
    EXPECT_EQ(hex(dark.glyphTop), "#ffffffff");
    EXPECT_EQ(hex(dark.glyphBottom), "#ffb4b4ba");
    // QColor keeps alpha in whole steps, so 12% is compared after rounding: 255 × 0.12 = 30.6
    // becomes 31.
    EXPECT_EQ(dark.hairline.alpha(), qRound(255 * 0.12));
    // Spacing applies between letters: the pair "SK" gets 0.01, the single "S" none.
    EXPECT_EQ(avatarFace(in("Sara Karimi")).letterSpacing, 0.01);
    EXPECT_EQ(avatarFace(in("Sara")).letterSpacing, 0);
}

TEST(AvatarPhoto, Source)
{
    // Two entries share extension 101. The first has version 0, which counts as no picture, so the
    // search must go on to "sara.k" with version 3. Extension 1010 is there to catch matching by
    // prefix.
    const std::vector<ColleaguePhoto> dir { { QStringLiteral("101"), QStringLiteral("sara"), 0 },
        { QStringLiteral("101"), QStringLiteral("sara.k"), 3 }, { QStringLiteral("1010"), QStringLiteral("reza"), 5 } };
    struct Row {
        const char* label;
        std::optional<QString> username;
        int version;
        std::optional<QString> number;
        // An empty optional stands for a directory that has not been loaded, which is a different
        // state from a loaded list without a match.
        std::optional<std::vector<ColleaguePhoto>> directory;
        std::optional<PhotoSource> expected;
    };
    const Row rows[] = {
        { "own picture", QStringLiteral("ali"), 2, QStringLiteral("101"), dir, PhotoSource { QStringLiteral("ali"), 2 } },
        { "version 0 falls to the directory", QStringLiteral("ali"), 0, QStringLiteral("101"), dir, PhotoSource { QStringLiteral("sara.k"), 3 } },
        { "exact extension only", std::nullopt, 0, QStringLiteral("10"), dir, std::nullopt },
        { "directory not loaded", std::nullopt, 0, QStringLiteral("101"), std::nullopt, std::nullopt },
        { "no number", QStringLiteral("ali"), 0, std::nullopt, dir, std::nullopt },
    };
    for (const Row& r : rows)
        EXPECT_EQ(photoSource(r.username, r.version, r.number, r.directory), r.expected) << r.label;

}

TEST(Presence, LastSeenInPersian)
{
    // Language and digits are shared by the whole test program, so they are saved here and put
    // back below. The checks in between are EXPECTs, which go on after a failure; an ASSERT would
    // return early and leave Persian set for later tests.
    const auto language = kivo::l10n::currentLanguage;
    const auto digits = kivo::l10n::currentDigits;
    kivo::l10n::currentLanguage = kivo::l10n::AppLanguage::fa;
    kivo::l10n::currentDigits = kivo::l10n::DigitsMode::all;
    // Built from today's date, so that the text says "yesterday" on whatever day the test runs.
    const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(14, 5));
    EXPECT_EQ(presenceText(Presence::offline, yesterday.toSecsSinceEpoch()),
        QString::fromUtf8("آخرین بازدید دیروز · ۱۴:۰۵"));
    // The escape is a zero-width non-joiner, written out because it cannot be seen in an editor;
    // the text does not match without it.
    EXPECT_EQ(presenceText(Presence::offline, -1), QString::fromUtf8("به\u200cتازگی آنلاین بوده"));
    kivo::l10n::currentLanguage = language;
    kivo::l10n::currentDigits = digits;
    // With the settings restored the same function answers in English, so the language is looked
    // up at each call and not kept from the first.
    EXPECT_EQ(presenceText(Presence::offline, 0), QStringLiteral("Offline"));
}
