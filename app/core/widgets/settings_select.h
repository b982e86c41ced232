#pragma once
// The pick-one row of the settings: which entries its pane lists, what the row shows as its
// value, which entries a search keeps, and where the pane opens.
#include <QRectF>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace kivo::widgets {

struct SelectOption {
    QVariant value;      // invalid: the entry that stands for no value
    QString label;
    bool operator==(const SelectOption&) const = default;
};

// The none entry first (when it has a label), then the options in their order.
std::vector<SelectOption> selectEntries(const std::vector<SelectOption>& options, const std::optional<QString>& noneLabel);

// The label of the first option whose value equals `value`, else the none label, else the
// placeholder.
QString selectValueText(const std::vector<SelectOption>& options, const QVariant& value,
    const std::optional<QString>& noneLabel, const QString& placeholder);

// A search field is shown above the entries from this many options on (the none entry not
// counted).
bool selectSearchable(int optionCount);

// The entries whose lower-cased label contains the trimmed, lower-cased query; all for an
// empty query. `labels` are the labels as shown (translated).
std::vector<int> selectMatches(const QStringList& labels, const QString& query);

// The pane's greatest height: the room under the row less 24, kept within 120..360.
double selectPaneMaxHeight(double windowHeight, double rowBottom);
inline constexpr double kSelectPaneFirstMaxHeight = 340;

// The pane's box relative to the row: 4 below it, its end edge 8 in from the row's end edge.
QRectF selectPaneBox(double rowWidth, double rowHeight, double paneHeight, bool rightToLeft);

} // namespace kivo::widgets
