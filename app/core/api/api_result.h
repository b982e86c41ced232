#pragma once
// How KivoApi reports the outcome of an asynchronous operation.
//
// Every network operation takes a callback `void(ApiResult<T>)` as its last argument and
// returns at once. The callback runs later on the Qt event loop (never inside the call), exactly
// once, unless the KivoApi is destroyed first: then pending requests are aborted and their
// callbacks are dropped. A callback that touches an object which may die before the answer
// arrives should be wrapped with `guarded(context, callback)`.
//
// An ApiResult holds either the value or an ApiError:
//  - ApiError::Kind::api: a KivoApiException; its `error` is the text the user is shown
//    unchanged, `status` the HTTP status (none for time-outs, network failures and replies
//    that are not a JSON object), `body` the decoded error object;
//  - ApiError::Kind::format: the server answered, but a required key was missing or a key held
//    another type (a FormatError; not a KivoApiException);
//  - ApiError::Kind::client: a failure that is deliberately not a KivoApiException (a refused
//    certificate, a CertificateError, and a downloaded file that cannot be written).
//
// Code that prefers exceptions can call `get()`, which returns the value or throws the
// KivoApiException / FormatError / ClientError it holds.
#include "json_read.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <variant>

namespace kivo::api {

class KivoApiException : public std::exception {
public:
    KivoApiException() = default;
    KivoApiException(QString error, std::optional<int> status = std::nullopt,
                     std::optional<QJsonObject> body = std::nullopt);
    const char* what() const noexcept override { return m_utf8.constData(); }

    QString error;                   // shown to the user unchanged
    std::optional<int> status;       // the HTTP status, when the server answered with one
    std::optional<QJsonObject> body; // the decoded reply of a failed request

private:
    QByteArray m_utf8;
};

// A failure of the HTTP client that is not turned into a KivoApiException.
class ClientError : public std::runtime_error {
public:
    explicit ClientError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The server's certificate was refused (the handshake of the secure connection failed). Its
// message says so in words a user can act on, with the reason the TLS library gave.
class CertificateError : public ClientError {
public:
    using ClientError::ClientError;
};

class ApiError {
public:
    enum class Kind { api, format, client };

    static ApiError api(KivoApiException e) { return ApiError(Kind::api, std::move(e), {}); }
    static ApiError format(const QString& m) { return ApiError(Kind::format, {}, m); }
    static ApiError client(const QString& m) { return ApiError(Kind::client, {}, m); }
    // A client failure whose `raise` throws a CertificateError.
    static ApiError certificate(const QString& m)
    {
        ApiError e(Kind::client, {}, m);
        e.m_certificate = true;
        return e;
    }

    Kind kind() const { return m_kind; }
    bool isApi() const { return m_kind == Kind::api; }
    // The KivoApiException (kind api only).
    const KivoApiException& exception() const { return m_exception; }
    // The exception's `error` for kind api; a technical description otherwise.
    QString message() const { return m_kind == Kind::api ? m_exception.error : m_message; }
    std::optional<int> status() const { return m_kind == Kind::api ? m_exception.status : std::nullopt; }
    bool isCertificate() const { return m_certificate; }
    [[noreturn]] void raise() const;

private:
    ApiError(Kind k, KivoApiException e, QString m)
        : m_kind(k), m_exception(std::move(e)), m_message(std::move(m))
    {
    }
    Kind m_kind;
    KivoApiException m_exception;
    QString m_message;
    bool m_certificate = false;
};

template <typename T>
class ApiResult {
public:
    ApiResult(T value) : m_v(std::move(value)) {}
    ApiResult(ApiError error) : m_v(std::move(error)) {}

    bool ok() const { return m_v.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return std::get<0>(m_v); }
    T&& value() && { return std::get<0>(std::move(m_v)); }
    const ApiError& error() const { return std::get<1>(m_v); }
    const T& get() const&
    {
        if (!ok())
            error().raise();
        return value();
    }

private:
    std::variant<T, ApiError> m_v;
};

// The value of operations that only complete.
using Done = std::monostate;

template <typename T>
using ApiCallback = std::function<void(ApiResult<T>)>;

// Drops the callback when `context` has been destroyed by the time the answer arrives.
template <typename T>
ApiCallback<T> guarded(QObject* context, ApiCallback<T> callback)
{
    return [ctx = QPointer<QObject>(context), cb = std::move(callback)](ApiResult<T> r) {
        if (ctx)
            cb(std::move(r));
    };
}

} // namespace kivo::api
