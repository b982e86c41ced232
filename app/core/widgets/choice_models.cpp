/*
 * Turns the inputs of two controls into what their views show. Setters store an input and signal;
 * getters work out the result afresh at each read, through the rules in the included headers, so
 * nothing derived is stored. Both models also signal when the locale notifier reports a change,
 * since their lists depend on translated labels.
 */
#include "choice_models.h"

#include "core/l10n/app_language.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "segmented_rules.h"
#include "settings_select.h"

#include <QRectF>

namespace kivo::widgets {

namespace {

std::vector<SelectOption> readOptions(const QVariantList& list)
{
    std::vector<SelectOption> out;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        // A map without a "value" key yields an invalid QVariant, which entries() reports as a
        // none entry.
        out.push_back({ m.value(QStringLiteral("value")), m.value(QStringLiteral("label")).toString() });
    }
    return out;
}

std::optional<QString> optionalLabel(const QString& s) { return s.isEmpty() ? std::nullopt : std::optional(s); }

// An undefined or null value from QML is no value.
QVariant plain(const QVariant& v) { return v.isNull() ? QVariant() : v; }

} // namespace

SettingsSelectModel::SettingsSelectModel(QObject* parent)
    : QObject(parent)
{
    // A new language leaves the inputs as they are but can change which translated labels match
    // the query, so only the outputs are announced.
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &SettingsSelectModel::outputChanged);
}

void SettingsSelectModel::changed()
{
    emit inputChanged();
    emit outputChanged();
}

void SettingsSelectModel::setOptions(const QVariantList& v)
{
    // Stored without comparing, so each assignment announces a change, even of an equal list.
    m_options = v;
    changed();
}

void SettingsSelectModel::setValue(const QVariant& v)
{
    const QVariant p = plain(v);
    // Validity is compared as well, so that going between no value and a value counts as a change
    // however the two variants compare.
    if (p == m_value && p.isValid() == m_value.isValid())
        return;
    m_value = p;
    changed();
}

void SettingsSelectModel::setNoneLabel(const QString& v)
{
    if (v == m_noneLabel)
        return;
    m_noneLabel = v;
    changed();
}

void SettingsSelectModel::setPlaceholder(const QString& v)
{
    if (v == m_placeholder)
        return;
    m_placeholder = v;
    changed();
}

void SettingsSelectModel::setQuery(const QString& v)
{
    if (v == m_query)
        return;
    m_query = v;
    changed();
}

QString SettingsSelectModel::valueText() const
{
    return selectValueText(readOptions(m_options), m_value, optionalLabel(m_noneLabel), m_placeholder);
}

bool SettingsSelectModel::searchable() const { return selectSearchable(int(m_options.size())); }

QVariantList SettingsSelectModel::entries() const
{
    const std::vector<SelectOption> all = selectEntries(readOptions(m_options), optionalLabel(m_noneLabel));
    // The query is matched against the translated labels, while the result carries the
    // untranslated ones. Each match is an index into `all`, so `shown` must keep its order and
    // length.
    QStringList shown;
    for (const SelectOption& o : all)
        shown << l10n::tr(o.label);
    QVariantList out;
    for (int i : selectMatches(shown, m_query)) {
        const SelectOption& o = all[size_t(i)];
        const bool none = !o.value.isValid();
        // The none entry is checked exactly when no value is set; another entry needs a valid
        // value equal to its own.
        out << QVariantMap { { QStringLiteral("value"), o.value }, { QStringLiteral("label"), o.label },
            { QStringLiteral("none"), none },
            { QStringLiteral("checked"), none ? !m_value.isValid() : (m_value.isValid() && o.value == m_value) } };
    }
    return out;
}

qreal SettingsSelectModel::paneMaxHeight(qreal windowHeight, qreal rowBottom) const
{
    return selectPaneMaxHeight(windowHeight, rowBottom);
}

QRectF SettingsSelectModel::paneBox(qreal rowWidth, qreal rowHeight, qreal paneHeight, bool rightToLeft) const
{
    return selectPaneBox(rowWidth, rowHeight, paneHeight, rightToLeft);
}

SegmentedModel::SegmentedModel(QObject* parent)
    : QObject(parent)
{
    connect(l10n::LocaleNotifier::instance(), &l10n::LocaleNotifier::changed, this, &SegmentedModel::changed);
}

void SegmentedModel::setLabels(const QStringList& v)
{
    if (v == m_labels)
        return;
    m_labels = v;
    emit changed();
}

void SegmentedModel::setBadges(const QVariantList& v)
{
    if (v == m_badges)
        return;
    m_badges = v;
    emit changed();
}

void SegmentedModel::setSelected(int v)
{
    if (v == m_selected)
        return;
    m_selected = v;
    emit changed();
}

void SegmentedModel::setRightToLeft(bool v)
{
    if (v == m_rtl)
        return;
    m_rtl = v;
    emit changed();
}

QVariantList SegmentedModel::tabs() const
{
    QVariantList out;
    std::vector<int> badges;
    // A badge that cannot be read as a number becomes 0.
    for (const QVariant& b : m_badges)
        badges.push_back(b.toInt());
    for (const SegmentTab& t : segmentTabs(m_labels, badges, m_rtl)) {
        // Translated first because the spoken name is built from it; the digits are converted
        // last, on the finished text.
        const QString label = l10n::tr(t.label);
        out << QVariantMap { { QStringLiteral("label"), label }, { QStringLiteral("badge"), t.badge },
            { QStringLiteral("index"), t.index },
            { QStringLiteral("badgeText"), l10n::localDigits(segmentBadgeText(t.badge)) },
            { QStringLiteral("spoken"), l10n::localDigits(segmentSpokenName(label, t.badge)) } };
    }
    return out;
}

int SegmentedModel::selectedPosition() const { return segmentPosition(m_selected, int(m_labels.size()), m_rtl); }

int SegmentedModel::indexAt(int position) const { return segmentIndexAt(position, int(m_labels.size()), m_rtl); }

// Only answers the question: m_selected stays as it is until setSelected is called.
bool SegmentedModel::reports(int index) const { return segmentPickReported(index, m_selected, int(m_labels.size())); }

} // namespace kivo::widgets
