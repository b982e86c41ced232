#pragma once
// Groups of faces: a row of overlapping faces, and a square cluster of up to four with a "+N"
// bubble for the rest. A face that lies over another bites a thin ring out of the one below,
// so overlapping faces stay apart without borders.
#include <QPointF>
#include <QSizeF>
#include <vector>

namespace kivo::widgets::faces {

struct Bite {
    QPointF centre; // in the bitten face's own square
    double radius = 0;
    friend bool operator==(const Bite&, const Bite&) = default;
};

struct Spot {
    QPointF centre;   // in the group's box
    double diameter = 0;
    int face = -1;    // index of the face drawn here; -1 for the "+N" bubble
    int more = 0;     // the bubble's count
    std::vector<Bite> bites;
};

struct Group {
    QSizeF size{ 0, 0 };
    std::vector<Spot> spots; // the first drawn lowest
};

// n faces of `size`, neighbouring centres `step` diameters apart, the first at the start edge.
Group faceRow(int n, double size, double step, bool rtl);
// n faces packed into a `size` square: one whole, two, three or four in a 2 by 2 grid, and for
// five or more three faces and a bubble with the rest.
Group faceCluster(int n, double size);
// Fills each spot's bites from the spots drawn above it.
void cutOut(std::vector<Spot>& spots);

// The ring a face keeps clear around the faces above it.
double ringWidth(double diameter);
// The bubble's text: ASCII digits in both languages.
QString moreText(int count);

} // namespace kivo::widgets::faces
