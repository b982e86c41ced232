#pragma once
// FocusWatch: follows the window's keyboard focus for the focus frame (FocusFrame.qml). It
// lies over the item that has the focus, above everything the window shows (pop-ups too),
// and is shown only while the user moves with the keyboard: Tab and Shift+Tab turn the frame
// on, a mouse press or a touch turns it off, as a pointer user sees where they click.
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class FocusWatch : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // The corner radius of the item with the focus (its own `radius`, else its background's).
    Q_PROPERTY(qreal targetRadius READ targetRadius NOTIFY targetRadiusChanged)
    // The item with the focus while the frame is shown, else null.
    Q_PROPERTY(QQuickItem* target READ target NOTIFY shownChanged)
public:
    explicit FocusWatch(QQuickItem* parent = nullptr);

    bool shown() const { return m_shown; }
    qreal targetRadius() const { return m_radius; }
    QQuickItem* target() const { return m_shown ? m_target.data() : nullptr; }

signals:
    void shownChanged();
    void targetRadiusChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);
    void place();

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_target;
    QList<QMetaObject::Connection> m_connections;
    bool m_keyboard = false;
    bool m_shown = false;
    qreal m_radius = 0;
};

} // namespace kivo::widgets
