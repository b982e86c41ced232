/*
 * Computes the banner's texts, rows and colours on demand, by passing the scene object's current
 * call and views to the banner rules. Only the dark and reduced-motion flags are stored here.
 * Without a call, the texts and rows come out empty and the yes-or-no answers false.
 */
#include "banner_model.h"

#include "core/l10n/translation.h"

namespace kivo::call_screen {

BannerModel::BannerModel(QObject* parent)
    : BannerModel(state::Container::app(), parent)
{
}

BannerModel::BannerModel(state::Container* container, QObject* parent)
    : CallSceneObject(container, parent)
{
    // statusColor and pulses depend on the call as well as on the two flags, so a change in the
    // scene has to raise lookChanged too.
    connect(this, &CallSceneObject::changed, this, &BannerModel::lookChanged);
}

void BannerModel::setDark(bool on)
{
    if (m_dark == on)
        return;
    m_dark = on;
    Q_EMIT lookChanged();
}

void BannerModel::setReducedMotion(bool on)
{
    if (m_reducedMotion == on)
        return;
    m_reducedMotion = on;
    Q_EMIT lookChanged();
}

BannerRows BannerModel::rows() const
{
    if (!hasCall())
        return {};
    return bannerRows(call(), views().notice.has_value(), int(views().held.size()), hasWaiting());
}

QString BannerModel::rawName() const
{
    if (!hasCall())
        return {};
    if (inRoom())
        return roomName();
    if (views().callerName && !views().callerName->isEmpty())
        return *views().callerName;
    return call().displayName();
}

// A room's name is shown as it stands; other names go through translation.
QString BannerModel::name() const { return inRoom() ? rawName() : l10n::tr(rawName()); }

bool BannerModel::showsNumber() const { return hasCall() && bannerShowsNumber(call(), rawName(), inRoom()); }

QString BannerModel::statusLine() const
{
    if (!hasCall())
        return {};
    return bannerStatusLine(call(), now(), inRoom() ? std::optional<int>(int(views().room->people.size())) : std::nullopt,
                            views().ourNumberLabel);
}

QColor BannerModel::statusColor() const { return QColor::fromRgba(bannerStatusColour(ended(), m_dark)); }

bool BannerModel::pulses() const { return hasCall() && bannerPulses(call(), waitingRow(), m_reducedMotion); }

// statusLine notifies through textsChanged alone, so a changed call has to raise it here, just as
// a tick does.
void BannerModel::sync(const std::optional<sip::CallInfo>&)
{
    Q_EMIT textsChanged();
}

} // namespace kivo::call_screen
