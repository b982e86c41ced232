/*
 * Keeps copies of the lines, the active sender and the SIP status, and answers the QML properties
 * from them. A change in one of the three providers runs rebuild(), which reads all three again
 * before it signals, so the properties agree with each other. The rules functions decide what is
 * offered and marked; this code translates, joins and hands over. A pick goes the other way:
 * choose() writes to the active-line provider, and its listener brings the result back through
 * rebuild().
 */
#include "line_picker_model.h"

#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "core/sip/sip_providers.h"
#include "line_tags.h"

namespace kivo::calls {

LinePickerModel::LinePickerModel(QObject* parent)
    : LinePickerModel(state::Container::app(), parent)
{
}

LinePickerModel::LinePickerModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    // Without a container the copies stay empty: the pill is hidden, its text is empty and the
    // line state reads Connecting.
    if (!m_container)
        return;
    auto again = [this](const auto&) { rebuild(); };
    listen(session::linesProvider, again);
    listen(session::activeLineProvider, again);
    listen(sip::sipStatusProvider, again);
    rebuild();
}

void LinePickerModel::rebuild()
{
    m_lines = m_container->read(session::linesProvider);
    m_active = m_container->read(session::activeLineProvider);
    m_status = m_container->read(sip::sipStatusProvider);
    m_choices = lineChoices(m_lines);
    Q_EMIT changed();
}

bool LinePickerModel::shown() const { return pickerShown(m_choices, m_active); }

QString LinePickerModel::text() const
{
    if (!m_active)
        return {};
    const QStringList parts = pickerTextParts(*m_active, int(m_lines.size()));
    // The first part is the number, so its digits are localised; the later parts are words and go
    // through translation.
    QStringList shown{l10n::localDigits(parts.first())};
    for (qsizetype i = 1; i < parts.size(); ++i)
        shown << l10n::tr(parts[i]);
    return shown.join(l10n::partsSeparator);
}

LinePickerModel::LineState LinePickerModel::lineState() const
{
    switch (activeLineState(m_lines, m_active, m_status)) {
    case PickerLineState::registered:
        return Registered;
    case PickerLineState::offline:
        return Offline;
    case PickerLineState::connecting:
        break;
    }
    return Connecting;
}

QVariantList LinePickerModel::choices() const
{
    const int active = activeChoiceIndex(m_choices, m_active);
    QVariantList rows;
    for (int i = 0; i < m_choices.size(); ++i) {
        // The value is the row's position in m_choices, the same index that choose() takes back.
        rows.append(QVariantMap{{QStringLiteral("label"), choiceRowParts(m_choices[i]).join(l10n::partsSeparator)},
            {QStringLiteral("value"), i}, {QStringLiteral("selected"), i == active}});
    }
    return rows;
}

void LinePickerModel::choose(int index)
{
    if (index < 0 || index >= m_choices.size() || !m_container)
        return;
    const LineChoice& c = m_choices[index];
    m_container->notifier(session::activeLineProvider).select(c.line, c.callerId);
}

QColor LineTagsObject::color(int colorIndex, bool dark) const { return lineTagColor(colorIndex, dark); }

qreal LineTagsObject::baselineShift(const QString& shownText, qreal fontSize) const
{
    // The shift grows with the font: a size of 10 gives 1.2, and text without Persian digits stays
    // where it is.
    return l10n::hasPersianDigit(shownText) ? 0.12 * fontSize : 0.0;
}

} // namespace kivo::calls
