#pragma once
// Running times drawn with steady digits: Qt 6.4 cannot ask a font for tabular figures, so a
// text is cut into runs and every digit of a number run is drawn in a cell of one width.
#include <QList>
#include <QString>

namespace kivo::call_screen {

struct SteadyRun {
    QString text;
    bool number = false; // digits with the colons and points between them, drawn left to right
    bool operator==(const SteadyRun&) const = default;
};

// The runs of a text in logical order; bidi isolates are dropped (a number run is laid out
// left to right on its own).
QList<SteadyRun> steadyRuns(const QString& text);

} // namespace kivo::call_screen
