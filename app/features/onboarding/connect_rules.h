#pragma once
// The rules of the connect screen that do not need the screen: how wide and tall its parts
// are at a window size, which failures of a sign-in it shows and how, and its changing texts.
#include <QColor>
#include <QString>
#include <exception>
#include <optional>

namespace kivo::onboarding {

enum class ConnectMode { code, password };

// The two columns need this much width; below it the screen is one scrolling page.
constexpr double kTwoColumnWidth = 860;
constexpr double kFormMaxWidth = 380;

struct ConnectGeometry {
    bool wide = false;
    // Wide: the columns' box, centred in the window, and each column's width.
    double contentX = 0;
    double contentWidth = 0;
    double brandWidth = 0;
    double formColumnWidth = 0;
    double formWidth = 0;
    // The brand panel's form.
    double logoHeight = 0;
    double headlineSize = 0;
    double lineGap = 0;     // between the headline and the line under it
    double brandTopMargin = 0;
    double starSize = 0;
    double starOpacity = 0;
};

// `safeTop` is the top inset the platform keeps clear (none on the desktop).
ConnectGeometry connectGeometry(double width, double safeTop = 0);

// Where a scrolling page of `viewHeight` (holding `contentHeight`) must stand so that the part
// from `top` to `bottom` (in content coordinates) shows with `margin` around it, moving as
// little as it can from `contentY`: a part taking the keyboard focus scrolls into view.
double revealedContentY(double contentY, double viewHeight, double contentHeight, double top, double bottom,
                        double margin);

// What the error box says after a sign-in (or restoring the saved one) failed: the server's
// own text of a KivoApiException, what is wrong with the address typed, that `server` (the
// base address asked) answered something that is no sign-in, that its certificate was
// refused, what is wrong with the credential store (without it no sign-in can be kept), or
// nothing for any other failure.
std::optional<QString> failureText(std::exception_ptr error, const QString& server = {});

// What the connect screen says when the server ended the session on this device.
QString sessionEndedText();

// Before any request: nothing when the trimmed server text can be used, else what to show.
std::optional<QString> serverProblem(const QString& trimmedServer);

QString introText(ConnectMode mode);
QString submitLabel(ConnectMode mode, bool busy);

// The fill of a tinted button: the accent, or system blue when the accent could be mistaken
// for the green of a call button.
QColor tintFill(const QColor& primary, bool dark);
bool looksLikeCallGreen(const QColor& colour);

} // namespace kivo::onboarding
