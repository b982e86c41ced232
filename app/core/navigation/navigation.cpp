/*
 * Switches sections, defines the providers of the window's shared navigation state and reloads a
 * section's data. SectionController notes the section being left as it switches, and the two dial
 * inputs are separate objects of one class, each closed when its provider is disposed.
 * reloadSection() picks the data provider and leaves the waiting to refetch(), which reports once
 * the new value has settled.
 */
#include "navigation.h"

#include "navigation_log.h"
#include "core/data/data_providers.h"
#include "core/data/history_providers.h"

#include <QPointer>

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
    // Guards the cast below: 0 to 4 pass, -1 and 5 give nothing.
    if (index < 0 || index >= kSectionCount)
        return std::nullopt;
    return AppSection(index);
}

void SectionController::show(AppSection section)
{
    // Must run before setState() replaces the state. Going from recents to contacts to settings
    // leaves m_back at contacts, and showing the settings a second time keeps it.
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
    // The lambda shares ownership, so the input still exists when it is closed; whoever holds it
    // longer finds that add() does nothing.
    ref.onDispose([input] { input->close(); });
    return input;
});

const state::Provider<std::shared_ptr<DialerInput>> callKeypadInputProvider("callKeypadInput", [](state::Ref& ref) {
    auto input = std::make_shared<DialerInput>();
    ref.onDispose([input] { input->close(); });
    return input;
});

const state::Provider<InboxReload> reloadAlsoInboxProvider("reloadAlsoInbox", [](state::Ref&) {
    return InboxReload([](state::Container&) {});
});

const state::Provider<std::shared_ptr<FocusNode>> dialerFocusProvider("dialerFocus", [](state::Ref&) {
    return std::make_shared<FocusNode>(u"dialer"_s);
});

void reloadSection(state::Container& container, AppSection section, ReloadDone done)
{
    switch (section) {
    case AppSection::recents:
        return refetch(container, data::historyProvider, std::move(done));
    case AppSection::contacts:
        return refetch(container, data::directoryProvider, std::move(done));
    case AppSection::voicemail: {
        // The answer may come after the container is gone; the extra Inbox reload is then skipped,
        // but done is still called. A failed voicemail list does not stop the extra reload either.
        QPointer<state::Container> c(&container);
        return refetch(container, data::voicemailProvider, [c, done = std::move(done)](std::exception_ptr error) {
            if (c)
                c->read(reloadAlsoInboxProvider)(*c);
            if (done)
                done(error);
        });
    }
    case AppSection::keypad:
    case AppSection::settings:
        // Runs before reloadSection() returns, so the caller must be ready for done by then.
        if (done)
            done(nullptr);
        return;
    }
}

} // namespace kivo::navigation
