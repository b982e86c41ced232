#pragma once
// The greetings section for its view: two rows a mailbox (the unavailable, then the busy
// greeting) with what each may do, and the row actions. While it lives, a call that ends
// reloads the greetings a moment later.
//
//   VoicemailGreetingsModel { id: greetings }
//   Repeater { model: greetings.rows }   // {key, title, subtitle, playable, current, loading, canRecord, canRemove}
#include "voicemail_greetings_actions.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <vector>

namespace kivo::inbox {

class VoicemailGreetingsModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
public:
    explicit VoicemailGreetingsModel(QObject* parent = nullptr);
    VoicemailGreetingsModel(state::Container* container, QObject* parent = nullptr);
    ~VoicemailGreetingsModel() override;

    QVariantList rows() const { return m_rows; }

    Q_INVOKABLE void play(int row);
    // "calling", "callUp" or "noLine"; the view shows the toast.
    Q_INVOKABLE QString record(int row);
    // Sends the removal (after the view's confirmation).
    Q_INVOKABLE void remove(int row);

Q_SIGNALS:
    void changed();
    void failed(const QString& text);

private:
    struct Row {
        MailboxGreetings mailbox;
        QString kind;
    };
    void refresh();
    const Row* row(int index) const;

    std::unique_ptr<GreetingsCallWatch> m_calls;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<Row> m_items;
    QVariantList m_rows;
};

} // namespace kivo::inbox
