/*
 * Builds the entries of a pick-one pane, finds the text for the current value, filters by a query
 * and computes the pane's size and place.
 */
#include "settings_select.h"

#include <algorithm>

namespace kivo::widgets {

std::vector<SelectOption> selectEntries(const std::vector<SelectOption>& options, const std::optional<QString>& noneLabel)
{
    std::vector<SelectOption> out;
    if (noneLabel)
        out.push_back({ QVariant(), *noneLabel });
    out.insert(out.end(), options.begin(), options.end());
    return out;
}

QString selectValueText(const std::vector<SelectOption>& options, const QVariant& value,
    const std::optional<QString>& noneLabel, const QString& placeholder)
{
    if (value.isValid()) {
        for (const SelectOption& o : options) {
            if (o.value == value)
                return o.label;
        }
    }
    // Reached for an invalid value, which is not compared with the options, and for a value that
    // no option has.
    return noneLabel ? *noneLabel : placeholder;
}

bool selectSearchable(int optionCount) { return optionCount > 6; }

std::vector<int> selectMatches(const QStringList& labels, const QString& query)
{
    const QString q = query.trimmed().toLower();
    std::vector<int> out;
    for (int i = 0; i < labels.size(); ++i) {
        // The results are positions in the full list, in ascending order, not in the filtered one.
        if (q.isEmpty() || labels[i].toLower().contains(q))
            out.push_back(i);
    }
    return out;
}

double selectPaneMaxHeight(double windowHeight, double rowBottom)
{
    // In a window 800 high, a row ending at 700 leaves 76, which is raised to 120.
    return std::clamp(windowHeight - rowBottom - 24, 120.0, 360.0);
}

QRectF selectPaneBox(double rowWidth, double rowHeight, double paneHeight, bool rightToLeft)
{
    // A row 400 wide gives width 240 and x 152, or 8 when right to left; a row 200 wide gives 184
    // and x 8 either way.
    const double width = std::clamp(rowWidth - 16, 0.0, 240.0);
    const double x = rightToLeft ? 8 : rowWidth - 8 - width;
    return QRectF(x, rowHeight + 4, width, paneHeight);
}

} // namespace kivo::widgets
