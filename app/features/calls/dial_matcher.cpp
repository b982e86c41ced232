/*
 * Ranks the people and numbers that fit what is typed. matchDialed reduces the query once to its
 * digits and number key, passes each candidate through rankOf, keeps one entry per number key, and
 * then orders the kept entries by rank, call score and length. A Latin letter in the query
 * switches rankOf to names alone; otherwise digits are held against numbers and against names as
 * the keypad spells them. callScores files its sums under the same number keys that matchDialed
 * looks up. No state is kept between calls apart from two constants built on first use.
 */
#include "dial_matcher.h"

#include "core/data/number_key.h"

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace kivo::calls {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// Built once: a-z to its keypad digit.
const std::array<char, 26>& letterDigits()
{
    static const std::array<char, 26> table = [] {
        std::array<char, 26> t{};
        const char* keys[] = {"abc", "def", "ghi", "jkl", "mno", "pqrs", "tuv", "wxyz"};
        for (int k = 0; k < 8; ++k) {
            // The position in keys gives the digit: "pqrs" is entry 5, so its four letters get '2'
            // + 5 = '7'.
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

// The whole name, or a word of it, begins with the query (without regard to case).
bool nameFits(QStringView name, QStringView query)
{
    if (name.startsWith(query, Qt::CaseInsensitive))
        return true;
    // Starts at 1 because the name's beginning was tested above. For "Anna Lee" and "le", i = 5
    // follows the space and fits; the "nn" inside "Anna" is no word start, so "nn" does not fit.
    for (qsizetype i = 1; i + query.size() <= name.size(); ++i) {
        if (isWordBreak(name.at(i - 1)) && !isWordBreak(name.at(i))
            && name.mid(i).startsWith(query, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The keypad digit of one character of a name, or 0 for anything but a letter a-z.
char keypadDigit(QChar c)
{
    char16_t u = c.unicode();
    // ASCII capitals are lowered by arithmetic and other ASCII stays as it is. Characters from
    // 0x80 up need toLower because a few have an ASCII lower case, such as the Kelvin sign, which
    // becomes k.
    if (u >= u'A' && u <= u'Z')
        u += 32;
    else if (u >= 0x80)
        u = c.toLower().unicode();
    return u >= u'a' && u <= u'z' ? letterDigits()[size_t(u - u'a')] : 0;
}

// Whether typed digits (two or more, all 2-9) spell the start of a word of the name, or the
// start of its words run together; walks the name without building its keypad spelling.
bool keypadFits(QStringView name, QStringView digits)
{
    const qsizetype n = digits.size();
    // The run-together spelling: every letter of the name in order.
    qsizetype joined = 0;
    // Two tests share one walk. "5626" does not fit "Jo Ann" as a word, since the space stops it
    // after 5 and 6, but it fits the joined spelling 5, 6, 2, 6.
    bool joinedFits = true;
    bool inWord = false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char d = keypadDigit(name.at(i));
        if (!d) {
            inWord = false;
            continue;
        }
        if (!inWord) {
            inWord = true;
            // A word that begins here and holds the digits whole.
            qsizetype k = 0;
            // A character without a keypad digit yields 0, which equals no typed digit, so this
            // comparison cannot run past the end of a word.
            for (qsizetype j = i; k < n && j < name.size(); ++j, ++k) {
                if (keypadDigit(name.at(j)) != digits.at(k).toLatin1())
                    break;
            }
            if (k == n)
                return true;
        }
        // The joined spelling is anchored at the first letter of the name. After one mismatch
        // joinedFits stays false, while the walk goes on to try later words.
        if (joinedFits && joined < n) {
            joinedFits = d == digits.at(joined).toLatin1();
            ++joined;
        }
    }
    return joinedFits && joined == n;
}

bool allKeypadLetters(QStringView digits)
{
    // Keeps the precondition of keypadFits: 0 and 1 carry no letters, and an empty digit string
    // would fit every name there.
    if (digits.size() < 2)
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= QLatin1Char('2') && c <= QLatin1Char('9'); });
}

// The query in each form that rankOf compares, worked out once before the candidates are walked.
struct Typed {
    bool hasLetter = false;
    QString text;
    QString digits;
    QString key;
    bool spellsLetters = false;
};

// The tests run from the best rank to the worst, so the first hit is the candidate's best rank;
// nullopt drops the candidate.
std::optional<int> rankOf(const Typed& t, const DialCandidate& c, QStringView candDigits, QStringView candKey)
{
    if (t.hasLetter) {
        if (nameFits(c.name, t.text))
            return DialMatch::nameFit;
        return std::nullopt;
    }
    // Without the check for an empty key, a query that has none would equal every candidate that
    // has none.
    if (!t.key.isEmpty() && t.key == candKey)
        return DialMatch::sameNumber;
    // One typed digit only reaches short numbers (extensions) by prefix.
    const bool prefixAllowed = !(t.digits.size() == 1 && candDigits.size() >= 6);
    // With "5" typed, "512" passes here. "5123456" has seven digits and does not, and the later
    // tests need at least two or three typed digits, so it is dropped unless its key was equal
    // above.
    if (prefixAllowed
        && (candDigits.startsWith(t.digits) || (t.key.size() >= 2 && candKey.startsWith(t.key))))
        return DialMatch::numberPrefix;
    if (t.spellsLetters && keypadFits(c.name, t.digits))
        return DialMatch::nameFit;
    if (t.digits.size() >= 3 && candDigits.contains(t.digits))
        return DialMatch::digitsInside;
    return std::nullopt;
}

} // namespace

// The source must call back before it returns, because the callback works on local variables by
// reference. Its order matters: the first candidate of a number supplies the name, detail and
// picture.
QList<DialMatch> matchDialed(const QString& query, const DialCandidates& candidates, int limit, const DialScores& scores)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || limit <= 0)
        return {};
    Typed t;
    t.hasLetter = std::any_of(trimmed.begin(), trimmed.end(), isAsciiLetter);
    t.text = trimmed;
    data::DigitBuffer typed;
    data::foldedDigits(trimmed, typed);
    t.digits = QString(typed.constData(), typed.size());
    t.key = data::numberKey(trimmed);
    t.spellsLetters = allKeypadLetters(t.digits);
    // rankOf relies on this: empty digits would count as a prefix of every number.
    if (!t.hasLetter && t.digits.isEmpty())
        return {};

    QList<DialMatch> kept;
    QList<double> keptScores; // by the number key, which a better fit of the same number shares
    QHash<QString, qsizetype> byKey;
    data::DigitBuffer digits;
    candidates([&](const DialCandidate& c) {
        data::foldedDigits(c.number, digits);
        // These views can point into the shared buffer, which is refilled for the next candidate,
        // so the key is copied into a QString before it is stored.
        const QStringView candDigits(digits.constData(), digits.size());
        const QStringView candKey = c.number.startsWith(QLatin1Char('*')) ? QStringView(c.number) : data::keyOfDigits(candDigits);
        const std::optional<int> rank = rankOf(t, c, candDigits, candKey);
        if (!rank)
            return;
        const QString dedupe = candKey.isEmpty() ? c.number : candKey.toString();
        const auto at = byKey.constFind(dedupe);
        if (at == byKey.constEnd()) {
            // The size before the append is the index the new entry gets. keptScores grows in step
            // with kept, so one index serves both.
            byKey.insert(dedupe, kept.size());
            kept.append(DialMatch{c.name, c.number, c.detail, *rank, c.avatar});
            keptScores.append(candKey.isEmpty() ? 0.0 : scores.value(dedupe, 0.0));
            return;
        }
        // A better fit of a number already offered keeps the first one's name and picture.
        DialMatch& first = kept[*at];
        if (*rank < first.rank) {
            first.number = c.number;
            first.rank = *rank;
        }
    });

    // Indices are sorted instead of entries, so that kept and keptScores stay aligned.
    QList<qsizetype> order(kept.size());
    std::iota(order.begin(), order.end(), 0);
    const auto better = [&](qsizetype a, qsizetype b) {
        if (kept[a].rank != kept[b].rank)
            return kept[a].rank < kept[b].rank;
        if (keptScores[a] != keptScores[b])
            return keptScores[a] > keptScores[b];
        return kept[a].number.size() < kept[b].number.size();
    };
    const qsizetype shown = std::min<qsizetype>(limit, order.size());
    std::partial_sort(order.begin(), order.begin() + shown, order.end(), better);
    QList<DialMatch> out;
    out.reserve(shown);
    for (qsizetype i = 0; i < shown; ++i)
        out.append(kept[order[i]]);
    return out;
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
    // 90 days are 7,776,000,000 ms, more than 32 bits hold.
    constexpr qint64 window = duration_cast<milliseconds>(days(90)).count();
    DialScores scores;
    for (const ScoredCall& c : calls) {
        if (c.number.isEmpty() || now.toMSecsSinceEpoch() - c.at.toMSecsSinceEpoch() > window)
            continue;
        // A call stamped later than now counts as age 0, so it never weighs more than its full
        // weight.
        const qint64 minutes = std::max<qint64>(0, c.at.msecsTo(now) / 60000);
        const double ageDays = double(minutes) / 1440.0;
        const QString key = data::numberKey(c.number);
        if (key.isEmpty())
            continue; // no digits: no party to score
        // A call of weight 1 made now adds 1 and one made 14 days ago adds 0.5, so the two give a
        // number 1.5. A new key starts at 0.
        scores[key] += c.weight * std::pow(0.5, ageDays / 14.0);
    }
    return scores;
}

QString t9Of(const QString& name)
{
    const auto& table = letterDigits();
    // The result keeps the length of the name, so positions line up: "Ali-2" becomes "254" and two
    // spaces.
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
    return allKeypadLetters(digits) && keypadFits(name, digits);
}

QSet<int> numberGaps(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^\\+?[0-9]+$"));
    if (text.size() < 8 || !plain.match(text).hasMatch())
        return {};
    QList<int> lengths;
    // The longer prefixes must be tested first, as "+98" also begins with "+", and "0098" and "09"
    // with "0". A leading "+" counts as a character of its group.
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
    // Eleven characters beginning with "09" give the totals 4, 7 and 11, so the gaps follow
    // positions 3 and 6. Reaching the length stops the loop, so no gap follows the last character.
    for (const int n : lengths) {
        total += n;
        if (total >= text.size())
            break;
        gaps.insert(total - 1);
    }
    return gaps;
}

} // namespace kivo::calls
