#include "dial_matcher.h"

#include "number_key.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>

namespace kivo::calls {

namespace {

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

QString digitsOf(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (isAsciiDigit(c))
            out.append(c);
    }
    return out;
}

// Built once: a-z to its keypad digit.
const std::array<char, 26>& letterDigits()
{
    static const std::array<char, 26> table = [] {
        std::array<char, 26> t{};
        const char* keys[] = {"abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};
        for (int k = 0; k < 8; ++k) {
            for (const char* p = keys[k]; *p; ++p)
                t[size_t(*p - 'a')] = char('2' + k);
        }
        return t;
    }();
    return table;
}

bool isWordBreak(QChar c)
{
    return c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('_') || c == QLatin1Char('-');
}

// The whole name, or a word of it, begins with the (lower-case) query.
bool nameFits(const QString& name, const QString& query)
{
    const QString lower = name.toLower();
    if (lower.startsWith(query))
        return true;
    for (qsizetype i = 1; i < lower.size(); ++i) {
        if (isWordBreak(lower.at(i - 1)) && !isWordBreak(lower.at(i))
            && QStringView(lower).mid(i).startsWith(query))
            return true;
    }
    return false;
}

struct Typed {
    bool hasLetter = false;
    QString lowered;
    QString digits;
    QString key;
};

std::optional<int> rankOf(const Typed& t, const DialCandidate& c, const QString& candDigits, const QString& candKey)
{
    if (t.hasLetter) {
        if (nameFits(c.name, t.lowered))
            return DialMatch::nameFit;
        return std::nullopt;
    }
    if (!t.key.isEmpty() && t.key == candKey)
        return DialMatch::sameNumber;
    // One typed digit only reaches short numbers (extensions) by prefix.
    const bool prefixAllowed = !(t.digits.size() == 1 && candDigits.size() >= 6);
    if (prefixAllowed
        && (candDigits.startsWith(t.digits) || (t.key.size() >= 2 && candKey.startsWith(t.key))))
        return DialMatch::numberPrefix;
    if (t9Matches(c.name, t.digits))
        return DialMatch::nameFit;
    if (t.digits.size() >= 3 && candDigits.contains(t.digits))
        return DialMatch::digitsInside;
    return std::nullopt;
}

} // namespace

QList<DialMatch> matchDialed(const QString& query, const DialCandidates& candidates, int limit, const DialScores& scores)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || limit <= 0)
        return {};
    Typed t;
    t.hasLetter = std::any_of(trimmed.begin(), trimmed.end(), isAsciiLetter);
    t.lowered = trimmed.toLower();
    t.digits = digitsOf(trimmed);
    t.key = numberKey(trimmed);
    if (!t.hasLetter && t.digits.isEmpty())
        return {};

    QList<DialMatch> kept;
    QHash<QString, qsizetype> byKey;
    candidates([&](const DialCandidate& c) {
        const QString candDigits = digitsOf(c.number);
        const QString candKey = numberKey(c.number);
        const std::optional<int> rank = rankOf(t, c, candDigits, candKey);
        if (!rank)
            return;
        const QString dedupe = candKey.isEmpty() ? c.number : candKey;
        const auto at = byKey.constFind(dedupe);
        if (at == byKey.constEnd()) {
            byKey.insert(dedupe, kept.size());
            kept.append(DialMatch{c.name, c.number, c.detail, *rank, c.avatar});
            return;
        }
        // A better fit of a number already offered keeps the first one's name and picture.
        DialMatch& first = kept[*at];
        if (*rank < first.rank) {
            first.number = c.number;
            first.rank = *rank;
        }
    });

    auto scoreOf = [&scores](const DialMatch& m) {
        const QString key = numberKey(m.number);
        return key.isEmpty() ? 0.0 : scores.value(key, 0.0);
    };
    std::stable_sort(kept.begin(), kept.end(), [&](const DialMatch& a, const DialMatch& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        const double sa = scoreOf(a), sb = scoreOf(b);
        if (sa != sb)
            return sa > sb;
        return a.number.size() < b.number.size();
    });
    if (kept.size() > limit)
        kept.resize(limit);
    return kept;
}

QList<DialMatch> matchDialed(const QString& query, const QList<DialCandidate>& candidates, int limit,
    const DialScores& scores)
{
    return matchDialed(query, DialCandidates([&candidates](const std::function<void(const DialCandidate&)>& each) {
        for (const DialCandidate& c : candidates)
            each(c);
    }), limit, scores);
}

DialScores callScores(const QList<ScoredCall>& calls, const QDateTime& now)
{
    using namespace std::chrono;
    constexpr qint64 window = duration_cast<milliseconds>(days(90)).count();
    DialScores scores;
    for (const ScoredCall& c : calls) {
        if (c.number.isEmpty() || now.toMSecsSinceEpoch() - c.at.toMSecsSinceEpoch() > window)
            continue;
        const qint64 minutes = std::max<qint64>(0, c.at.msecsTo(now) / 60000);
        const double ageDays = double(minutes) / 1440.0;
        const QString key = numberKey(c.number);
        if (key.isEmpty())
            continue; // no digits: no party to score
        scores[key] += c.weight * std::pow(0.5, ageDays / 14.0);
    }
    return scores;
}

QString t9Of(const QString& name)
{
    const auto& table = letterDigits();
    QString out(name.size(), QLatin1Char(' '));
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i).toLower();
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            out[i] = QLatin1Char(table[size_t(c.unicode() - 'a')]);
    }
    return out;
}

bool t9Matches(const QString& name, const QString& digits)
{
    if (digits.size() < 2)
        return false;
    for (const QChar c : digits) {
        if (c < QLatin1Char('2') || c > QLatin1Char('9'))
            return false;
    }
    const QString spelled = t9Of(name);
    QString joined;
    joined.reserve(spelled.size());
    for (qsizetype i = 0; i < spelled.size(); ++i) {
        if (spelled.at(i) == QLatin1Char(' '))
            continue;
        // Digits never match a space, so a word that begins with them holds them whole.
        if ((i == 0 || spelled.at(i - 1) == QLatin1Char(' ')) && QStringView(spelled).mid(i).startsWith(digits))
            return true;
        joined.append(spelled.at(i));
    }
    return joined.startsWith(digits);
}

QSet<int> numberGaps(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^\\+?[0-9]+$"));
    if (text.size() < 8 || !plain.match(text).hasMatch())
        return {};
    QList<int> lengths;
    if (text.startsWith(QLatin1String("+98")))
        lengths = {3, 3, 3, 4};
    else if (text.startsWith(QLatin1String("0098")))
        lengths = {4, 3, 3, 4};
    else if (text.startsWith(QLatin1Char('+')))
        lengths = {3, 3, 3, 4, 4};
    else if (text.startsWith(QLatin1String("09")))
        lengths = {4, 3, 4};
    else if (text.startsWith(QLatin1Char('0')))
        lengths = {3, 4, 4};
    else
        lengths = {4, 4, 4};
    QSet<int> gaps;
    int total = 0;
    for (const int n : lengths) {
        total += n;
        if (total >= text.size())
            break;
        gaps.insert(total - 1);
    }
    return gaps;
}

} // namespace kivo::calls
