#pragma once
// Shared pieces of the client tests: a local server per test program and a way to wait for
// an asynchronous result.
#include "core/api/kivo_api.h"
#include "json_fixture.h"
#include "server_fixture.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace kivo::testing {

// Runs `start` and waits (in a local event loop) for the callback it is given.
template <typename T, typename Start>
std::optional<api::ApiResult<T>> await(Start start, int timeoutMs = 10000)
{
    std::optional<api::ApiResult<T>> out;
    QEventLoop loop;
    start([&](api::ApiResult<T> r) {
        out.emplace(std::move(r));
        loop.quit();
    });
    if (!out) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return out;
}

// A test that talks to one local Kivo server, reset before every test.
class LocalServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        m_server = new KivoServerProcess;
        if (!m_server->start())
            m_failure = m_server->failure();
    }
    static void TearDownTestSuite()
    {
        delete m_server;
        m_server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_failure.isEmpty()) << m_failure.toStdString();
        m_server->reset();
    }
    KivoServerProcess& server() { return *m_server; }

    // A client with short limits, so time-outs show within a test.
    std::unique_ptr<api::KivoApi> client(std::optional<QString> token, api::KivoApi::LanguageGetter language = {})
    {
        auto api = std::make_unique<api::KivoApi>(m_server->address(), std::move(token), std::move(language));
        api->setLimits({std::chrono::milliseconds(500), std::chrono::milliseconds(500), std::chrono::milliseconds(1500)});
        return api;
    }

    static inline KivoServerProcess* m_server = nullptr;
    static inline QString m_failure;
};

} // namespace kivo::testing
