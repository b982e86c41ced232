#pragma once
// The callers opened where no caller pane is mounted (the narrow layout), for QML: each request
// becomes a page over the window, above whatever it was chosen from. A page leaves when the
// user goes to another section, so the window's section keys are never hidden behind one.
#include "features/history/caller_target.h"
#include "core/state/view_model.h"

#include <QHash>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::history {

class CallerPagesModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit CallerPagesModel(QObject* parent = nullptr);
    explicit CallerPagesModel(state::Container* container, QObject* parent = nullptr);
    ~CallerPagesModel() override;

    // Calls a page's caller: its focused call back through its line, else its number.
    Q_INVOKABLE void call(int page);
    // The page has gone.
    Q_INVOKABLE void forget(int page);
    // The page's target as the caller page takes it; its room id, empty for a caller.
    Q_INVOKABLE QVariant target(int page) const;
    Q_INVOKABLE QString roomId(int page) const;
    int open() const { return int(m_pages.size()); }

Q_SIGNALS:
    void pageRequested(int page, const QString& name, const QString& number, bool named);
    // Every page is to leave.
    void leave();

private:
    QHash<int, CallerTarget> m_pages;
};

} // namespace kivo::history
