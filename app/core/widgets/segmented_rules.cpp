#include "segmented_rules.h"

namespace kivo::widgets {

int segmentPosition(int index, int count, bool rightToLeft) { return rightToLeft ? count - 1 - index : index; }

int segmentIndexAt(int position, int count, bool rightToLeft) { return segmentPosition(position, count, rightToLeft); }

std::vector<SegmentTab> segmentTabs(const QStringList& labels, const std::vector<int>& badges, bool rightToLeft)
{
    const int n = int(labels.size());
    std::vector<SegmentTab> tabs;
    tabs.reserve(n);
    for (int position = 0; position < n; ++position) {
        const int index = segmentIndexAt(position, n, rightToLeft);
        tabs.push_back({ labels[index], index < int(badges.size()) ? badges[index] : 0, index });
    }
    return tabs;
}

bool segmentPickReported(int index, int selected, int count)
{
    return index >= 0 && index < count && index != selected;
}

} // namespace kivo::widgets
