#pragma once
// Which of the user's numbers or lines a call concerns, for accounts that have more than one:
// the tag (a label, a colour row and the number), the plain label, and the caller ID a number
// stands for. All pure; an account with a single number never gets a tag or a label.
#include "core/api/profile.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

namespace kivo::calls {

struct LineTag {
    QString label;
    int colorIndex = 0; // 0..6, a row of the tag palette
    QString number;     // not part of equality

    bool operator==(const LineTag& o) const { return label == o.label && colorIndex == o.colorIndex; }
};
size_t qHash(const LineTag& tag, size_t seed = 0);

constexpr int kTagColours = 7;
QColor lineTagColor(int colorIndex, bool dark);

// The caller ID that `number` stands for (+98, 0098 and a trunk zero compared away).
std::optional<api::CallerId> findCallerId(const QList<api::PhoneLine>& lines, const QString& number);

// By our number when one is given (a number that matches no caller ID gives none, whatever
// the line), else by the line.
std::optional<LineTag> lineTagFor(const api::PhoneProfile* profile, std::optional<int> lineId,
    const std::optional<QString>& number);

std::optional<QString> ourNumberLabel(const api::PhoneProfile* profile, const std::optional<QString>& number,
    std::optional<int> lineId = std::nullopt);

// For tests and the badge: the digits-only numbers of every caller ID, each once, in order.
QStringList distinctNumbers(const QList<api::PhoneLine>& lines);

} // namespace kivo::calls
