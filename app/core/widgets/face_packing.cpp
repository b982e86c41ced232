/*
 * Places circles for faces inside a box, then works out what the later ones cover of the earlier
 * ones. faceRow and faceCluster add spots in drawing order and hand them to cutOut, so the order
 * in the vector decides which face is bitten.
 */
#include "face_packing.h"

#include <QLineF>
#include <QString>
#include <algorithm>

namespace kivo::widgets::faces {

// The floor of 1.5 takes over below a diameter of 25: a face of 20 gets 1.5, one of 50 gets 3.
double ringWidth(double diameter) { return std::max(0.06 * diameter, 1.5); }

QString moreText(int count) { return QLatin1Char('+') + QString::number(count); }

void cutOut(std::vector<Spot>& spots)
{
    for (size_t i = 0; i < spots.size(); ++i) {
        Spot& below = spots[i];
        below.bites.clear();
        const double ring = ringWidth(below.diameter);
        for (size_t j = i + 1; j < spots.size(); ++j) {
            const Spot& above = spots[j];
            // Faces that merely touch keep their whole circle.
            if (QLineF(below.centre, above.centre).length() >= (below.diameter + above.diameter) / 2)
                continue;
            // Moves the centre from the group's box to the lower face's square. Two faces of 40
            // centred at (20, 20) and (50, 20) give a bite at (50, 20) with radius 20 + 2.4 =
            // 22.4.
            const QPointF inOwnSquare = above.centre - below.centre + QPointF(below.diameter / 2, below.diameter / 2);
            below.bites.push_back({ inOwnSquare, above.diameter / 2 + ring });
        }
    }
}

Group faceRow(int n, double size, double step, bool rtl)
{
    Group g;
    if (n <= 0)
        return g;
    g.size = QSizeF((n - 1) * size * step + size, size);
    for (int i = 0; i < n; ++i) {
        double x = i * size * step + size / 2;
        // Only the positions are mirrored; face 0 is still added first and so stays lowest.
        if (rtl)
            x = g.size.width() - x;
        g.spots.push_back({ QPointF(x, size / 2), size, i, 0, {} });
    }
    cutOut(g.spots);
    return g;
}

Group faceCluster(int n, double size)
{
    const double s = size;
    Group g;
    g.size = QSizeF(s, s);
    auto place = [&](int face, double x, double y, double d) { g.spots.push_back({ QPointF(x, y), d, face, 0, {} }); };
    if (n <= 0)
        return g;
    if (n == 1) {
        place(0, s / 2, s / 2, s);
        return g;
    }
    if (n == 2) {
        const double d = 0.66 * s;
        place(0, d / 2, d / 2, d);
        place(1, s - d / 2, s - d / 2, d);
    } else if (n == 3) {
        const double d = 0.54 * s;
        place(0, s / 2, d / 2, d);
        place(1, d / 2, s - d / 2, d);
        place(2, s - d / 2, s - d / 2, d);
    } else {
        const double d = 0.46 * s;
        const QPointF cells[] = { { s / 4, s / 4 }, { 3 * s / 4, s / 4 }, { s / 4, 3 * s / 4 }, { 3 * s / 4, 3 * s / 4 } };
        // From five on, the fourth cell goes to the bubble: 7 faces show 0 to 2 and a count of 4.
        const int shown = n == 4 ? 4 : 3;
        for (int i = 0; i < shown; ++i)
            place(i, cells[i].x(), cells[i].y(), d);
        if (n > 4)
            g.spots.push_back({ cells[3], d, -1, n - 3, {} });
    }
    cutOut(g.spots);
    return g;
}

} // namespace kivo::widgets::faces
