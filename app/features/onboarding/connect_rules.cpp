/*
 * Holds the connect screen's decisions as free functions without state, so that ConnectLayout and
 * ConnectModel only store and signal the results. Sizes come from the window width, messages from
 * the exception type or the mode, and the button fill from the accent's hue.
 */
#include "connect_rules.h"

#include "core/api/api_result.h"
#include "core/api/kivo_api.h"
#include "core/session/secret_store.h"

#include <algorithm>
#include <cmath>

namespace kivo::onboarding {

using namespace Qt::Literals::StringLiterals;

ConnectGeometry connectGeometry(double width, double safeTop)
{
    ConnectGeometry g;
    g.wide = width >= kTwoColumnWidth;
    if (g.wide) {
        constexpr double margin = 16, gap = 16, maxWidth = 1360;
        g.contentWidth = std::min(width - 2 * margin, maxWidth);
        g.contentX = (width - g.contentWidth) / 2;
        // The columns share what the gap leaves, 11 parts to 9. At width 1200 the box is 1168
        // wide, a part is 1152 / 20 = 57.6, and the columns get 633.6 and 518.4.
        const double parts = (g.contentWidth - gap) / 20;
        g.brandWidth = 11 * parts;
        g.formColumnWidth = 9 * parts;
        g.formWidth = std::min(kFormMaxWidth, g.formColumnWidth - 2 * 24);
        g.logoHeight = 44;
        g.headlineSize = 44;
        g.lineGap = 16;
        g.starSize = 440;
        g.starOpacity = 0.1;
    } else {
        g.contentWidth = width;
        g.brandWidth = width;
        g.formColumnWidth = width;
        g.formWidth = std::min(kFormMaxWidth, width - 2 * 20);
        g.logoHeight = 38;
        // Eight percent of the width, so 375 gives 30; below 325 it stays at 26 and above 425 at
        // 34.
        g.headlineSize = std::clamp(width * 0.08, 26.0, 34.0);
        g.lineGap = 10;
        g.brandTopMargin = std::max(20.0, safeTop + 12);
        g.starSize = 150;
        g.starOpacity = 0.12;
    }
    return g;
}

double revealedContentY(double contentY, double viewHeight, double contentHeight, double top, double bottom,
                        double margin)
{
    const double most = std::max(0.0, contentHeight - viewHeight);
    double y = contentY;
    // Too tall to show whole: its top is what counts.
    if (bottom + margin > y + viewHeight)
        y = bottom + margin - viewHeight;
    // Checked after the bottom edge so that the top wins. With a view of 400 at 0, a part from 500
    // to 550 and margin 20, y becomes 170 and this test leaves it alone.
    if (top - margin < y)
        y = top - margin;
    return std::clamp(y, 0.0, most);
}

std::optional<QString> failureText(std::exception_ptr error, const QString& server)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const api::KivoApiException& e) {
        return e.error;
    } catch (const api::AddressError& e) {
        return e.message();
    } catch (const api::FormatError&) {
        // The server answered the sign-in with something that is no profile: the address may
        // name another kind of server.
        return u"Unexpected response from %1."_s.arg(server);
    } catch (const api::CertificateError& e) {
        return e.message();
    } catch (const session::SecretStoreError& e) {
        return e.text();
    } catch (...) {
        // Leaves the choice to the caller: followSession falls back to a general sentence, while
        // finished writes to the log.
        return std::nullopt;
    }
}

QString sessionEndedText() { return u"Your session has ended. Sign in again."_s; }

std::optional<QString> serverProblem(const QString& trimmedServer)
{
    if (trimmedServer.isEmpty())
        return u"Enter your Kivo server address."_s;
    try {
        // Refused here, before any request: http to anything but this machine would carry
        // the code or the password in the clear.
        api::KivoApi::normalizeServer(trimmedServer);
    } catch (const api::AddressError& e) {
        return e.message();
    }
    return std::nullopt;
}

QString introText(ConnectMode mode)
{
    return mode == ConnectMode::code
        ? u"In Kivo Console, open your profile and choose Connect Kivo Phone. Paste the link or type the code."_s
        : u"Sign in with your Kivo account."_s;
}

QString submitLabel(ConnectMode mode, bool busy)
{
    if (mode == ConnectMode::code)
        return busy ? u"Connecting…"_s : u"Connect"_s;
    return busy ? u"Signing in…"_s : u"Sign in"_s;
}

bool looksLikeCallGreen(const QColor& colour)
{
    // This green's hue is about 135 degrees, so hues from roughly 95 to 175 are taken for it.
    const QColor green = QColor::fromRgba(0xFF34C759);
    // Greyish colours are never mistaken for green, whatever their hue; Qt reports hue -1 for pure
    // greys.
    if (colour.hslSaturationF() <= 0.25)
        return false;
    const double diff = std::fabs(colour.hslHueF() * 360 - green.hslHueF() * 360);
    return diff < 40 || diff > 320;
}

QColor tintFill(const QColor& primary, bool dark)
{
    if (!looksLikeCallGreen(primary))
        return primary;
    // Both blues lie near 210 degrees, well outside the green range.
    return QColor::fromRgba(dark ? 0xFF0A84FF : 0xFF007AFF);
}

} // namespace kivo::onboarding
