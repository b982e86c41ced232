#pragma once
// What the dial pad offers while the user types: which people and numbers fit the typed text
// and how well, in which order, how a name is spelled on the keypad, and where the number
// field shows gaps between digit groups. Everything here is pure; the phone panel gathers
// the candidates and the recency scores.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace kivo::calls {

// What the round picture of a suggestion is drawn from (PersonAvatar's inputs).
struct DialAvatar {
    QString name;
    QString username;
    qint64 avatarVersion = 0;
    QString number;
    bool operator==(const DialAvatar&) const = default;
};

struct DialCandidate {
    QString name;   // empty when unknown
    QString number; // what is dialled
    QString detail; // already translated
    std::optional<DialAvatar> avatar;
};

struct DialMatch {
    // Lower is better; recent is only ever made for an empty field, never by matchDialed.
    enum Rank { sameNumber = 0, numberPrefix = 1, nameFit = 2, digitsInside = 3, recent = 9 };

    QString name;
    QString number;
    QString detail;
    int rank = digitsInside;
    std::optional<DialAvatar> avatar;
    bool operator==(const DialMatch&) const = default;
};

// Candidates produced on demand: the source calls `each` once per candidate, in order.
using DialCandidates = std::function<void(const std::function<void(const DialCandidate&)>& each)>;
// numberKey → how recently and often that number was called.
using DialScores = QHash<QString, double>;

// The best `limit` candidates for the typed text, best first; one per number key.
QList<DialMatch> matchDialed(const QString& query, const DialCandidates& candidates, int limit = 5,
    const DialScores& scores = {});
QList<DialMatch> matchDialed(const QString& query, const QList<DialCandidate>& candidates, int limit = 5,
    const DialScores& scores = {});

struct ScoredCall {
    QDateTime at;
    QString number;
    double weight = 1;
};
// Each call of the last 90 days adds its weight, halved for every 14 days of age.
DialScores callScores(const QList<ScoredCall>& calls, const QDateTime& now);

// The name in keypad digits; everything but a-z becomes a space.
QString t9Of(const QString& name);
// Whether at least two digits 2-9 spell the start of a word of the name, or run on across
// its words.
bool t9Matches(const QString& name, const QString& digits);

// Positions after which the number field leaves a gap; empty unless the text is a plain
// number ("+" and digits) of 8 characters or more.
QSet<int> numberGaps(const QString& text);

} // namespace kivo::calls
