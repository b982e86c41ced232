#pragma once
// The glass navigation bar's placement in the window and the geometry of its morphing body:
// the tab area that folds into a 56 px circle, the round action at its end, and the accessory
// capsule that pops in above it (or beside the circle when folded). Positions are measured
// from the bar's start edge and its top; the view mirrors them in right-to-left text.
#include <QRectF>
#include <QPointF>
#include <QString>

namespace kivo::liquid_tabs {

// The bar's distance from the window's bottom edge for a safe-area bottom inset.
double bottomGap(double inset);
// The height the bar covers from the bottom of the window.
double navClearance(double inset, bool withAccessory);

// Curves, as the shell uses them (t in 0..1).
double easeInOutCubic(double t);
double easeOutBack(double t);
double easeInBack(double t);

struct MorphInput {
    double width = 0;             // the bar's available width W
    bool action = false;
    bool keptAccessory = false;   // an accessory is shown or still animating out
    double fold = 0;              // the fold animation's raw value, 0..1
    double show = 0;              // the accessory's show animation, 0..1
    bool showing = true;          // the show animation runs forwards
};

struct MorphGeometry {
    double fold = 0;              // the fold value a, through the curve
    double height = 56;           // the whole bar
    QRectF tabs;                  // the tab area
    QRectF action;                // empty without an action
    double unfoldedTabsWidth = 0; // E: the frosted tab row keeps this width as it is cut off
    // The tab area's contents.
    bool loupe = false;           // the loupe tab bar, with its own glass (liquid glass, unfolded)
    double frostedOpacity = 0;    // the frosted tab row
    bool frostedTaps = false;
    double iconOpacity = 0;       // the current item's icon, folded
    bool unfoldTap = false;       // the capsule unfolds the bar on a tap
    // The accessory capsule; not drawn when `accessory` is false.
    bool accessory = false;
    QRectF accessoryRect;
    double accessoryFullWidth = 0;  // its child is laid out at this width (D) and the height
    double accessoryScale = 1;
    QPointF accessoryScaleOrigin;   // in the capsule's own coordinates, from its start edge
    bool accessoryTaps = false;
};

MorphGeometry morphGeometry(const MorphInput& in, bool liquidGlass);

// A tab's badge text: the count, or "99+" from 100 on.
QString badgeText(int count);
// What assistive technology announces for a tab: its label, and ", " and the count when it
// has a badge (digits still Latin).
QString tabAccessibleName(const QString& label, int badge);

} // namespace kivo::liquid_tabs
