#pragma once
// The user's own numbers as the profile lists them under one extension: each line's number,
// then its caller IDs (an ID that stands for another number is an alias of it), every number
// once, and the extension itself when nothing else is left.
#include "core/api/profile.h"

#include <QList>
#include <QString>
#include <optional>

namespace kivo::settings {

struct OwnNumber {
    std::optional<QString> aliasOf; // the digits of the number it stands for
    std::optional<QString> name; // a label worth showing
    QString number;
    bool operator==(const OwnNumber&) const = default;
};

// The entries of `line`'s section from every profile line with the same extension.
QList<OwnNumber> numbersOf(const QList<api::PhoneLine>& lines, const api::PhoneLine& line);
// The row's title: its name, else "Alias of <digits>" or "Phone number" (English).
QString ownNumberTitle(const OwnNumber& entry);

// The name to send after the editor lost the focus: none when nothing is to be sent (blank, or
// the current name once trimmed).
std::optional<QString> nameToSend(const QString& typed, const QString& current);

} // namespace kivo::settings
