#pragma once
// The window-system side of the banner: EWMH on X11, and on other platforms a plain window
// that is only raised.
#include "banner.h"

#include <memory>

class QWindow;

namespace kivo::host {

std::unique_ptr<BannerSurface> makeBannerSurface(QWindow* window);

} // namespace kivo::host
