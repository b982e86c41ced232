#pragma once
// The results of the KivoApi endpoints that are more than one model.
#include "account_models.h"
#include "call_record.h"
#include "directory_models.h"
#include "profile.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace kivo::api {

struct HistoryQuery {
    qint64 offset = 0;
    std::optional<QString> number;
};

struct ChatPageQuery {
    qint64 before = 0; // each is sent only when above 0
    qint64 around = 0;
    qint64 at = 0;
};

struct SignIn {
    PhoneProfile profile;
    QString token;
};

struct HistoryPageResult {
    QList<CallRecord> calls;
    std::optional<qint64> nextOffset; // none: no further page
};

struct DirectoryResult {
    bool live = false;
    QList<Colleague> people;
};

struct OwnStatus {
    QString status = QStringLiteral("available");
    qint64 until = 0;
};

struct StartChannel {
    QString id;
    QString name;
};

struct ChatInbox {
    QList<QJsonObject> conversations; // read by the chat area
    QList<StartChannel> startChannels;
};

struct ChatPage {
    std::optional<qint64> anchor;
    QList<QJsonObject> messages; // read by the chat area
    std::optional<bool> newer;
    std::optional<bool> older;
};

} // namespace kivo::api
