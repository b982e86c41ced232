#pragma once
// The interface language and digit mode, and the process-wide mirrors of the chosen values
// that code without access to the preference controllers reads (translation, digits, fonts).
#include <QObject>
#include <QString>
#include <optional>

namespace kivo::l10n {

enum class AppLanguage { en, fa };

QString code(AppLanguage language);
QString nativeName(AppLanguage language);
Qt::LayoutDirection direction(AppLanguage language);
// The language whose code equals `code` exactly; nothing for any other text.
std::optional<AppLanguage> languageFromCode(const QString& code);

enum class DigitsMode { all, prose, dates, latin };

QString name(DigitsMode mode);
QString label(DigitsMode mode); // English; shown through tr
std::optional<DigitsMode> digitsModeFromName(const QString& name);

// Global mirrors, for the life of the process. The preference controllers keep them in step
// with their state and then call LocaleNotifier::instance()->notify().
inline AppLanguage currentLanguage = AppLanguage::en;
inline DigitsMode currentDigits = DigitsMode::all;
inline bool currentKeypadLatin = false;

// The dial pad shows Persian digits on its keys and in its number.
bool keypadPersian();

// Announces that one of the global mirrors changed, so views that translate at display
// time (the text view, the QML singleton) can lay themselves out again.
class LocaleNotifier : public QObject {
    Q_OBJECT
public:
    static LocaleNotifier* instance();
    void notify() { emit changed(); }

signals:
    void changed();
};

// Sets the global mirrors and announces the change.
void setCurrentLanguage(AppLanguage language);
void setCurrentDigits(DigitsMode mode);
void setCurrentKeypadLatin(bool latin);

} // namespace kivo::l10n
