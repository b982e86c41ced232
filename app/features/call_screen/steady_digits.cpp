/*
 * Cuts a text into alternating number and plain runs, after removing the bidi isolates, so that
 * joining the runs gives back the text without them.
 */
#include "steady_digits.h"


namespace kivo::call_screen {

namespace {

bool isIsolate(QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; }

} // namespace

QList<SteadyRun> steadyRuns(const QString& text)
{
    QList<SteadyRun> out;
    QString clean;
    for (QChar c : text)
        if (!isIsolate(c))
            clean += c;
    qsizetype i = 0;
    while (i < clean.size()) {
        qsizetype j = i;
        // "1:05 left" gives the number "1:05" and the plain " left". A colon or point needs a
        // digit on both sides, so in "5." the point becomes a plain run. Either branch takes at
        // least one character, which keeps the outer loop moving.
        if (clean[i].isDigit()) {
            // a number: digits joined by single colons or points ("1:02:05", "3.5")
            while (j < clean.size() && (clean[j].isDigit()
                       || ((clean[j] == u':' || clean[j] == u'.') && j + 1 < clean.size() && clean[j + 1].isDigit())))
                ++j;
            out.append({clean.mid(i, j - i), true});
        } else {
            while (j < clean.size() && !clean[j].isDigit())
                ++j;
            out.append({clean.mid(i, j - i), false});
        }
        i = j;
    }
    return out;
}

} // namespace kivo::call_screen
