#include "core/call_ui/missed_calls.h"
#include "core/call_ui/tray_menu.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"

#include <QIcon>
#include <QImage>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::call_ui;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

QStringList labels(const QList<TrayMenuItem>& items)
{
    QStringList out;
    for (const TrayMenuItem& i : items)
        out << (i.separator() ? QStringLiteral("-") : i.label);
    return out;
}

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
    EXPECT_EQ(labels(trayMenu(std::nullopt, RegistrationStatus::unregistered)),
        (QStringList{"Kivo", "Offline", "-", "Show Kivo", "-", "Quit Kivo"}));
    const TrayAccount sara{QStringLiteral("Sara Ahmadi"), QStringLiteral("101")};
    EXPECT_EQ(labels(trayMenu(sara, RegistrationStatus::registered)),
        (QStringList{"Sara Ahmadi · Ext. 101", "Ready for calls", "-", "Show Kivo", "-", "Quit Kivo"}));
    EXPECT_EQ(labels(trayMenu(sara, RegistrationStatus::registering))[1], QStringLiteral("Connecting…"));
    EXPECT_EQ(labels(trayMenu(sara, RegistrationStatus::failed))[1], QStringLiteral("Offline"));

    // Only Show and Quit act; every item has its own id.
    const QList<TrayMenuItem> menu = trayMenu(sara, RegistrationStatus::registered);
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
    l10n::setCurrentLanguage(l10n::AppLanguage::en);
    EXPECT_EQ(menu[0].label, QStringLiteral("Kivo"));
    EXPECT_EQ(menu[1].label, QStringLiteral("Ready for calls"));
    EXPECT_EQ(menu[3].label, QStringLiteral("نمایش کیوو"));
    EXPECT_EQ(menu[5].label, QStringLiteral("خروج از کیوو"));
}

TEST(TrayMenu, ThePicturesAreThere)
{
    for (const QString& path : {trayIconAsset(), trayTemplateAsset}) {
        const QImage picture(path);
        ASSERT_FALSE(picture.isNull()) << path.toStdString();
        EXPECT_EQ(picture.width(), picture.height());
    }
}

TEST(MissedCalls, ColleagueAnsweredByTheLastTenDigits)
{
    const QDateTime now(QDate(2026, 12, 16), QTime(9, 0));
    using D = api::CallRecordDirection;
    struct Row {
        const char* name;
        QList<api::CallRecord> page;
        const char* remote;
        bool answered;
    };
    const Row rows[] = {
        {"same number", {record(D::inbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", true},
        {"country prefix", {record(D::inbound, "+98 912 123 4567", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", true},
        {"empty name still counts", {record(D::inbound, "102", QString(), now.addSecs(-5))}, "102", true},
        {"older than 120 s", {record(D::inbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-121))}, "09121234567", false},
        {"other number", {record(D::inbound, "09121234568", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", false},
        {"nobody answered", {record(D::inbound, "09121234567", std::nullopt, now.addSecs(-30))}, "09121234567", false},
        {"outbound", {record(D::outbound, "09121234567", QStringLiteral("Reza"), now.addSecs(-30))}, "09121234567", false},
        {"empty page", {}, "09121234567", false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(colleagueAnswered(r.page, QString::fromLatin1(r.remote), now), r.answered) << r.name;
}

TEST(MissedCalls, NameAndBody)
{
    api::Colleague reza;
    reza.extension = QStringLiteral("102");
    reza.displayName = QStringLiteral("Reza Karimi");
    const QList<api::Colleague> people{reza};
    EXPECT_EQ(missedCallerName(people, QStringLiteral("102"), QStringLiteral("102")), QStringLiteral("Reza Karimi"));
    EXPECT_EQ(missedCallerName(people, QStringLiteral("103"), QStringLiteral("Front desk")), QStringLiteral("Front desk"));
    EXPECT_EQ(missedCallBody(QStringLiteral("Reza Karimi"), QStringLiteral("102")), QStringLiteral("Reza Karimi · 102"));
    EXPECT_EQ(missedCallBody(QStringLiteral("0912"), QStringLiteral("0912")), QStringLiteral("0912"));
    EXPECT_EQ(missedCallBody(QStringLiteral("Sip:Bob@X"), QStringLiteral("sip:bob@x")), QStringLiteral("Sip:Bob@X"));
}
