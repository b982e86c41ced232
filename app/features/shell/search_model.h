#pragma once
// The global search for its page: the text, the groups and rows as the page draws them, the
// highlighted row and what the keyboard and the rows do. One model lives as long as its page.
//
//   SearchModel { id: search }
//   GlassSearchBar { onEdited: text => search.text = text }
//   search.move(1); if (search.activate(search.highlighted)) page.close()
#include "search_session.h"
#include "core/state/view_model.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivo::shell {

class SearchModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // [{title, rows: [{index, title, subtitle, missed, canCall, avatarName, avatarUser, avatarVersion, presence, icon}]}]
    Q_PROPERTY(QVariantList groups READ groups NOTIFY resultsChanged)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY resultsChanged)
    // The stored index clamped to the rows shown (0 without rows).
    Q_PROPERTY(int highlighted READ highlighted NOTIFY highlightedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY resultsChanged)
    // "empty" (no text), "searching", "none" (no results) or "results".
    Q_PROPERTY(QString body READ body NOTIFY resultsChanged)
    // The search opened as the wide layout's dialog, beside a mounted caller pane.
    Q_PROPERTY(bool inDialog MEMBER m_inDialog NOTIFY inDialogChanged)
public:
    explicit SearchModel(QObject* parent = nullptr);
    // Tests give their own container.
    SearchModel(state::Container* container, QObject* parent = nullptr);
    ~SearchModel() override;

    QString text() const;
    void setText(const QString& text);
    QVariantList groups() const { return m_groups; }
    int rowCount() const;
    int highlighted() const;
    bool loading() const;
    QString body() const;

    // Moves the highlight by `delta` rows, kept on the rows shown.
    Q_INVOKABLE void move(int delta);
    // The row's tap; true when the search should close.
    Q_INVOKABLE bool activate(int index);
    // The row's call button; the page closes the search first.
    Q_INVOKABLE void call(int index);

Q_SIGNALS:
    void textChanged();
    void resultsChanged();
    void highlightedChanged();
    void inDialogChanged();

private:
    void publish();

    std::unique_ptr<SearchSession> m_session;
    QVariantList m_groups;
    int m_highlight = 0;
    bool m_inDialog = false;
};

} // namespace kivo::shell
