#pragma once
// The value of an asynchronous provider: loading, data or error. A reload or a failed
// reload keeps the last data, so views can go on showing it (`settled`).
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>

namespace kivo::state {

template <class T>
class AsyncValue {
public:
    static AsyncValue loading() { return AsyncValue(); }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_data = std::move(value);
        v.m_loading = false;
        return v;
    }
    static AsyncValue failure(std::exception_ptr error)
    {
        AsyncValue v;
        v.m_error = std::move(error);
        v.m_loading = false;
        return v;
    }

    // The same value, loading again, still holding whatever data it had.
    AsyncValue reloading() const
    {
        AsyncValue v = *this;
        v.m_loading = true;
        return v;
    }
    // A failure that keeps this value's data as the settled data.
    AsyncValue failed(std::exception_ptr error) const
    {
        AsyncValue v = *this;
        v.m_error = std::move(error);
        v.m_loading = false;
        return v;
    }
    AsyncValue withData(T value) const { return data(std::move(value)); }

    bool isLoading() const { return m_loading; }
    bool hasError() const { return m_error != nullptr; }
    bool hasData() const { return m_data.has_value(); }
    // Done loading with fresh data (not loading, no error).
    bool isData() const { return !m_loading && !m_error && m_data.has_value(); }

    // The plain data whenever it holds data: also while reloading or after a failed reload.
    const T* settled() const { return m_data ? &*m_data : nullptr; }
    const std::optional<T>& value() const { return m_data; }
    std::exception_ptr error() const { return m_error; }
    // The error's message (what() of a std::exception), empty without an error.
    QString errorMessage() const
    {
        if (!m_error)
            return {};
        try {
            std::rethrow_exception(m_error);
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        } catch (...) {
            return QStringLiteral("Unknown error");
        }
    }

    bool operator==(const AsyncValue& o) const
    {
        if (m_loading != o.m_loading || m_error != o.m_error || m_data.has_value() != o.m_data.has_value())
            return false;
        if constexpr (requires(const T& a, const T& b) { a == b; })
            return !m_data || *m_data == *o.m_data;
        else
            return false;
    }

private:
    AsyncValue() = default;
    std::optional<T> m_data;
    std::exception_ptr m_error;
    bool m_loading = true;
};

} // namespace kivo::state
