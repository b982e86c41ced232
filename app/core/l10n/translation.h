#pragma once
// The one translation entry point of the interface. Every visible text is written in English
// where it is produced and translated only when it is shown, so the result always follows the
// language chosen at that moment.
#include "app_language.h"

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace kivo::l10n {

// The separator of texts built from parts; each part is translated by itself.
inline const QString partsSeparator = QStringLiteral(" · ");
QString joinParts(const QStringList& parts);

// Translates into currentLanguage, then localises the digits by currentDigits.
QString tr(const QString& english);
// Translates into `language`; digits untouched.
QString translate(const QString& text, AppLanguage language);
// The Persian table's text for `text`, or for `text` without its surrounding white space.
std::optional<QString> lookup(const QString& text);

// A party's number as a line of text shows it: its digits as the digit mode allows, or, for
// the word a phone system puts where it knows no number ("Anonymous", "Unknown"), that word
// translated; any other text as it is.
QString shownNumber(const QString& number);

// A text with a variable inside: the pattern is anchored at both ends, and the builder splices
// the captured groups, untranslated, into a Persian sentence (or declines with nothing).
struct FaPattern {
    QRegularExpression pattern;
    std::function<std::optional<QString>(const QRegularExpressionMatch&)> build;
};
// The records in the order in which they are tried; built on first use.
const std::vector<FaPattern>& faPatterns();

// The Persian table itself, English to Persian, loaded once from the library's resources.
const QHash<QString, QString>& faTable();
// The product's web address, spliced into the one table row that names it.
QString productWebAddress();

// A run of a text for drawing: a maximal run of Persian digits, or of anything else.
struct DigitRun {
    QString text;
    bool isDigits = false;
    friend bool operator==(const DigitRun&, const DigitRun&) = default;
};
QList<DigitRun> splitDigitRuns(const QString& text);
bool hasPersianDigit(const QString& text);

} // namespace kivo::l10n
