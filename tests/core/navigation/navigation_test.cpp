// The navigation state: where show and back lead, the small request providers, and reloading
// a section's data with fetches the test finishes by hand.
#include "core/api/kivo_api.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"
#include "core/navigation/navigation.h"

#include <QLoggingCategory>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using navigation::AppSection;

namespace {

// One step on the section controller: show a section, or go back (no section).
struct Step {
    // Empty means go back, so one list can mix both kinds of step.
    std::optional<AppSection> show;
};
Step show(AppSection s) { return Step{s}; }
const Step back{};

} // namespace

TEST(SectionController, ShowAndBack)
{
    struct Row {
        const char* name;
        std::vector<Step> steps;
        AppSection current;
        AppSection backTarget;
    };
    // The back target is normally the section being left, but the settings are never stored as
    // one. From keypad, showing settings twice leaves the target at keypad, while showing contacts
    // twice makes contacts its own target. After settings, then contacts, back still leads to
    // recents, the section that was open before the settings.
    const Row rows[] = {
        {"starts on the recents", {}, AppSection::recents, AppSection::recents},
        {"back before any show leads to the recents", {back}, AppSection::recents, AppSection::recents},
        {"show remembers where it came from", {show(AppSection::contacts)}, AppSection::contacts, AppSection::recents},
        {"leaving the settings keeps the back target",
            {show(AppSection::settings), show(AppSection::contacts), back}, AppSection::recents, AppSection::recents},
        {"settings twice keeps the section before them",
            {show(AppSection::keypad), show(AppSection::settings), show(AppSection::settings)}, AppSection::settings,
            AppSection::keypad},
        {"back from the settings returns there",
            {show(AppSection::voicemail), show(AppSection::settings), back}, AppSection::voicemail,
            AppSection::voicemail},
        {"showing the current section makes it the back target",
            {show(AppSection::contacts), show(AppSection::contacts)}, AppSection::contacts, AppSection::contacts},
        {"back does not move the back target", {show(AppSection::keypad), back, back}, AppSection::recents,
            AppSection::recents},
    };
    for (const Row& r : rows) {
        // A new container for each row, so every row starts on the recents with no earlier steps.
        state::Container c;
        auto& nav = c.notifier(navigation::sectionProvider);
        for (const Step& s : r.steps) {
            if (s.show)
                nav.show(*s.show);
            else
                nav.back();
        }
        EXPECT_EQ(c.read(navigation::sectionProvider), r.current) << r.name;
        // Asked of the notifier, because the provider's value holds only the current section.
        EXPECT_EQ(nav.backTarget(), r.backTarget) << r.name;
    }
}

TEST(SectionController, SectionsKeepTheirOrderAndNames)
{
    const QStringList names{"AppSection.keypad", "AppSection.recents", "AppSection.contacts", "AppSection.voicemail",
        "AppSection.settings"};
    for (int i = 0; i < names.size(); ++i) {
        // Stops before the next line dereferences an empty result. The names also fix the order,
        // so moving a section changes what an index means.
        ASSERT_TRUE(navigation::sectionAt(i));
        EXPECT_EQ(navigation::toText(*navigation::sectionAt(i)), names[i]);
    }
    // The five sections have the indexes 0 to 4; one below and one above give an empty result
    // instead of a wrong section.
    EXPECT_FALSE(navigation::sectionAt(-1));
    EXPECT_FALSE(navigation::sectionAt(5));
}

TEST(NavigationRequests, SearchCountsUpAndTheCallStaysOpen)
{
    state::Container c;
    // Only changes arrive here. The starting value is not reported, so the list begins with 1.
    std::vector<int> seen;
    auto sub = c.listen(navigation::searchRequestProvider, [&](const int& n) { seen.push_back(n); });
    c.notifier(navigation::searchRequestProvider).open();
    c.notifier(navigation::searchRequestProvider).open();
    // The value is a counter because a repeated request must still differ from the last one; a
    // flag set to true twice would be no change.
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "every request is a change the shell hears";

    EXPECT_FALSE(c.read(navigation::callMinimizedProvider));
    // Restoring a call that is not minimized must leave the state as it is.
    c.notifier(navigation::callMinimizedProvider).restore();
    EXPECT_FALSE(c.read(navigation::callMinimizedProvider));
}

TEST(NavigationRequests, DialCharactersReachEveryListenerInOrderUntilClosed)
{
    // Held by pointer so that the test can destroy the container halfway through.
    auto c = std::make_unique<state::Container>();
    // This handle keeps the channel alive after the container is gone, which the last checks need.
    const auto input = c->read(navigation::dialerInputProvider);
    EXPECT_EQ(c->read(navigation::dialerInputProvider), input) << "one channel for the whole window";
    QSignalSpy first(input.get(), &navigation::DialerInput::input);
    QSignalSpy second(input.get(), &navigation::DialerInput::input);
    for (const char* ch : {"0", "9", "1", "#"})
        input->add(QString::fromLatin1(ch));
    // The reads at index 0 and 3 below need all four signals, so a shortfall stops the test here.
    ASSERT_EQ(first.size(), 4);
    ASSERT_EQ(second.size(), 4);
    EXPECT_EQ(first.at(0).at(0).toString(), "0");
    EXPECT_EQ(first.at(3).at(0).toString(), "#");

    c.reset();
    EXPECT_TRUE(input->closed()) << "the channel closes with the container";
    // A character added after closing is dropped: the count stays at the four sent before.
    input->add(QStringLiteral("5"));
    EXPECT_EQ(first.size(), 4);
}

