#pragma once
// Translation, digits and the formatters for QML (L10n.tr(...), L10n.formatDuration(...)).
// The properties follow the global language and digit mode.
#include <QDateTime>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kivo::l10n {

class L10nSingleton : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_PROPERTY(QString language READ language NOTIFY localeChanged)
    Q_PROPERTY(bool rightToLeft READ rightToLeft NOTIFY localeChanged)
    Q_PROPERTY(QString digits READ digits NOTIFY localeChanged)
    Q_PROPERTY(bool keypadPersian READ keypadPersian NOTIFY localeChanged)
    Q_PROPERTY(QString partsSeparator READ partsSeparator CONSTANT)
    // The family of Persian digit runs in every text view; the theme sets it.
    Q_PROPERTY(QString digitFontFamily READ digitFontFamily WRITE setDigitFontFamily NOTIFY digitFontFamilyChanged)

public:
    explicit L10nSingleton(QObject* parent = nullptr);

    QString language() const;
    bool rightToLeft() const;
    QString digits() const;
    bool keypadPersian() const;
    QString partsSeparator() const;
    QString digitFontFamily() const;
    void setDigitFontFamily(const QString& family);

    Q_INVOKABLE QString tr(const QString& english) const;
    Q_INVOKABLE QString joinParts(const QStringList& parts) const;
    Q_INVOKABLE QString localDigits(const QString& text) const;
    Q_INVOKABLE QString toPersianDigits(const QString& text) const;
    Q_INVOKABLE QString toLatinDigits(const QString& text) const;
    Q_INVOKABLE QString formatWhen(const QDateTime& time) const;
    Q_INVOKABLE QString formatDuration(double seconds) const;
    Q_INVOKABLE QString formatDurationWords(double seconds) const;
    Q_INVOKABLE QString formatClock(const QDateTime& time) const;
    Q_INVOKABLE QString dayHeading(const QDateTime& time) const;
    // {day, month, year, monthName} of the time's own calendar day.
    Q_INVOKABLE QVariantMap jalali(const QDateTime& time) const;

signals:
    void localeChanged();
    void digitFontFamilyChanged();
};

} // namespace kivo::l10n
