#pragma once
// Where the filter menu opens and how its rows read, and the life of one open menu: the
// option tapped first is the one that runs, once, after the menu has gone.
#include <QRectF>
#include <QSizeF>
#include <functional>
#include <optional>

namespace kivo::widgets::filtermenu {

inline constexpr double kWidth = 260;
inline constexpr double kEdge = 12;       // kept clear of the window's sides
inline constexpr double kBelow = 6;       // the card's gap under its anchor
inline constexpr double kBottomRoom = 120;
inline constexpr double kOpenRadius = 24;

// The menu's left edge: its end edge under the anchor's end edge, kept kEdge inside the window.
double menuX(const QRectF& anchor, double windowWidth, bool rtl);
// The most its list of options may take before it scrolls.
double contentMaxHeight(const QRectF& anchor, double windowHeight);
// The glass menu grows out of its anchor: the area it may take.
QRectF glassArea(const QRectF& anchor, QSizeF window, bool rtl);
// The plain card hangs kBelow under its anchor.
QPointF cardOrigin(const QRectF& anchor, double windowWidth, bool rtl);
// The shut glass's corner radius: the anchor's pill shape.
double shutRadius(const QRectF& anchor);
// Whether an option's count is shown.
bool showsCount(std::optional<int> count, bool showZero);

// One open menu, from its first frame to the end of its closing.
class MenuLife {
public:
    enum class Stage { Shut, Open, Closing, Ended };
    using Action = std::function<void()>;

    Stage stage() const { return m_stage; }
    // After the menu's first frame.
    void opened();
    // A close with what to run once the menu has gone; false when a close was already under
    // way (the action is dropped).
    bool close(Action then);
    // The glass has settled back on the button face, or (plain card) the menu was taken down:
    // the menu ends and gives the action to run now, if any.
    std::optional<Action> ended();

private:
    Stage m_stage = Stage::Shut;
    Action m_then;
};

} // namespace kivo::widgets::filtermenu
