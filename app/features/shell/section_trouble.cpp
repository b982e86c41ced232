/*
 * Works out the trouble notice of the current section and keeps it up to date. Changing the
 * section swaps the subscriptions, and their changes lead to update(), which derives the text
 * afresh from the section's list and the server link. A retry runs beside this and touches only
 * the busy flag; the text changes when the followed data does.
 */
#include "section_trouble.h"

#include "core/data/data_providers.h"
#include "core/data/history_providers.h"

#include <QPointer>

namespace kivo::shell {

using navigation::AppSection;

std::optional<QString> troubleText(const data::ServerLink& server, const SectionList& list)
{
    if (!list.shown)
        return std::nullopt;
    // An unreachable server comes before the list's own error, so its reason is shown when both
    // are present.
    if (!server.reachable)
        return server.problem;
    if (!list.error.isEmpty())
        return list.error;
    return std::nullopt;
}

namespace {

template <class V>
SectionList listOf(const V& value)
{
    // The two are independent: an older list with a failed newer fetch gives shown with an error.
    return SectionList{value.settled() != nullptr, value.hasError() ? value.errorMessage() : QString()};
}

} // namespace

std::optional<SectionList> sectionList(state::Container& c, AppSection section)
{
    switch (section) {
    case AppSection::recents:
        return listOf(c.read(data::historyProvider));
    case AppSection::contacts:
        return listOf(c.read(data::directoryProvider));
    case AppSection::voicemail:
        return listOf(c.read(data::voicemailProvider));
    case AppSection::keypad:
    case AppSection::settings:
        break;
    }
    return std::nullopt;
}

void SectionTroubleModel::setSection(int section)
{
    // The subscription check lets the first call through even when it names the section already
    // stored.
    if (section == int(m_section) && !m_subs.empty())
        return;
    m_section = AppSection(section);
    Q_EMIT sectionChanged();
    follow();
}

void SectionTroubleModel::follow()
{
    m_subs.clear();
    if (!m_container)
        return;
    auto again = [this](const auto&) { update(); };
    switch (m_section) {
    case AppSection::recents:
        m_subs.push_back(m_container->listen(data::historyProvider, again));
        break;
    case AppSection::contacts:
        m_subs.push_back(m_container->listen(data::directoryProvider, again));
        break;
    case AppSection::voicemail:
        m_subs.push_back(m_container->listen(data::voicemailProvider, again));
        break;
    case AppSection::keypad:
    case AppSection::settings:
        break;
    }
    if (!m_subs.empty())
        m_subs.push_back(m_container->listen(data::serverLinkProvider, again));
    // The new section may differ in text or have no list at all, so the old notice is replaced at
    // once.
    update();
}

void SectionTroubleModel::update()
{
    const std::optional<SectionList> list = m_container ? sectionList(*m_container, m_section) : std::nullopt;
    const std::optional<QString> text = list ? troubleText(m_container->read(data::serverLinkProvider), *list) : std::nullopt;
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed();
}

void SectionTroubleModel::retry()
{
    if (!m_container || m_busy)
        return;
    // Set before the reload starts, so a callback that runs at once still leaves it false.
    m_busy = true;
    Q_EMIT changed();
    const quint64 generation = ++m_retries;
    // The model may be destroyed before the reload ends; the pointer is then null and the callback
    // does nothing.
    QPointer<SectionTroubleModel> self(this);
    navigation::reloadSection(*m_container, m_section, [self, generation](std::exception_ptr) {
        if (!self || generation != self->m_retries)
            return;
        self->m_busy = false;
        Q_EMIT self->changed();
    });
}

} // namespace kivo::shell
