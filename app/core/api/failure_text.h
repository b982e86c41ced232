#pragma once
// A failure put into the words a user is shown, once, by the view model that reports it.
#include <QString>
#include <exception>
#include <optional>

namespace kivo::api {

// The text of `error` for a toast, an error line or an empty state: a KivoApiException's `error`
// as it stands (the server's message, or ours with its row in the Persian table). Any other
// failure is the caller's `fallback` sentence, or, without one, its own text (where a screen
// shows "the failure's message"). Empty for no failure, and for a failure that is no
// std::exception when there is no fallback.
QString failureText(const std::exception_ptr& error, const std::optional<QString>& fallback = std::nullopt);

} // namespace kivo::api
