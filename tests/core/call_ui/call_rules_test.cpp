/*
 * Feeds fixed values to the rules behind the tray menu and the missed-call notices and compares
 * what they return. The menu tests flatten the items to their labels, so text, order and
 * separators are checked in one comparison. The missed-call tests pass the present time in as an
 * argument, so a record's age is exact and no clock is involved. The current language is shared by
 * the whole process, so the test that changes it puts it back.
 */
#include "core/call_ui/missed_calls.h"
#include "core/call_ui/tray_menu.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_ui;

// GoogleTest finds this through the argument's namespace, so it must be global like QString
// itself. It makes failures print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Separators become "-", which keeps the positions in this list equal to those in the menu.
QStringList labels(const QList<TrayMenuItem>& items)
{
    QStringList out;
    for (const TrayMenuItem& i : items)
        out << (i.separator() ? QStringLiteral("-") : i.label);
    return out;
}

// A missing answeredBy means that nobody answered, while an empty name inside it still counts as
// an answer.
api::CallRecord record(api::CallRecordDirection direction, const char* number, std::optional<QString> answeredBy,
    const QDateTime& startedAt)
{
    api::CallRecord r;
    r.direction = direction;
    r.number = QString::fromLatin1(number);
    r.answeredByName = std::move(answeredBy);
    r.startedAt = startedAt;
    return r;
}

} // namespace

TEST(TrayMenu, SignedOutAndSignedIn)
{
    using sip::RegistrationStatus;
    // The order is fixed: account, status, separator, Show, separator, Quit. Later checks rely on
    // it when they use index 1 for the status and 3 and 5 for the actions.
    EXPECT_EQ(labels(trayMenu(std::nullopt, RegistrationStatus::unregistered)),
        (QStringList{"Kivo", "Offline", "-", "Show Kivo", "-", "Quit Kivo"}));
    const TrayAccount sara{QStringLiteral("Sara Ahmadi"), QStringLiteral("101")};
    EXPECT_EQ(labels(trayMenu(sara, RegistrationStatus::registered)),
        (QStringList{"Sara Ahmadi · Ext. 101", "Ready for calls", "-", "Show Kivo", "-", "Quit Kivo"}));
    EXPECT_EQ(labels(trayMenu(sara, RegistrationStatus::registering))[1], QStringLiteral("Connecting…"));
    EXPECT_EQ(labels(trayMenu(sara, RegistrationStatus::failed))[1], QStringLiteral("Offline"));

    // Only Show and Quit act; every item has its own id.
    const QList<TrayMenuItem> menu = trayMenu(sara, RegistrationStatus::registered);
    // Separators and disabled lines count here as well, so a shared or empty id on two of them
    // would make the set smaller than the menu.
    QStringList keys, ids;
    for (const TrayMenuItem& i : menu) {
        ids << i.id;
        if (i.enabled)
            keys << i.key;
    }
    EXPECT_EQ(keys, (QStringList{"show", "quit"}));
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), menu.size());
}

TEST(TrayMenu, ShowAndQuitAreTranslatedTheStatusLinesAreNot)
{
    l10n::setCurrentLanguage(l10n::AppLanguage::fa);
    const QList<TrayMenuItem> menu = trayMenu(std::nullopt, sip::RegistrationStatus::registered);
    // The labels were made when the menu was built, so the language can go back before the checks
    // and later tests run in English.
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    EXPECT_EQ(menu[0].label, QStringLiteral("Kivo"));
    // There is no account here, yet the line reads as ready: the status text follows the
    // registration alone.
    EXPECT_EQ(menu[1].label, QStringLiteral("Ready for calls"));
    EXPECT_EQ(menu[3].label, QStringLiteral("نمایش کیوو"));
    EXPECT_EQ(menu[5].label, QStringLiteral("خروج از کیوو"));
}