namespace {
// Qt's message handler is a plain function pointer and cannot capture anything, so the lines are
// gathered in a global list.
QStringList g_logged;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) { g_logged << message; }
} // namespace

TEST(NavigationRequests, TypedDialCharactersNeverReachTheLog)
{
    // The navigation's debug lines are on here, as window tests switch them on.
    QLoggingCategory::setFilterRules(QStringLiteral("kivo.navigation.debug=true"));
    g_logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    auto c = std::make_unique<state::Container>();
    const auto input = c->read(navigation::dialerInputProvider);
    // Besides a digit and the dial signs there is a Persian five, so a character outside ASCII
    // must stay out of the log as well.
    const QStringList typed{QStringLiteral("7"), QStringLiteral("*"), QStringLiteral("#"), QStringLiteral("+"),
                            QStringLiteral("\u06F5")};
    for (const QString& ch : typed)
        input->add(ch);
    // The handler and the filter rules belong to the whole process. Both are put back before the
    // checks, so later tests do not log into this list.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    // One line for each key. Without this check, a log that stayed empty would pass the loop below
    // without testing anything.
    EXPECT_EQ(g_logged.size(), typed.size()) << "each key is still noted";
    for (const QString& line : g_logged)
        for (const QString& ch : typed)
            EXPECT_FALSE(line.contains(ch)) << qPrintable(line);
}

TEST(NavigationRequests, DialerFocusIsOneNodeThatAnnouncesRequests)
{
    state::Container c;
    const auto node = c.read(navigation::dialerFocusProvider);
    EXPECT_EQ(node->debugLabel(), "dialer");
    // A second read must give the same node; otherwise a request could be announced on a node that
    // nobody listens to.
    EXPECT_EQ(c.read(navigation::dialerFocusProvider), node);
    QSignalSpy asked(node.get(), &navigation::FocusNode::focusRequested);
    node->requestFocus();
    EXPECT_EQ(asked.size(), 1);
}

namespace {

// A data provider whose fetches the test finishes: every build waits for resolve or fail.
template <class T>
struct HeldFetch {
    // One entry for each build, oldest first. Entries stay after they are used, so a test can
    // still answer an old fetch through `front()`.
    std::vector<state::Resolver<T>> pending;
    int builds = 0;

    // The provider keeps a pointer to this object, so the object must not move and must outlive
    // the container that uses it.
    std::shared_ptr<const state::ProviderBase> provider(const QString& name)
    {
        return std::make_shared<state::AsyncProvider<T>>(name, [this](state::Ref&, state::Resolver<T> done) {
            ++builds;
            pending.push_back(done);
        });
    }
    // Answers the newest build with an empty value. At least one build must have started, as
    // `back()` on an empty vector is undefined.
    void resolveLatest() { pending.back()(T{}); }
    void failLatest(const QString& why)
    {
        // Packed as an exception pointer, the form in which the error later reaches the reload's
        // callback.
        pending.back().fail(std::make_exception_ptr(api::KivoApiException(why, 503)));
    }
};

struct Reloads {
    HeldFetch<api::HistoryPage> history;
    HeldFetch<api::DirectoryResult> directory;
    HeldFetch<QList<api::Voicemail>> voicemail;
    // Declared last so that it is destroyed first, while the fetches its providers point to still
    // exist.
    state::Container c;

    Reloads()
    {
        // The overrides are in place before anything is read, so no real fetch can start.
        c.overrideWith(data::historyProvider, history.provider(QStringLiteral("history")));
        c.overrideWith(data::directoryProvider, directory.provider(QStringLiteral("directory")));
        c.overrideWith(data::voicemailProvider, voicemail.provider(QStringLiteral("voicemail")));
    }
    // The sum over all three sources shows that a reload fetched nothing besides its own section.
    int builds() const { return history.builds + directory.builds + voicemail.builds; }

