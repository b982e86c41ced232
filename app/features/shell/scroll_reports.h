#pragma once
// ScrollReports: tells the shell how the section's own list under it moves, for the narrow
// layout's bottom bar (folds on the way down) and the wide layout's bottom fade (more below).
// Only the outermost vertical lists are followed; a list nested in another never reports.
//
//   ScrollReports {
//       anchors.fill: parent
//       onReported: (kind, list, position, maximum, delta) => model.scrolled(kind, ...)
//       ListView { ... }
//   }
#include "core/widgets/outer_lists.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::shell {

class ScrollReports : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit ScrollReports(QQuickItem* parent = nullptr);

Q_SIGNALS:
    // kind: a HomeModel.ScrollKind. position and maximum count from the list's top (0); delta
    // is the move of this update.
    void reported(int kind, QQuickItem* list, double position, double maximum, double delta);

protected:
    void componentComplete() override;

private Q_SLOTS:
    void onMoved();
    void onStarted();
    void onEnded();
    void onResized();

private:
    std::vector<QMetaObject::Connection> follow(QQuickItem* list);
    void report(QQuickItem* list, int kind, double delta);

    widgets::OuterLists* m_lists;
    std::vector<std::pair<QPointer<QQuickItem>, double>> m_last; // each list's last position
};

} // namespace kivo::shell
