#include "navigation.h"

#include "navigation_log.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"

namespace kivo::navigation {

using namespace Qt::Literals::StringLiterals;

QString toText(AppSection section)
{
    switch (section) {
    case AppSection::keypad:
        return u"AppSection.keypad"_s;
    case AppSection::recents:
        return u"AppSection.recents"_s;
    case AppSection::contacts:
        return u"AppSection.contacts"_s;
    case AppSection::voicemail:
        return u"AppSection.voicemail"_s;
    case AppSection::settings:
        return u"AppSection.settings"_s;
    }
    return {};
}

std::optional<AppSection> sectionAt(int index)
{
    if (index < 0 || index >= kSectionCount)
        return std::nullopt;
    return AppSection(index);
}

void SectionController::show(AppSection section)
{
    if (state() != AppSection::settings)
        m_back = state();
    qCDebug(navigationLog).noquote() << "show" << toText(section);
    setState(section);
}

void DialerInput::add(const QString& character)
{
    if (m_closed)
        return;
    // Which key it was stays out of the log: typed digits are numbers people call.
    qCDebug(navigationLog) << "dial key";
    Q_EMIT input(character);
}

const state::NotifierProvider<SectionController> sectionProvider("section");
const state::NotifierProvider<CallMinimized> callMinimizedProvider("callMinimized");
const state::NotifierProvider<SearchRequest> searchRequestProvider("searchRequest");
const state::NotifierProvider<UncoverRequest> uncoverRequestProvider("uncoverRequest");

const state::Provider<std::shared_ptr<DialerInput>> dialerInputProvider("dialerInput", [](state::Ref& ref) {
    auto input = std::make_shared<DialerInput>();
    ref.onDispose([input] { input->close(); });
    return input;
});

const state::Provider<std::shared_ptr<DialerInput>> callKeypadInputProvider("callKeypadInput", [](state::Ref& ref) {
    auto input = std::make_shared<DialerInput>();
    ref.onDispose([input] { input->close(); });
    return input;
});

const state::Provider<std::shared_ptr<FocusNode>> dialerFocusProvider("dialerFocus", [](state::Ref&) {
    return std::make_shared<FocusNode>(u"dialer"_s);
});

namespace {

// Invalidates `p` and calls `done` with the first value of the new build that is no longer
// loading. A listener that is already waiting on an earlier reload sees the same new value.
template <class P>
void refetch(state::Container& c, const P& p, ReloadDone done)
{
    // Listening reads the provider, which builds it again at once: what the listener sees
    // from here on belongs to the new fetch.
    c.invalidate(p);
    auto sub = std::make_shared<state::Subscription>();
    auto finished = std::make_shared<bool>(false);
    auto settle = [sub, finished, done](const typename P::Value& v) {
        if (*finished || v.isLoading())
            return;
        *finished = true;
        sub->close();
        if (done)
            done(v.hasError() ? v.error() : nullptr);
    };
    *sub = c.listen(p, settle);
    // A build that had its answer at once (signed out) is already settled.
    if (!*finished)
        settle(c.read(p));
}

} // namespace

void reloadSection(state::Container& container, AppSection section, ReloadDone done)
{
    switch (section) {
    case AppSection::recents:
        return refetch(container, data::historyProvider, std::move(done));
    case AppSection::contacts:
        return refetch(container, data::directoryProvider, std::move(done));
    case AppSection::voicemail:
        return refetch(container, data::voicemailProvider, std::move(done));
    case AppSection::keypad:
    case AppSection::settings:
        if (done)
            done(nullptr);
        return;
    }
}

} // namespace kivo::navigation
