#pragma once
// The local Kivo server with a generated history: one user, "sara" at extension 101, whose
// history is `calls` (as the server stores them) in pages of `pageSize`.
#include "server_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

namespace kivo::history::test {

// Starts the server on a data file in `dir`; check `failure()` when `start` reports false.
inline std::unique_ptr<testing::KivoServerProcess> historyServer(const QTemporaryDir& dir, const QJsonArray& calls,
                                                                int pageSize, bool* started)
{
    const QJsonObject data{{"tenant", QJsonObject{{"name", "Paging Co"}, {"language", "en"}}},
        {"users", QJsonArray{QJsonObject{{"username", "sara"}, {"password", "sara-pass"}, {"displayName", "Sara"},
                      {"extension", "101"},
                      {"lines", QJsonArray{QJsonObject{{"id", 1}, {"extension", "101"}, {"number", "02191001001"},
                                    {"label", "Office"}, {"callerIds", QJsonArray{}}}}}}}},
        {"connectionCodes", QJsonArray{}}, {"historyPageSize", pageSize}, {"history", calls}};
    const QString path = dir.filePath(QStringLiteral("history.json"));
    QFile file(path);
    *started = file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(data).toJson()) > 0;
    file.close();
    auto server = std::make_unique<testing::KivoServerProcess>(path);
    *started = *started && server->start();
    return server;
}

} // namespace kivo::history::test
