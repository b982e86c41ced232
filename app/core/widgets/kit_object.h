#pragma once
// KivoKit: the kit's rules for views that need them one at a time.
#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class KivoKitObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KivoKit)
    QML_SINGLETON
    // The platform asks for reduced motion; until a platform reading is wired in, set by the app.
    Q_PROPERTY(bool reducedMotion READ reducedMotion WRITE setReducedMotion NOTIFY reducedMotionChanged)
    // Larger controls for touch input: never on the desktop.
    Q_PROPERTY(bool touchInput READ touchInput CONSTANT)
    Q_PROPERTY(bool isDesktop READ isDesktop CONSTANT)
    Q_PROPERTY(bool hasWindowGlass READ hasWindowGlass CONSTANT)
    // The interface language's code. Bindings that show a translated text of the kit
    // (presenceText) read it, so that they are redone when the language changes.
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
public:
    explicit KivoKitObject(QObject* parent = nullptr);
    static KivoKitObject* create(QQmlEngine*, QJSEngine*) { return new KivoKitObject; }

    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool on);
    bool touchInput() const { return false; }
    bool isDesktop() const { return true; }
    bool hasWindowGlass() const { return true; }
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

signals:
    void reducedMotionChanged();
    void languageChanged();

private:
    bool m_reducedMotion = false;
};

} // namespace kivo::widgets
