#include "phone_codes_section.h"

#include "core/data/data_providers.h"
#include "core/l10n/app_language.h"
#include "core/session/active_line.h"
#include "core/sip/sip_providers.h"
#include "phone_codes_section_rules.h"

#include <algorithm>

namespace kivo::settings {

PhoneCodesModel::PhoneCodesModel(QObject* parent)
    : PhoneCodesModel(state::Container::app(), parent)
{
}

PhoneCodesModel::PhoneCodesModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    auto refresh = [this](const auto&) { update(); };
    listen(data::phoneCodesProvider, refresh);
    listen(session::linesProvider, refresh);
    // The tag carries the translated word for "number" and localised digits.
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &PhoneCodesModel::update);
    update();
}

void PhoneCodesModel::update()
{
    const auto value = m_container->read(data::phoneCodesProvider);
    const QList<session::LineState> lines = m_container->read(session::linesProvider);
    const bool registered = std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l.registered; });
    m_codes.clear();
    if (value.settled()) {
        for (const api::PhoneCode& c : *value.settled()) {
            m_codes.append(QVariantMap{{QStringLiteral("code"), c.code}, {QStringLiteral("title"), c.name},
                {QStringLiteral("subtitle"), phoneCodeSubtitle(c)}, {QStringLiteral("tag"), phoneCodeTag(c)},
                {QStringLiteral("dials"), phoneCodeDials(c, registered)}});
        }
    }
    Q_EMIT changed();
}

void PhoneCodesModel::dial(const QString& code)
{
    // The engine dials it on its first registered line, whichever line the dial pad has chosen:
    // a code is the phone system's, and any of the user's lines reaches it.
    if (!m_container)
        return;
    if (const auto engine = m_container->read(sip::sipServiceProvider))
        engine->call(code, std::nullopt, [](bool) {}); // a refusal is in the engine's log
}

} // namespace kivo::settings
