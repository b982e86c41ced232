#pragma once
// The recordings left in the organisation's feedback boxes, and the boxes themselves: read
// from the server, counted for the badges. The list of boxes also decides whether the Inbox
// offers a Feedback segment at all.
#include "core/api/account_models.h"
#include "core/state/container.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <chrono>

namespace kivo::inbox {

using Listener = api::VoicemailListen;

// Missing: nobody; otherwise every element must be an object. Fails with api::FormatError.
QList<Listener> parseListeners(const QJsonValue& value);
// Who heard a recording, each person once (the server lists a listener again on every play):
// in the order they first heard it, with the time they last did. A person is their user name
// in any case, or their name when they have none.
QList<Listener> distinctListeners(const QList<Listener>& listeners);

struct FeedbackItem {
    QString id;
    QString shareId;
    QString boxId;
    QString boxName;
    QString flowName;
    QDateTime createdAt;
    std::chrono::seconds duration{0};
    bool isNew = false;
    QList<Listener> listenedBy;

    // A missing or non-text "id" fails the read (api::FormatError), and so the whole load.
    static FeedbackItem fromJson(const QJsonObject& o);
};

struct FeedbackBox {
    QString id;
    QString name;
};

struct FeedbackData {
    QList<FeedbackItem> recordings;
    QList<FeedbackBox> boxes;

    static FeedbackData fromJson(const QJsonObject& o);
};

// Empty when signed out; reloads on "voicemail" and "connected"; released when unwatched.
extern const state::AsyncProvider<FeedbackData> feedbackProvider;
// The new recordings; 0 while no feedback data is available.
extern const state::Provider<int> unreadFeedbackProvider;
// Whether the loaded feedback data lists at least one box (false while loading).
extern const state::Provider<bool> hasFeedbackBoxProvider;

} // namespace kivo::inbox
