#pragma once
// The transcript of a call or a conference recording, with its summary.
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace kivo::api {

struct TranscriptSpeaker {
    QString key;
    QString number;
    QString name;
    QString extension;

    static TranscriptSpeaker fromJson(const QJsonObject& o);
};

struct TranscriptLine {
    QString speaker; // key of a TranscriptSpeaker
    std::chrono::milliseconds start{0};
    std::chrono::milliseconds end{0};
    QString text;

    static TranscriptLine fromJson(const QJsonObject& o);
};

struct TranscriptAction {
    std::optional<std::chrono::seconds> at;
    QString what;
    QString who;
};

struct TranscriptChapter {
    std::chrono::seconds at{0};
    QString title;
};

// "m:s" or "h:m:s", each part a whole number; anything else gives none.
std::optional<std::chrono::seconds> clockTime(const QString& text);

struct Transcript {
    QString mode = QStringLiteral("off");
    QString status = QStringLiteral("none");
    QString reason;
    std::optional<qint64> estimate; // expected price, in toman
    QList<TranscriptSpeaker> speakers;
    QList<TranscriptLine> lines;
    QString summary;
    QList<TranscriptAction> actions;
    QList<TranscriptChapter> chapters;
    QString summaryStatus;

    static Transcript fromJson(const QJsonObject& o);
    std::optional<TranscriptSpeaker> speaker(const QString& key) const;
    bool done() const { return status == QLatin1String("done"); }
    bool available() const { return mode != QLatin1String("off"); }
    bool pending() const;
};

} // namespace kivo::api
