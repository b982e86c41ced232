/*
 * Rethrows the held exception to learn its kind and picks the one sentence a user is shown.
 */
#include "failure_text.h"

#include "api_result.h"

namespace kivo::api {

QString failureText(const std::exception_ptr& error, const std::optional<QString>& fallback)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const KivoApiException& e) {
        return e.error;
    } catch (const std::exception& e) {
        // A fallback that is present but empty still wins.
        return fallback ? *fallback : QString::fromUtf8(e.what());
    } catch (...) {
        return fallback.value_or(QString());
    }
}

} // namespace kivo::api
