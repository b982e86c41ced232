#pragma once
// Small pieces the server-data providers share: a failed answer as the exception an
// asynchronous value holds, and answers routed into a provider's value.
#include "core/api/api_result.h"
#include "core/state/container.h"

#include <exception>
#include <functional>

namespace kivo::data {

// The KivoApiException, FormatError or ClientError that `error` stands for.
inline std::exception_ptr errorOf(const api::ApiError& error)
{
    try {
        error.raise();
    } catch (...) {
        return std::current_exception();
    }
}

// An answer becomes the provider's data, a failure its error; `fallback`, when given, turns
// some failures into data instead (returns true when it did).
template <class T>
api::ApiCallback<T> resolveWith(state::Resolver<T> done,
                           std::function<bool(const api::ApiError&, state::Resolver<T>&)> fallback = {})
{
    return [done, fallback](api::ApiResult<T> r) mutable {
        if (r)
            return done(std::move(r).value());
        if (fallback && fallback(r.error(), done))
            return;
        done.fail(errorOf(r.error()));
    };
}

} // namespace kivo::data
