#pragma once
// A list whose first load is still on its way ("loading") or failed ("failed"), for fixtures
// that show a list's loading and failed states; any other word leaves the provider as it is.
// The value holds no data even where the list had some before, as a first load does.
#include "core/api/api_result.h"
#include "core/state/container.h"

#include <QString>

namespace kivo::fakes {

template <class P>
void leaveUnloaded(state::Container& c, const P& provider, const QString& how)
{
    using Value = typename P::Value;
    if (how == QLatin1String("loading"))
        c.overrideWith(provider, state::overrideValue(provider, Value::loading()));
    else if (how == QLatin1String("failed"))
        c.overrideWith(provider, state::overrideValue(provider, Value::failure(std::make_exception_ptr(
            api::KivoApiException(QStringLiteral("Could not reach the server."))))));
}

} // namespace kivo::fakes
