#pragma once
// PullRefreshState: PullRefresh for a view (the state of PullToRefresh).
#include "pull_refresh.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class PullRefreshState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
    Q_PROPERTY(qreal trigger READ trigger CONSTANT)
    Q_PROPERTY(qreal indicatorHeight READ indicatorHeight CONSTANT)
public:
    explicit PullRefreshState(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
    bool refreshing() const { return m_pull.refreshing(); }
    qreal trigger() const { return PullRefresh::kTrigger; }
    qreal indicatorHeight() const { return PullRefresh::kIndicatorHeight; }

    // The list is pulled `overscroll` past its top; true when this starts a reload.
    Q_INVOKABLE bool pulled(qreal overscroll)
    {
        const bool was = m_pull.refreshing();
        const bool start = m_pull.pulled(overscroll);
        if (was != m_pull.refreshing())
            emit changed();
        return start;
    }
    Q_INVOKABLE void finished(qreal overscroll)
    {
        m_pull.finished(overscroll);
        emit changed();
    }
    Q_INVOKABLE qreal progress(qreal overscroll) const { return m_pull.progress(overscroll); }
    // The room above the list for a floating header `header` high and a list padding.
    Q_INVOKABLE qreal spacer(qreal header, qreal padding) const { return pullLayout(header, padding).spacer; }
    Q_INVOKABLE qreal listPadding(qreal header, qreal padding) const { return pullLayout(header, padding).topPadding; }

signals:
    void changed();

private:
    PullRefresh m_pull;
};

} // namespace kivo::widgets
