/*
 * Turns English into Persian by trying a table hit, then the parts around the separator, then the
 * patterns, and falls back to the text itself. tr() runs this for the current language and
 * localises the digits afterwards; shownNumber() uses it for the words that stand in for a number.
 * The table is read once from a JSON resource and shared by all lookups. Separate helpers cut a
 * finished text into runs of Persian digits and other characters.
 */
#include "translation.h"
#include "l10n_log.h"

#include "digits.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace kivo::l10n {
namespace {

const QString webAddressPlaceholder = QStringLiteral("{web}");

// Latin digits and the Arabic-Indic ones at U+0660 to U+0669 do not count.
bool isPersianDigit(QChar c) { return c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9; }

QHash<QString, QString> loadTable()
{
    QHash<QString, QString> table;
    QFile file(QStringLiteral(":/kivo/l10n/fa_table.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(l10nLog, "the Persian table is missing from the resources");
        return table;
    }
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll()).array();
    table.reserve(rows.size());
    for (const QJsonValue& row : rows) {
        const QJsonArray pair = row.toArray();
        // A row is [English, Persian]. A missing or non-string entry reads as an empty string, so
        // a malformed row is skipped below.
        QString key = pair.at(0).toString();
        QString value = pair.at(1).toString();
        if (key.isEmpty() || value.isEmpty())
            continue;
        // The key gets the address too, because callers look up the finished English text. If a
        // key occurs twice, the later row wins.
        key.replace(webAddressPlaceholder, productWebAddress());
        value.replace(webAddressPlaceholder, productWebAddress());
        table.insert(key, value);
    }
    return table;
}

} // namespace

QString productWebAddress() { return QStringLiteral("https://kivo.example"); }

const QHash<QString, QString>& faTable()
{
    // A failed load is kept as well: the table then stays empty for the whole run and nothing
    // retries.
    static const QHash<QString, QString> table = loadTable();
    return table;
}

QString joinParts(const QStringList& parts) { return parts.join(partsSeparator); }

QString shownNumber(const QString& number)
{
    // One digit anywhere decides it: "ext 12" goes to localDigits() whole, and the words below are
    // not tested.
    for (QChar c : number) {
        if (c.isDigit())
            return localDigits(number);
    }
    // The words phone systems use, however they spell them.
    const QString word = number.trimmed();
    const QString lower = word.toLower();
    if (lower == QLatin1String("anonymous"))
        return tr(QStringLiteral("Anonymous"));
    if (lower == QLatin1String("unknown") || lower == QLatin1String("<unknown>"))
        return tr(QStringLiteral("Unknown"));
    // Any other word is a name from outside: shown as it is.
    return number;
}

std::optional<QString> lookup(const QString& text)
{
    const auto& table = faTable();
    auto it = table.constFind(text);
    if (it != table.constEnd())
        return *it;
    const QString trimmed = text.trimmed();
    // The outer white space is not put back: " Save " gives the same result as "Save".
    if (trimmed != text) {
        it = table.constFind(trimmed);
        if (it != table.constEnd())
            return *it;
    }
    return std::nullopt;
}

QString translate(const QString& text, AppLanguage language)
{
    if (language == AppLanguage::en || text.isEmpty())
        return text;
    if (auto hit = lookup(text))
        return *hit;
    // The whole text was looked up first, so a table row may itself contain the separator. Split
    // parts no longer contain it, so the recursion ends one level down; a part without a
    // translation stays English beside translated ones.
    if (text.contains(partsSeparator)) {
        QStringList parts = text.split(partsSeparator);
        for (QString& part : parts)
            part = translate(part, language);
        return joinParts(parts);
    }
    for (const FaPattern& record : faPatterns()) {
        const QRegularExpressionMatch m = record.pattern.match(text);
        if (!m.hasMatch())
            continue;
        // A builder that declines passes the text on to the next pattern, so the order of the
        // records matters.
        if (auto built = record.build(m))
            return *built;
    }
    return text;
}

QString tr(const QString& english)
{
    return localizeDigits(translate(english, currentLanguage), currentLanguage);
}

QList<DigitRun> splitDigitRuns(const QString& text)
{
    QList<DigitRun> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        const bool digits = isPersianDigit(text[i]);
        qsizetype j = i;
        // The character at i matches its own kind, so a run is never empty and the outer loop
        // moves on. "a" before two Persian digits gives two runs; an empty text gives none.
        while (j < text.size() && isPersianDigit(text[j]) == digits)
            ++j;
        runs.append(DigitRun{text.mid(i, j - i), digits});
        i = j;
    }
    return runs;
}

bool hasPersianDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), isPersianDigit);
}

} // namespace kivo::l10n
