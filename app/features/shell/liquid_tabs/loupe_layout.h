#pragma once
// LoupeLayout: places its children on the loupe's resting rectangle (the selection's slot in
// the area inside the padding, grown while lifted), again whenever the selection moves.
#include "tab_selection_object.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::liquid_tabs {

class LoupeLayout : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kivo::liquid_tabs::TabSelection* selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(qreal leftPadding MEMBER m_left WRITE setLeftPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal topPadding MEMBER m_top WRITE setTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal rightPadding MEMBER m_right WRITE setRightPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding MEMBER m_bottom WRITE setBottomPadding NOTIFY paddingChanged)
public:
    explicit LoupeLayout(QQuickItem* parent = nullptr);
    TabSelection* selection() const { return m_selection; }
    void setSelection(TabSelection* s);
    void setLeftPadding(qreal v) { setPadding(m_left, v); }
    void setTopPadding(qreal v) { setPadding(m_top, v); }
    void setRightPadding(qreal v) { setPadding(m_right, v); }
    void setBottomPadding(qreal v) { setPadding(m_bottom, v); }
    // Where the children are put, in this item's coordinates.
    QRectF loupeRect() const;

signals:
    void selectionChanged();
    void paddingChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void setPadding(qreal& field, qreal v);
    void relayout();

    QPointer<TabSelection> m_selection;
    QMetaObject::Connection m_subscription;
    qreal m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};

} // namespace kivo::liquid_tabs