TEST(TrayMenu, ThePicturesAreThere)
{
    for (const QString& path : {trayIconAsset(), trayTemplateAsset}) {
        const QImage picture(path);
        // An image that is missing or cannot be decoded is null and measures 0 by 0, which would
        // pass the square check below.
        ASSERT_FALSE(picture.isNull()) << path.toStdString();
        EXPECT_EQ(picture.width(), picture.height());
    }
}

TEST(MissedCalls, ColleagueAnsweredByTheNumberKey)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 0));
    using D = api::CallRecordDirection;
    struct Row {
        const char* name;
        QList<api::CallRecord> page;
        const char* remote;
        bool answered;
    };
    // Each row changes one thing against the first. "+98 912 123 4567" and "09121234567" are the
    // same party, since the country prefix and the leading zero stand before the same 9121234567.
    // At 121 seconds a record is just past the 120-second window.
    const Row rows[] = {
        {"same number", {record(D::inbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", true},
        {"country prefix", {record(D::inbound, "+98 912 123 4567", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", true},
        {"empty name still counts", {record(D::inbound, "102", QString(), now.addSecs(-5))}, "102", true},
        {"older than 120 s", {record(D::inbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-121))}, "09121234567", false},
        {"other number", {record(D::inbound, "09121234568", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", false},
        {"nobody answered", {record(D::inbound, "09121234567", std::nullopt, now.addSecs(-30))}, "09121234567", false},
        {"outbound", {record(D::outbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", false},
        {"empty page", {}, "09121234567", false},
        {"0098 prefix", {record(D::inbound, "00989121234567", QStringLiteral("Reza"), now.addSecs(-30))}, "+989121234567", true},
        // The key's own rule where the last ten digits said otherwise: Persian digits and leading
        // zeros make no other party; a number without digits is no party; another country's
        // number that shares the last ten digits, or a service code beside the plain number, is
        // another party.
        {"the extension with a leading zero", {record(D::inbound, "0102", QStringLiteral("Reza"), now.addSecs(-30))}, "102", true},
        {"Persian digits", {record(D::inbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-30))}, "۰۹۱۲۱۲۳۴۵۶۷", true},
        {"no digits on either side", {record(D::inbound, "anonymous", QStringLiteral("Reza"), now.addSecs(-30))}, "anonymous", false},
        {"another country, same last ten", {record(D::inbound, "+44 20 1234 5678", QStringLiteral("Reza"), now.addSecs(-30))}, "+33 20 1234 5678", false},
        {"a service code", {record(D::inbound, "100", QStringLiteral("Reza"), now.addSecs(-30))}, "*100", false},
    };
    // The remote number is read as UTF-8 because one row has Persian digits, which Latin-1 would
    // garble.
    for (const Row& r : rows)
        EXPECT_EQ(colleagueAnswered(r.page, QString::fromUtf8(r.remote), now), r.answered) << r.name;
}

TEST(MissedCalls, NameAndBody)
{
    api::Colleague reza;
    reza.extension = QStringLiteral("102");
    reza.displayName = QStringLiteral("Reza Karimi");
    const QList<api::Colleague> people{reza};
    // A colleague with that extension wins over the name passed in. Nobody has 103, so "Front
    // desk" is kept.
    EXPECT_EQ(missedCallerName(people, QStringLiteral("102"), QStringLiteral("102")), QStringLiteral("Reza Karimi"));
    EXPECT_EQ(missedCallerName(people, QStringLiteral("103"), QStringLiteral("Front desk")), QStringLiteral("Front desk"));
    EXPECT_EQ(missedCallBody(QStringLiteral("Reza Karimi"), QStringLiteral("102")), QStringLiteral("Reza Karimi · 102"));
    EXPECT_EQ(missedCallBody(QStringLiteral("0912"), QStringLiteral("0912")), QStringLiteral("0912"));
    // Name and number differ only in case, so they count as the same text and the body shows the
    // name once.
    EXPECT_EQ(missedCallBody(QStringLiteral("Sip:Bob@X"), QStringLiteral("sip:bob@x")), QStringLiteral("Sip:Bob@X"));
}
