#pragma once
// The font family of Persian digit runs for every text view that does not name its own. The
// theme sets it once its fonts are loaded (L10n.digitFontFamily).
#include <QObject>
#include <QString>

namespace kivo::l10n {

class DigitFont : public QObject {
    Q_OBJECT
public:
    static DigitFont* instance();
    QString family() const { return m_family; }
    void setFamily(const QString& family);

signals:
    void changed();

private:
    QString m_family = QStringLiteral("Vazirmatn");
};

} // namespace kivo::l10n
