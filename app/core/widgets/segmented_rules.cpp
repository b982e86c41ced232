/*
 * Places segments from left to right for either reading direction and forms their badge and spoken
 * texts.
 */
#include "segmented_rules.h"

namespace kivo::widgets {

int segmentPosition(int index, int count, bool rightToLeft) { return rightToLeft ? count - 1 - index : index; }

// Mirroring undoes itself: of 4 segments, 1 stands at position 4 - 1 - 1 = 2, and position 2 gives
// 1 again.
int segmentIndexAt(int position, int count, bool rightToLeft) { return segmentPosition(position, count, rightToLeft); }

std::vector<SegmentTab> segmentTabs(const QStringList& labels, const std::vector<int>& badges, bool rightToLeft)
{
    const int n = int(labels.size());
    std::vector<SegmentTab> tabs;
    tabs.reserve(n);
    for (int position = 0; position < n; ++position) {
        const int index = segmentIndexAt(position, n, rightToLeft);
        // Badges are in segment order, so they are looked up by index and not by position.
        tabs.push_back({ labels[index], index < int(badges.size()) ? badges[index] : 0, index });
    }
    return tabs;
}

QString segmentBadgeText(int count)
{
    if (count <= 0)
        return {};
    return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

QString segmentSpokenName(const QString& label, int badge)
{
    // The spoken count is not capped: 120 is read in full where the badge shows 99+.
    return badge >= 1 ? label + QStringLiteral(", ") + QString::number(badge) : label;
}

bool segmentPickReported(int index, int selected, int count)
{
    return index >= 0 && index < count && index != selected;
}

} // namespace kivo::widgets
