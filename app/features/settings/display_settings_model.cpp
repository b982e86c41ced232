/*
 * Links the display page's QML properties to the preference providers in the container. A getter
 * reads its provider afresh, and a setter writes to the provider's notifier without emitting
 * anything itself. The provider's change then raises the one changed signal, on which QML reads
 * the properties again. The choices and the row rules come from the plain functions in
 * display_settings. Without a container, the stored values read as empty or false and the setters
 * do nothing.
 */
#include "display_settings_model.h"

#include "core/l10n/preference_providers.h"
#include "core/platform/app_icons.h"
#include "core/state/clock.h"
#include "core/theme/system_accent.h"
#include "core/widgets/render_path.h"

namespace kivo::settings {

namespace {

QString pictureUrl(const QString& id)
{
    // An image source in QML needs a URL, so the asset's path gets the qrc scheme. No colon is
    // added here: the path has to bring its own.
    return QStringLiteral("qrc") + platform::appIconPickerAsset(id);
}

} // namespace

DisplaySettingsModel::DisplaySettingsModel(QObject* parent)
    : DisplaySettingsModel(state::Container::app(), parent)
{
}

DisplaySettingsModel::DisplaySettingsModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    // Read once, so the subtitle keeps this answer while the page lives, even if a holiday starts
    // or ends meanwhile. Turning the holiday icons on or off still updates it.
    m_holidayNow = platform::activeHoliday(m_container->read(state::clockProvider)->now()).has_value();
    // The providers share one signal because some properties hang on more than one value:
    // showsKeypadLatin needs both the language and the digits. A provider without a line here
    // would leave its row stale after a change.
    emitOnChange(l10n::languageProvider, &DisplaySettingsModel::changed);
    emitOnChange(l10n::digitsProvider, &DisplaySettingsModel::changed);
    emitOnChange(l10n::keypadLatinProvider, &DisplaySettingsModel::changed);
    emitOnChange(l10n::appIconProvider, &DisplaySettingsModel::changed);
    emitOnChange(l10n::holidayIconsProvider, &DisplaySettingsModel::changed);
    emitOnChange(l10n::liquidGlassProvider, &DisplaySettingsModel::changed);
    emitOnChange(theme::systemAccentProvider, &DisplaySettingsModel::changed);
}

QVariantList DisplaySettingsModel::languageOptions() const { return choiceList(languageChoices()); }
QVariantList DisplaySettingsModel::digitsOptions() const { return choiceList(digitsChoices()); }

QVariantList DisplaySettingsModel::iconChoices() const
{
    QVariantList out;
    // QML finds the entries by these key names, so renaming one breaks the picker without a
    // compile error.
    for (const platform::AppIconChoice& c : platform::appIconChoices())
        out.append(QVariantMap{{QStringLiteral("id"), c.id}, {QStringLiteral("label"), c.label},
            {QStringLiteral("picture"), pictureUrl(c.id)}});
    return out;
}

QString DisplaySettingsModel::language() const
{
    return m_container ? l10n::code(m_container->read(l10n::languageProvider)) : QString();
}

QString DisplaySettingsModel::digits() const
{
    return m_container ? l10n::name(m_container->read(l10n::digitsProvider)) : QString();
}

bool DisplaySettingsModel::showsDigits() const
{
    return m_container && showsDigitsRow(m_container->read(l10n::languageProvider));
}

bool DisplaySettingsModel::showsKeypadLatin() const
{
    // Persian with the mode all shows the row; Persian with the mode dates hides it, as does any
    // other language.
    return m_container
        && showsKeypadLatinRow(m_container->read(l10n::languageProvider), m_container->read(l10n::digitsProvider));
}

bool DisplaySettingsModel::keypadLatin() const
{
    return m_container && m_container->read(l10n::keypadLatinProvider);
}

QString DisplaySettingsModel::appIcon() const
{
    return m_container ? m_container->read(l10n::appIconProvider) : QString();
}

QString DisplaySettingsModel::appIconLabel() const
{
    return platform::appIconLabel(appIcon());
}

QString DisplaySettingsModel::appIconPicture() const
{
    // An empty id, as without a container, falls back to the default icon, so the URL still names
    // a picture.
    return pictureUrl(appIcon().isEmpty() ? QStringLiteral("default") : appIcon());
}

bool DisplaySettingsModel::holidayIcons() const
{
    return m_container && m_container->read(l10n::holidayIconsProvider);
}

QString DisplaySettingsModel::holidaySubtitle() const
{
    return holidayIconsSubtitle(m_holidayNow, holidayIcons());
}

bool DisplaySettingsModel::liquidGlass() const
{
    return m_container && m_container->read(l10n::liquidGlassProvider);
}

// The settings prefix is needed: inside the class the plain name finds this member, which hides
// the free function.
QString DisplaySettingsModel::glassNote() const { return settings::glassNote(widgets::softwareRenderer(), liquidGlass()); }

bool DisplaySettingsModel::systemAccent() const
{
    // The provider's value is more than a switch: only its following flag is shown here, while
    // setSystemAccent hands the notifier a plain bool.
    return m_container && m_container->read(theme::systemAccentProvider).following;
}

void DisplaySettingsModel::pickLanguage(const QString& code)
{
    if (!m_container)
        return;
    // An unknown code yields no language and leaves the stored one in place; pickDigits treats an
    // unknown name the same way.
    if (const auto language = l10n::languageFromCode(code))
        m_container->notifier(l10n::languageProvider).set(*language);
}

void DisplaySettingsModel::pickDigits(const QString& name)
{
    if (!m_container)
        return;
    if (const auto mode = l10n::digitsModeFromName(name))
        m_container->notifier(l10n::digitsProvider).set(*mode);
}

void DisplaySettingsModel::setKeypadLatin(bool on)
{
    if (m_container)
        m_container->notifier(l10n::keypadLatinProvider).set(on);
}

void DisplaySettingsModel::pickAppIcon(const QString& id)
{
    // The id goes to the notifier as given, without a check here against the offered icons.
    if (m_container)
        m_container->notifier(l10n::appIconProvider).set(id);
}

void DisplaySettingsModel::setHolidayIcons(bool on)
{
    if (m_container)
        m_container->notifier(l10n::holidayIconsProvider).set(on);
}

void DisplaySettingsModel::setLiquidGlass(bool on)
{
    if (m_container)
        m_container->notifier(l10n::liquidGlassProvider).set(on);
}

void DisplaySettingsModel::setSystemAccent(bool on)
{
    if (m_container)
        m_container->notifier(theme::systemAccentProvider).set(on);
}

QVariantMap DisplaySettingsModel::iconGrid(double width) const
{
    const IconGrid grid = settings::iconGrid(width);
    // QML cannot read the fields of a plain struct, so the grid travels as a map with these two
    // keys.
    return {{QStringLiteral("columns"), grid.columns}, {QStringLiteral("cellWidth"), grid.cellWidth}};
}

} // namespace kivo::settings
