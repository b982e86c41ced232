#pragma once
// The chat pane that a narrow Inbox slides over its conversation list: it shows the selected
// conversation, and keeps drawing it for a moment after the selection is cleared, so the pane
// slides out with the chat still on it.
//
//   ChatPaneModel { id: pane }
//   ChatScreen { conversationId: pane.keptId; onClose: () => pane.close() }   // x follows pane.open
#include "core/state/clock.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <vector>

namespace kivo::inbox {

// How long the pane keeps the closed chat drawn: a little longer than its slide.
inline constexpr std::chrono::milliseconds chatPaneForget{320};

class ChatPaneModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    // A conversation is selected and the loaded list holds it.
    Q_PROPERTY(bool open READ open NOTIFY changed)
    // The conversation the pane draws; "" once the forget time after closing has run out.
    Q_PROPERTY(QString keptId READ keptId NOTIFY changed)
public:
    explicit ChatPaneModel(QObject* parent = nullptr);
    ChatPaneModel(state::Container* container, QObject* parent = nullptr);
    ~ChatPaneModel() override;

    bool open() const { return m_open; }
    QString keptId() const { return m_kept; }
    Q_INVOKABLE void close();
    // Whether an Inbox this wide slides the chat over its list (narrower than the split view).
    Q_INVOKABLE bool coversAt(qreal width) const;

Q_SIGNALS:
    void changed();

private:
    void refresh();

    bool m_open = false;
    QString m_kept;
    std::shared_ptr<state::Timer> m_forget;
};

} // namespace kivo::inbox
