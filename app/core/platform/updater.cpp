/*
 * Fetches a small JSON feed and decides from its version or build whether a newer release exists.
 * start sets a timer that calls check and then sets itself again; a check asked for directly takes
 * the same path but leaves the timer alone. Each outcome passes through one finish function, which
 * stores it for last() and then calls done. Timer and reply callbacks hold a weak pointer to
 * m_alive, so those that fire after the updater is gone do nothing.
 */
#include "updater.h"
#include "platform_log.h"

#include "core/net/http_exchange.h"
#include "core/state/next_turn.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>

#ifndef KIVO_UPDATE_FEED
#define KIVO_UPDATE_FEED ""
#endif

namespace kivo::platform {

QString UpdateReport::message() const
{
    switch (outcome) {
    case Outcome::upToDate:
        return QStringLiteral("Kivo is up to date.");
    case Outcome::available:
        return QStringLiteral("A new version is available.");
    case Outcome::noFeed:
        return QStringLiteral("Kivo is updated by the software it was installed with.");
    case Outcome::failed:
        return QStringLiteral("Could not check for updates. Try again later.");
    }
    return {};
}

bool isNewer(const QString& feedVersion, std::optional<int> feedBuild, const QString& ours, int ourBuild)
{
    // A build number decides alone: the version text is then not compared.
    if (feedBuild)
        return *feedBuild > ourBuild;
    const QStringList theirs = feedVersion.split(QLatin1Char('.'));
    const QStringList mine = ours.split(QLatin1Char('.'));
    // Parts compare as numbers and a missing part counts as 0: "1.10" is newer than "1.9", and
    // "1.2" equals "1.2.0". A part that is not a number also counts as 0.
    for (qsizetype i = 0; i < std::max(theirs.size(), mine.size()); ++i) {
        const int a = i < theirs.size() ? theirs[i].toInt() : 0;
        const int b = i < mine.size() ? mine[i].toInt() : 0;
        if (a != b)
            return a > b;
    }
    return false;
}

bool acceptableFeed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Anyone on the way could answer a cleartext check: only this machine may (tests).
    if (scheme != QLatin1String("http"))
        return false;
    return net::isLoopbackHost(url.host());
}

std::optional<QUrl> updateFeedUrl()
{
    // The environment wins. An address from there that is refused below gives no feed; the
    // built-in one is not tried instead.
    QString text = qEnvironmentVariable("KIVO_UPDATE_FEED").trimmed();
    if (text.isEmpty())
        text = QStringLiteral(KIVO_UPDATE_FEED).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!acceptableFeed(url)) {
        qCWarning(platformLog).noquote() << "the update feed is not an https address; updates are not checked";
        return std::nullopt;
    }
    return url;
}

FeedUpdater::FeedUpdater(std::optional<QUrl> feed, std::shared_ptr<state::Clock> clock, QString version, int build)
    : m_feed(std::move(feed))
    , m_clock(std::move(clock))
    , m_version(std::move(version))
    , m_build(build)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
}

// Defined here, where QNetworkAccessManager is a complete type, as the unique_ptr needs to delete
// it.
FeedUpdater::~FeedUpdater() = default;

void FeedUpdater::start()
{
    // m_timer stays set after the first call, so a second start does not begin another chain of
    // checks.
    if (!m_feed || m_timer)
        return;
    schedule(firstCheck);
}

void FeedUpdater::schedule(std::chrono::milliseconds delay)
{
    m_timer = m_clock->after(delay, [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (alive.expired())
            return;
        check({});
        // Set again without waiting for the result, so a failed check does not end the daily
        // round.
        schedule(interval);
    });
}

void FeedUpdater::check(std::function<void(const UpdateReport&)> done)
{
    auto finish = [this, done, alive = std::weak_ptr<bool>(m_alive)](UpdateReport report) {
        if (alive.expired())
            return;
        // Stored before done runs, so a callback that asks last() sees this report.
        m_last = report;
        if (done)
            done(report);
    };
    if (!m_feed) {
        // Answered on a later turn, so done does not run inside check.
        state::deferToNextTurn(m_network.get(), [finish] { finish({UpdateReport::Outcome::noFeed, {}}); });
        return;
    }
    QNetworkRequest request(*m_feed);
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("User-Agent", "Kivo/" KIVO_VERSION);
    net::ExchangeLimits limits;
    limits.head = feedLimit;
    limits.bodyIdle = feedLimit;
    // A feed larger than any real one is cut off as it arrives.
    limits.maxBytes = maxFeedBytes;
    auto* exchange = new net::Exchange(m_network.get(), false, net::Exchange::Method::get, request, {}, limits, m_clock,
                                       m_network.get());
    QObject::connect(exchange, &net::Exchange::ended, exchange, [this, exchange, finish] {
        // Not deleted at once: the exchange is still sending this signal and is read below.
        exchange->deleteLater();
        if (exchange->end() == net::Exchange::End::tooLarge) {
            qCWarning(platformLog).noquote() << "update check failed: the feed is too large";
            return finish({UpdateReport::Outcome::failed, {}});
        }
        if (!exchange->completeReply() || exchange->error() != QNetworkReply::NoError) {
            qCWarning(platformLog).noquote() << "update check failed:" << exchange->failureText();
            return finish({UpdateReport::Outcome::failed, {}});
        }
        const QByteArray body = exchange->readAll();
        // A body that is not a JSON object gives an empty object, and so fails on the missing
        // version.
        const QJsonObject feed = QJsonDocument::fromJson(body).object();
        const QString version = feed.value(QLatin1String("version")).toString();
        const QJsonValue build = feed.value(QLatin1String("build"));
        if (version.isEmpty()) {
            qCWarning(platformLog).noquote() << "update check failed: the feed names no version";
            return finish({UpdateReport::Outcome::failed, {}});
        }
        // Only a JSON number counts as a build; a quoted "110" is ignored and the versions are
        // compared.
        const std::optional<int> feedBuild = build.isDouble() ? std::optional<int>(build.toInt()) : std::nullopt;
        const bool newer = isNewer(version, feedBuild, m_version, m_build);
        finish({newer ? UpdateReport::Outcome::available : UpdateReport::Outcome::upToDate, version});
    });
}

// The feed address is read when the updater is made, so a later change of the environment has no
// effect on it.
const state::Provider<std::shared_ptr<Updater>> updaterProvider("updater", [](state::Ref& ref) {
    return std::shared_ptr<Updater>(std::make_shared<FeedUpdater>(updateFeedUrl(), ref.read(state::clockProvider)));
});

namespace MacUpdater {

void start(state::Container& container) { container.read(updaterProvider)->start(); }

void check(state::Container& container, std::function<void(const UpdateReport&)> done)
{
    container.read(updaterProvider)->check(std::move(done));
}

bool hasFeed(state::Container& container) { return container.read(updaterProvider)->hasFeed(); }

} // namespace MacUpdater

} // namespace kivo::platform
