#pragma once
// The Display and language page for QML: the language and its digits, the app icon with the
// holiday icons, the liquid glass and the system accent. It keeps nothing of its own: every value
// is the preference controller's, and every change goes to that controller.
//
//   DisplaySettingsModel { id: display }
//   SettingsSelect { options: display.languageOptions; selected: display.language; onPicked: v => display.pickLanguage(v) }
#include "display_settings.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::settings {

class DisplaySettingsModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList languageOptions READ languageOptions CONSTANT)
    Q_PROPERTY(QVariantList digitsOptions READ digitsOptions CONSTANT)
    // {id, label, picture}: the icons the user may choose, in their order.
    Q_PROPERTY(QVariantList iconChoices READ iconChoices CONSTANT)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(QString digits READ digits NOTIFY changed)
    Q_PROPERTY(bool showsDigits READ showsDigits NOTIFY changed)
    Q_PROPERTY(bool showsKeypadLatin READ showsKeypadLatin NOTIFY changed)
    Q_PROPERTY(bool keypadLatin READ keypadLatin NOTIFY changed)
    Q_PROPERTY(QString appIcon READ appIcon NOTIFY changed)
    Q_PROPERTY(QString appIconLabel READ appIconLabel NOTIFY changed)
    Q_PROPERTY(QString appIconPicture READ appIconPicture NOTIFY changed)
    Q_PROPERTY(bool holidayIcons READ holidayIcons NOTIFY changed)
    Q_PROPERTY(QString holidaySubtitle READ holidaySubtitle NOTIFY changed)
    Q_PROPERTY(bool liquidGlass READ liquidGlass NOTIFY changed)
    // Below the glass row, or empty (glassNote).
    Q_PROPERTY(QString glassNote READ glassNote NOTIFY changed)
    Q_PROPERTY(bool systemAccent READ systemAccent NOTIFY changed)
public:
    explicit DisplaySettingsModel(QObject* parent = nullptr);
    explicit DisplaySettingsModel(state::Container* container, QObject* parent = nullptr);

    QVariantList languageOptions() const;
    QVariantList digitsOptions() const;
    QVariantList iconChoices() const;
    QString language() const;
    QString digits() const;
    bool showsDigits() const;
    bool showsKeypadLatin() const;
    bool keypadLatin() const;
    QString appIcon() const;
    QString appIconLabel() const;
    QString appIconPicture() const;
    bool holidayIcons() const;
    QString holidaySubtitle() const;
    bool liquidGlass() const;
    QString glassNote() const;
    bool systemAccent() const;

    Q_INVOKABLE void pickLanguage(const QString& code);
    Q_INVOKABLE void pickDigits(const QString& name);
    Q_INVOKABLE void setKeypadLatin(bool on);
    Q_INVOKABLE void pickAppIcon(const QString& id);
    Q_INVOKABLE void setHolidayIcons(bool on);
    Q_INVOKABLE void setLiquidGlass(bool on);
    Q_INVOKABLE void setSystemAccent(bool on);
    // The icon picker's grid for its width: {columns, cellWidth}.
    Q_INVOKABLE QVariantMap iconGrid(double width) const;

Q_SIGNALS:
    void changed();

private:
    bool m_holidayNow = false; // taken when the page is built
};

} // namespace kivo::settings
