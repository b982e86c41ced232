#pragma once
// Where the recording player draws its loudness bars: one centred lane, or "in" above and
// "out" below the middle line, mirrored in a right-to-left layout, each bar dimmed once the
// playhead has not reached it, when its side is not the one heard, or while the bars are only
// placeholders.
#include <QList>
#include <QLineF>
#include <QString>

namespace kivo::recording {

struct WaveLanesInput {
    QList<double> in;  // the upper lane (the only one with one lane); its count sets the slots
    QList<double> out; // the lower lane, empty for one lane
    bool realIn = true; // false: placeholder bars, drawn at half strength
    double fraction = 0; // where the playhead is, 0..1
    QString chosen;      // the channel heard: "in" or "out" dim the other lane; anything else none
    double width = 0;
    double height = 0;
    bool rightToLeft = false;
};

struct WaveBar {
    QLineF line; // from the middle outwards
    double opacity = 1;
};

struct WaveLanes {
    double stroke = 1.5; // the bars' width, with round caps
    double middle = 0;   // the base line's height
    QList<WaveBar> bars;
};

WaveLanes waveLanes(const WaveLanesInput& in);

} // namespace kivo::recording
