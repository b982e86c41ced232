#pragma once
// KivoKit: the kit's rules for views that need them one at a time, and the kit's overlays:
// toasts, the confirmation alert, choice sheets, row menus and glass sheets.
//
//   KivoKit.showToast(this, "Number copied")                      // {busy, error, warning}
//   KivoKit.confirmAction(this, "Sign out?", "...", "Sign out").then(ok => ...)
//   KivoKit.showChoice(this, [{label: "Mute", value: 1, selected: true}], "Title").then(v => ...)
//   KivoKit.showRowMenu(this, [{label: "Copy", icon: "copy", value: () => copy()}], "", point)
//   KivoKit.showGlassSheet(this, sheetComponent, {isDismissible: false}).then(v => ...)
//
// Texts are given in English and shown translated. Each overlay goes in the window of the
// item given; without a window nothing opens (and a promise settles as a refusal).
#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kivo::theme {
class DesktopMotion;
}

namespace kivo::widgets {

class KivoKitObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoKit)
    QML_SINGLETON
    // The desktop asks for reduced motion: it follows the desktop's setting (tests set it too).
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    // Larger controls for touch input: never on the desktop.
    Q_PROPERTY(bool touchInput READ touchInput CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
    Q_PROPERTY(bool hasWindowGlass READ hasWindowGlass CONSTANT)
    // Qt Quick's software renderer draws the windows: no shader runs, so views that draw
    // through a layer effect or a shader take their plain form.
    Q_PROPERTY(bool softwareRenderer READ softwareRenderer CONSTANT)
    // The interface language's code. Bindings that show a translated text of the kit
    // (presenceText) read it, so that they are redone when the language changes.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    // A section header's menu is open; the filter menu sets it, panel headers read it.
    Q_PROPERTY(bool headerMenuOpen READ headerMenuOpen WRITE setHeaderMenuOpen NOTIFY headerMenuOpenChanged)
public:
    explicit KivoKitObject(QObject* parent = nullptr);
    static KivoKitObject* create(QQmlEngine*, QJSEngine*) { return new KivoKitObject; }

    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    // Takes the desktop's setting now, when it has said, and each change of it.
    void follow(theme::DesktopMotion* desktop);
    bool touchInput() const { return false; }
    bool isDesktop() const { return true; }
    bool hasWindowGlass() const { return true; }
    bool softwareRenderer() const;
    QString language() const;

    Q_INVOKABLE QString monogram(const QString& name) const;
    Q_INVOKABLE QVariantList monogramColors(const QString& name) const;
    // presence: its server name (available, occupied, busy, dnd, ringing, offline, unknown).
    Q_INVOKABLE QColor presenceColor(const QString& presence) const;
    Q_INVOKABLE bool showsPresence(const QString& presence) const;
    Q_INVOKABLE QString presenceText(const QString& presence, qint64 lastSeenAt) const;
    Q_INVOKABLE QString serviceCodeIcon(const QString& text) const;
    Q_INVOKABLE QString kivoMarkAsset(qreal size, bool dark) const;
    // {rotation (degrees), dotX, dotY (from the centre), dotDiameter}
    Q_INVOKABLE QVariantMap animatedMarkPose(qreal t, qreal size) const;
    // The tint over the window glass: black at 70 % in a dark theme, none in a light one.
    Q_INVOKABLE QColor windowGlassTint(bool dark) const;
    // How far a scroll bar's track starts below the top: the floating header's height for
    // an ordinary vertical list, 0 otherwise.
    Q_INVOKABLE qreal scrollBarTopInset(bool vertical, qreal floatingHeaderHeight) const;
    // {fill, foreground} of a tinted control: the accent, or the system blue where the accent
    // could pass for the call button's green.
    Q_INVOKABLE QVariantMap tintColors(const QColor& primary, const QColor& onPrimary, bool dark) const;
    Q_INVOKABLE bool looksLikeCallGreen(const QColor& colour) const;

    bool headerMenuOpen() const { return m_headerMenuOpen; }
    void setHeaderMenuOpen(bool open);

    // One toast at a time near the top of the window; a new message changes the shown one.
    Q_INVOKABLE void showToast(QQuickItem* context, const QString& message, const QVariantMap& kind = {});
    // Resolves true only when the user picked the confirming action.
    Q_INVOKABLE QJSValue confirmAction(QQuickItem* context, const QString& title, const QString& message,
        const QString& actionLabel);
    // Resolves the picked entry's value, undefined when cancelled. With `from` (the control that
    // opened it) in a wide window: a pop-up menu under that control, where the user looks;
    // otherwise a choice sheet from the bottom of the window.
    Q_INVOKABLE QJSValue showChoice(QQuickItem* context, const QJSValue& actions, const QString& title = {},
        const QString& message = {}, QQuickItem* from = nullptr);
    // With `at` (a point in the item's coordinates): a pop-up menu there; else a choice sheet.
    // Runs the picked entry's value (a function) once the menu has closed.
    Q_INVOKABLE QJSValue showRowMenu(QQuickItem* context, const QJSValue& actions, const QString& title = {},
        const QJSValue& at = QJSValue());
    // A modal glass sheet from the bottom of the window holding `builder`'s view. The view may
    // declare `property var sheet` and call sheet.finish(value). Options: enableDrag (true),
    // isDismissible (true), maxWidth (520). Resolves the value, undefined when dismissed.
    Q_INVOKABLE QJSValue showGlassSheet(QQuickItem* context, QQmlComponent* builder, const QVariantMap& options = {});
    // Closes every modal overlay open in the item's window (alerts, sheets, menus; toasts
    // stay), as when a call takes the front. Returns how many it closed.
    Q_INVOKABLE int closeModals(QQuickItem* context);
    // Scrolls a list back to its top, never animating over more than 1.2 screens.
    Q_INVOKABLE void scrollToTop(QQuickItem* flickable);

signals:
    void reducedMotionChanged();
    void languageChanged();
    void headerMenuOpenChanged();

private:
    bool m_reducedMotion = false;
    bool m_headerMenuOpen = false;
};

} // namespace kivo::widgets
