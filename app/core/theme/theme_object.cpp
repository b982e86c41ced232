#include "theme_object.h"

#include "accent.h"
#include "system_accent.h"
#include "theme_inputs.h"

#include <QFontDatabase>

namespace kivo::theme {

void loadBundledFonts()
{
    static const bool loaded = [] {
        for (const char* face : { "Regular", "Medium", "SemiBold", "Bold" })
            QFontDatabase::addApplicationFont(QStringLiteral(":/qt/qml/Kivo/Theme/fonts/Vazirmatn-%1.ttf").arg(QLatin1String(face)));
        return true;
    }();
    Q_UNUSED(loaded);
}

KivoThemeObject::KivoThemeObject(QObject* parent)
    : QObject(parent)
    , m_darkPalette(new KivoPaletteObject(KivoPalette::dark(), this))
    , m_lightPalette(new KivoPaletteObject(KivoPalette::light(), this))
{
    loadBundledFonts();
    m_sub = appContainer().listen(themeInputsProvider, [this](const ThemeInputs& in) {
        m_inputs = in;
        rebuild();
    }, true);
}

void KivoThemeObject::rebuild()
{
    const ThemeData next = kivoTheme(m_dark, m_inputs);
    m_theme = next;
    emit themeChanged();
}

void KivoThemeObject::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    rebuild();
}

void KivoThemeObject::setOrganizationAccent(const QString& text)
{
    if (text == m_orgText)
        return;
    m_orgText = text;
    appContainer().notifier(organizationAccentProvider)
        .setText(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    emit organizationAccentChanged();
}

TextStyleValue KivoThemeObject::type(int weight, const QColor& colour, qreal size, qreal lineHeight, bool heading) const
{
    return TextStyleValue(theme::type(weight, colour, size, lineHeight, heading, m_inputs.persian));
}

QFont KivoThemeObject::appFont(int weight) const { return theme::appFont(weight, m_inputs.persian).font(); }

TextStyleValue KivoThemeObject::menuLabel(const TextStyleValue& style) const
{
    return TextStyleValue(theme::menuLabel(style.style(), m_inputs.persian));
}

QColor KivoThemeObject::onAccent(const QColor& colour) const { return theme::onAccent(colour); }

void KivoThemeObject::setSystemAccent(bool on) { appContainer().notifier(systemAccentProvider).set(on); }

void KivoThemeObject::refreshSystemAccent() { appContainer().notifier(systemAccentProvider).refresh(); }

} // namespace kivo::theme
