/*
 * Cuts the width into as many equal slots as the upper lane has levels and puts each bar at the
 * centre of its slot. The lower lane has no say in the count: surplus levels are dropped and
 * missing ones leave a gap.
 */
#include "wave_lanes.h"

#include <algorithm>

namespace kivo::recording {

WaveLanes waveLanes(const WaveLanesInput& in)
{
    WaveLanes out;
    out.middle = in.height / 2;
    const qsizetype n = in.in.size();
    if (n == 0 || in.width <= 0)
        return out;
    const bool two = !in.out.isEmpty();
    const double slot = in.width / double(n);
    out.stroke = std::max(1.5, 0.6 * slot);
    const double half = in.height / 2 - (two ? 3 : 0);
    const double shortest = 0.6 * out.stroke;
    const double placeholder = in.realIn ? 1.0 : 0.5;
    out.bars.reserve(two ? 2 * n : n);
    for (qsizetype i = 0; i < n; ++i) {
        const double centre = (double(i) + 0.5) * slot;
        const double x = in.rightToLeft ? in.width - centre : centre;
        // With 4 bars and fraction 0.5 the centres are 0.125, 0.375, 0.625 and 0.875, so the first
        // two count as played. The index follows time, not x, so mirroring does not affect this.
        const double played = (double(i) + 0.5) / double(n) <= in.fraction ? 1.0 : 0.3;
        const double up = std::max(shortest, half * in.in[i]);
        if (!two) {
            out.bars.append({QLineF(x, out.middle - up, x, out.middle + up), played * placeholder});
            continue;
        }
        const double inDim = in.chosen == QLatin1String("out") ? 0.3 : 1.0;
        out.bars.append({QLineF(x, out.middle - 2, x, out.middle - 2 - up), played * inDim * placeholder});
        if (i < in.out.size()) {
            const double down = std::max(shortest, half * in.out[i]);
            const double outDim = in.chosen == QLatin1String("in") ? 0.3 : 1.0;
            out.bars.append({QLineF(x, out.middle + 2, x, out.middle + 2 + down), played * outDim * placeholder});
        }
    }
    return out;
}

} // namespace kivo::recording
