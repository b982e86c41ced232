/*
 * Keeps a copy of the current call and turns it into texts for QML. The copy is read once at
 * construction and replaced by the listener on each change, with one signal for all the
 * properties; without a call the getters give false or empty strings.
 */
#include "call_glance.h"

#include "core/sip/sip_providers.h"
#include "core/navigation/inherited_values.h"

namespace kivo::shell {

using navigation::CallShownElsewhere;

QString callStatusText(const sip::CallInfo& call)
{
    using P = sip::CallPhase;
    switch (call.phase()) {
    case P::dialing:
        return QStringLiteral("Calling…");
    case P::ringing:
        // An outgoing call that rings keeps the text it had while dialing.
        return call.direction() == sip::CallDirection::incoming ? QStringLiteral("Incoming call")
                                                                : QStringLiteral("Calling…");
    case P::connecting:
        return QStringLiteral("Connecting…");
    case P::active:
        return call.held() ? QStringLiteral("On hold") : QStringLiteral("On call");
    case P::ended:
        break;
    }
    return QStringLiteral("Call ended");
}

QString callTitle(const sip::CallInfo& call)
{
    // Trimmed before the test, so a name made only of spaces falls back to the number.
    const QString name = call.remoteName().value_or(QString()).trimmed();
    return name.isEmpty() ? call.remoteNumber() : name;
}

bool CallGlance::shownElsewhere(QQuickItem* item) const
{
    // The walk starts at the item itself, so a marker passed in counts too; null gives false.
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (qobject_cast<CallShownElsewhere*>(i))
            return true;
    }
    return false;
}

CallGlance::CallGlance(QObject* parent)
    : CallGlance(state::Container::app(), parent)
{
}

CallGlance::CallGlance(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!container)
        return;
    m_call = container->read(sip::currentCallProvider);
    listen(sip::currentCallProvider, [this](const std::optional<sip::CallInfo>& call) {
        m_call = call;
        Q_EMIT changed();
    });
}

} // namespace kivo::shell
