#pragma once
// Updates. The schedule and the check sit behind one interface, Updater; on this desktop it
// reads an update feed (a small JSON document: {"version": "1.2.0", "build": 110}) and tells
// whether a newer Kivo exists. It never downloads or installs anything: Kivo is updated by
// whatever installed it. There is no feed unless the build or the environment names one. The
// feed is fetched as one net::Exchange (the limits and the redirect rule of every request),
// without any token, its timers on the updater's clock.
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QString>
#include <QUrl>

class QNetworkAccessManager;
#include <functional>
#include <memory>
#include <optional>


namespace kivo::platform {

// The auto-update service exists here.
inline constexpr bool isMacApp = true;

struct UpdateReport {
    enum class Outcome { upToDate, available, noFeed, failed };
    Outcome outcome = Outcome::noFeed;
    QString version; // the feed's version when one was read
    // What the user is told, in English (shown through tr).
    QString message() const;
    bool operator==(const UpdateReport&) const = default;
};

class Updater {
public:
    virtual ~Updater() = default;
    // Checks once a day from now on (the first time shortly after start), quietly.
    virtual void start() = 0;
    virtual void check(std::function<void(const UpdateReport&)> done) = 0;
    // The outcome of the last check, scheduled or asked for.
    virtual std::optional<UpdateReport> last() const = 0;
    // Whether there is a feed to check at all; without one the software Kivo was installed
    // with brings its updates, and a check says so.
    virtual bool hasFeed() const = 0;
};

// A feed version against ours: by build number when the feed gives one, else by the dotted
// version's numbers.
bool isNewer(const QString& feedVersion, std::optional<int> feedBuild, const QString& ours, int ourBuild);

// The feed's address: KIVO_UPDATE_FEED from the environment, else the one the build was
// configured with; none when both are empty. Only https, or http to this machine.
std::optional<QUrl> updateFeedUrl();
bool acceptableFeed(const QUrl& url);

class FeedUpdater : public Updater {
public:
    static constexpr std::chrono::seconds interval{86400};
    static constexpr std::chrono::seconds firstCheck{30};
    static constexpr qint64 maxFeedBytes = 64 * 1024;
    static constexpr std::chrono::milliseconds feedLimit{15000}; // for the head, and for silence after it

    FeedUpdater(std::optional<QUrl> feed, std::shared_ptr<state::Clock> clock, QString version = QStringLiteral(KIVO_VERSION),
        int build = QStringLiteral(KIVO_BUILD_NUMBER).toInt());
    ~FeedUpdater() override;

    void start() override;
    void check(std::function<void(const UpdateReport&)> done) override;
    std::optional<UpdateReport> last() const override { return m_last; }
    bool hasFeed() const override { return m_feed.has_value(); }

private:
    void schedule(std::chrono::milliseconds delay);

    std::optional<QUrl> m_feed;
    std::shared_ptr<state::Clock> m_clock;
    QString m_version;
    int m_build;
    std::unique_ptr<QNetworkAccessManager> m_network; // with the exchanges in flight as its children
    std::shared_ptr<state::Timer> m_timer;
    std::optional<UpdateReport> m_last;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The app's one updater; tests override it.
extern const state::Provider<std::shared_ptr<Updater>> updaterProvider;

// The entry point's and the settings' way in.
namespace MacUpdater {
void start(state::Container& container);
void check(state::Container& container, std::function<void(const UpdateReport&)> done);
bool hasFeed(state::Container& container);
} // namespace MacUpdater

} // namespace kivo::platform
