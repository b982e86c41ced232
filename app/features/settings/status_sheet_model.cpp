/*
 * Presents the status held by ownStatusProvider to QML and sends the user's changes through
 * applyStatus. The getters read the provider afresh through current(), so one changed() signal is
 * enough to refresh them all. Both toggle() and choose() end in set(), which stores nothing here:
 * a new status shows once the provider reports it.
 */
#include "status_sheet_model.h"

#include "core/data/data_providers.h"
#include "core/state/clock.h"
#include "own_status.h"

#include <QPointer>

namespace kivo::settings {

StatusSheetModel::StatusSheetModel(QObject* parent)
    : StatusSheetModel(state::Container::app(), parent)
{
}

StatusSheetModel::StatusSheetModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (m_container)
        emitOnChange(data::ownStatusProvider, &StatusSheetModel::changed);
}

api::OwnStatus StatusSheetModel::current() const
{
    if (!m_container)
        return {};
    const auto value = m_container->read(data::ownStatusProvider);
    // Without a settled value a default OwnStatus stands in, so the getters need no check of their
    // own.
    return value.settled() ? *value.settled() : api::OwnStatus{};
}

QDateTime StatusSheetModel::now() const
{
    // The container's clock is preferred, so line() and toggle() measure the remaining time
    // against the same source.
    return m_container ? m_container->read(state::clockProvider)->now() : QDateTime::currentDateTime();
}

QString StatusSheetModel::code() const { return current().status; }
QString StatusSheetModel::label() const { return statusRow(current().status).label; }
QString StatusSheetModel::line() const { return statusLine(current(), now()); }
QColor StatusSheetModel::colour() const { return statusRow(current().status).colour; }
QString StatusSheetModel::icon() const { return statusRow(current().status).icon; }

QVariantList StatusSheetModel::toggles() const
{
    const QString code = current().status;
    QVariantList out;
    for (const StatusRow& r : statusTable())
        out.append(QVariantMap{{QStringLiteral("code"), r.code}, {QStringLiteral("label"), r.label},
            {QStringLiteral("colour"), r.colour}, {QStringLiteral("icon"), r.icon},
            {QStringLiteral("selected"), r.code == code}});
    return out;
}

QVariantList StatusSheetModel::chips() const
{
    QVariantList out;
    for (const StatusChip& c : statusChips(current()))
        out.append(QVariantMap{{QStringLiteral("label"), c.label}, {QStringLiteral("minutes"), c.minutes},
            {QStringLiteral("selected"), c.selected}});
    return out;
}

void StatusSheetModel::toggle(const QString& code) { set(code, toggleMinutes(code, current(), now())); }

void StatusSheetModel::choose(int minutes) { set(current().status, minutes); }

void StatusSheetModel::set(const QString& code, int minutes)
{
    if (!m_container)
        return;
    // The answer may come after the sheet has destroyed this model; the pointer is then null and
    // the error is dropped.
    QPointer<StatusSheetModel> self(this);
    // Available has no end, so the minutes are forced to 0: choose(30) while the code is
    // "available" sends 0.
    applyStatus(*m_container, code, code == QLatin1String("available") ? 0 : minutes, [self](const QString& error) {
        if (self && !error.isEmpty())
            Q_EMIT self->failed(error);
    });
}

} // namespace kivo::settings
