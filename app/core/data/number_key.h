#pragma once
// The one way numbers are compared: the same party reaches the app as +98…, 0098…, 0…, with
// spaces or dashes, or as a service code. Keys are only compared and used as map keys; they are
// never shown and never dialled.
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

namespace kivo::data {

// A service code ("*…") is its own key; otherwise the digits (Persian and Arabic-Indic ones
// read as ASCII) without the country prefix and without leading zeros. A number without
// digits has the empty key, which stands for no party: callers never merge on it.
QString numberKey(const QString& number);

// The steps of numberKey for callers that key many numbers (the matcher, per keystroke): the
// number's digits, folded to ASCII, into `out`; and the key within those digits.
using DigitBuffer = QVarLengthArray<QChar, 32>;
void foldedDigits(QStringView number, DigitBuffer& out);
QStringView keyOfDigits(QStringView digits);

} // namespace kivo::data
