#pragma once
// The search inside one open conversation, for the chat screen's search bar and the results
// that cover its list: typing waits 250 ms before the server is asked, only the answer to the
// newest request counts, and a server without search (HTTP 404) is answered from the messages
// the screen has loaded.
#include "chat_data.h"
#include "chat_search.h"
#include "chat_source.h"
#include "core/state/clock.h"
#include "core/state/container.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kivo::inbox {

inline constexpr std::chrono::milliseconds searchPause{250};

class ChatSearchModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ChatScreenModel")
    Q_PROPERTY(bool open READ open NOTIFY changed)
    // The field's text (kept when the search closes) and the query it makes (trimmed).
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(QString query READ query NOTIFY changed)
    Q_PROPERTY(Phase phase READ phase NOTIFY changed)
public:
    // Prompt: nothing typed; Waiting: asked, no answer yet; Nothing: no message holds it.
    enum class Phase { Prompt, Waiting, Nothing, Found };
    Q_ENUM(Phase)
    enum Role { MessageIdRole = Qt::UserRole + 1, NameRole, AvatarUserRole, AvatarVersionRole, WhenRole, BodyRole };

    // What the search needs of its screen.
    struct Screen {
        std::function<std::shared_ptr<ChatSource>()> source;
        std::function<QString()> conversation;
        std::function<QString()> me;
        // The loaded messages that hold the query, newest first.
        std::function<QList<ChatMessage>(const QString& query)> onHand;
    };

    ChatSearchModel(state::Container* container, Screen screen, QObject* parent = nullptr);

    bool open() const { return m_open; }
    QString text() const { return m_text; }
    QString query() const { return m_text.trimmed(); }
    Phase phase() const;
    const std::optional<QList<ChatMessage>>& results() const { return m_results; }

    // Opens with an empty field (again, when it is open).
    Q_INVOKABLE void openSearch();
    // Closes, keeping the text; a request under way is no longer waited for.
    Q_INVOKABLE void closeSearch();
    // The field now holds `text`.
    Q_INVOKABLE void search(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();
    // A search failed with this message (its results are empty).
    void failed(const QString& text);

private:
    void ask(const QString& query);
    void setResults(std::optional<QList<ChatMessage>> results);

    QPointer<state::Container> m_container;
    Screen m_screen;
    bool m_open = false;
    QString m_text;
    std::optional<QList<ChatMessage>> m_results;
    QList<ChatSearchRow> m_rows;
    std::shared_ptr<state::Timer> m_timer;
    quint64 m_generation = 0;
};

} // namespace kivo::inbox