    // Per section: how many fetches it started, and finishing its latest one.
    struct Fetch {
        std::function<int()> builds;
        std::function<void()> resolve;
        std::function<void(const QString&)> fail;
    };
    // Gives the three sections one shape, though their data types differ, so that a test can loop
    // over them. The functions point into this object and must not outlive it.
    Fetch of(AppSection s)
    {
        switch (s) {
        case AppSection::recents:
            return {[this] { return history.builds; }, [this] { history.resolveLatest(); },
                [this](const QString& w) { history.failLatest(w); }};
        case AppSection::contacts:
            return {[this] { return directory.builds; }, [this] { directory.resolveLatest(); },
                [this](const QString& w) { directory.failLatest(w); }};
        // Stands for voicemail. Keypad and settings would land here too, so callers pass only the
        // sections in `withData`.
        default:
            return {[this] { return voicemail.builds; }, [this] { voicemail.resolveLatest(); },
                [this](const QString& w) { voicemail.failLatest(w); }};
        }
    }
};

// Records how a reload ended. A null `error` with `done` set means success; `done` still false
// means it is waiting.
struct Outcome {
    bool done = false;
    std::exception_ptr error;
    // The callback writes into this object, so the object has to live until the reload has ended.
    navigation::ReloadDone callback()
    {
        return [this](std::exception_ptr e) {
            done = true;
            error = e;
        };
    }
};

// Needs a non-null pointer, since rethrowing a null one is undefined. A different exception type
// becomes a text of its own, so the comparison fails with a readable message.
QString messageOf(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const api::KivoApiException& x) {
        return x.error;
    } catch (...) {
        return QStringLiteral("not a KivoApiException");
    }
}

const AppSection withData[] = {AppSection::recents, AppSection::contacts, AppSection::voicemail};

} // namespace

TEST(ReloadSection, KeypadAndSettingsAreDoneAtOnceWithoutFetching)
{
    for (AppSection s : {AppSection::keypad, AppSection::settings}) {
        Reloads r;
        Outcome out;
        // The callback must run inside this call: nothing is pending that could trigger it later.
        navigation::reloadSection(r.c, s, out.callback());
        EXPECT_TRUE(out.done) << navigation::toText(s).toStdString();
        EXPECT_FALSE(out.error);
        EXPECT_EQ(r.builds(), 0);
    }
}

TEST(ReloadSection, WaitsForTheNewFetchOfWhatTheSectionShows)
{
    for (AppSection s : withData) {
        SCOPED_TRACE(navigation::toText(s).toStdString());
        Reloads r;
        Reloads::Fetch fetch = r.of(s);
        // A view shows the section: its data is loaded and watched.
        auto view = s == AppSection::recents ? r.c.listen(data::historyProvider, [](const auto&) {})
            : s == AppSection::contacts      ? r.c.listen(data::directoryProvider, [](const auto&) {})
                                             : r.c.listen(data::voicemailProvider, [](const auto&) {});
        // The first load is finished before the reload starts, so there is old data that could be
        // mistaken for the new.
        fetch.resolve();
        ASSERT_EQ(fetch.builds(), 1);

        Outcome out;
        navigation::reloadSection(r.c, s, out.callback());
        EXPECT_EQ(fetch.builds(), 2) << "fetches again";
        // One build for the view and one for the reload. The other two sources were never read and
        // add nothing.
        EXPECT_EQ(r.builds(), 2) << "and nothing else";
        EXPECT_FALSE(out.done) << "the data on screen is not the new data";
        // The newest pending fetch is now the one the reload started, and its answer ends the
        // wait.
        fetch.resolve();
        EXPECT_TRUE(out.done);
        EXPECT_FALSE(out.error);
    }
}

TEST(ReloadSection, AFailedFetchFailsTheReloadWithTheSameError)
{
    for (AppSection s : withData) {
        SCOPED_TRACE(navigation::toText(s).toStdString());
        Reloads r;
        Outcome out;
        navigation::reloadSection(r.c, s, out.callback());
        // No view listens here, so the reload itself must have started the fetch by now; otherwise
        // there would be nothing to fail.
        r.of(s).fail(QStringLiteral("The server is busy."));
        ASSERT_TRUE(out.done);
        EXPECT_EQ(messageOf(out.error), "The server is busy.");
    }
}

TEST(ReloadSection, ASecondReloadWhileWaitingFetchesAgainAndBothEndWithIt)
{
    Reloads r;
    Outcome first, second;
    navigation::reloadSection(r.c, AppSection::recents, first.callback());
    navigation::reloadSection(r.c, AppSection::recents, second.callback());
    EXPECT_EQ(r.history.builds, 2);
    // `front()` is the fetch of the first reload, answered late. Its result no longer counts, so
    // neither the data nor the first reload may settle on it.
    r.history.pending.front()(api::HistoryPage{});
    EXPECT_FALSE(first.done) << "the first fetch was superseded";
    // The second fetch ends both waits, so the first caller is not left without an answer.
    r.history.resolveLatest();
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(second.done);
}

TEST(ReloadSection, ASectionWhoseFetchAnswersAtOnceIsDoneAtOnce)
{
    state::Container c;
    // The resolver is called during the build itself, so the answer is there before the reload
    // could begin to wait for a change.
    c.overrideWith(data::directoryProvider, std::make_shared<state::AsyncProvider<api::DirectoryResult>>(
        "directory", [](state::Ref&, state::Resolver<api::DirectoryResult> done) { done({}); }));
    Outcome out;
    navigation::reloadSection(c, AppSection::contacts, out.callback());
    // A reload that waited only for a later change would never end here; it must also notice a
    // value that is already present.
    EXPECT_TRUE(out.done) << "signed out, the directory is empty without asking anyone";
}
