#pragma once
// The segmented control's order on screen: segment 0 stands at the start edge, so in a
// right-to-left interface the bar, always laid out left to right, lists them reversed.
#include <QString>
#include <QStringList>
#include <vector>

namespace kivo::widgets {

struct SegmentTab {
    QString label;
    int badge = 0;
    int index = 0;      // the segment this position shows
    bool operator==(const SegmentTab&) const = default;
};

// The tabs from left to right; a badge list shorter than the labels counts 0 for the rest.
std::vector<SegmentTab> segmentTabs(const QStringList& labels, const std::vector<int>& badges, bool rightToLeft);

// The position (from the left) of a segment, and the segment at a position.
int segmentPosition(int index, int count, bool rightToLeft);
int segmentIndexAt(int position, int count, bool rightToLeft);

// What a segment's count badge reads (none for 0; "99+" from 100 on), and the name a screen
// reader gives the segment: its label, then its count when it has one. The same in both looks.
QString segmentBadgeText(int count);
QString segmentSpokenName(const QString& label, int badge);

// Whether picking `index` is reported: only a segment other than the selected one.
bool segmentPickReported(int index, int selected, int count);

} // namespace kivo::widgets
