#pragma once
// ScrollBarInstaller: gives every scrolling list of its window (a ListView, a GridView, a
// Flickable; in pages, sheets and popups alike) the kit's scroll bar, so no list adds one of
// its own. The root view installs it once, as KivoScrollBehavior:
//
//   KivoScrollBehavior {}        // anywhere in the window; it looks after the whole window
//
// Lists that already have a bar of their own keep it; lists the user cannot scroll
// (interactive: false) get none. A list scrolling across gets its bar along the bottom.
//
// New lists are looked for after the window has drawn a frame (nothing new can be on screen
// without one), at most every kRescanMs while frames keep coming, and never while it rests.
#include "core/state/clock.h"

#include <QDateTime>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivo::widgets {

class ScrollBarInstaller : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The bar to give each list (a KivoScrollBar).
    Q_PROPERTY(QQmlComponent* bar READ bar WRITE setBar NOTIFY barChanged)
    // How many lists have been given a bar, for the tests and the log.
    Q_PROPERTY(int equipped READ equipped NOTIFY equippedChanged)
public:
    static constexpr int kRescanMs = 200;

    explicit ScrollBarInstaller(QQuickItem* parent = nullptr);
    ~ScrollBarInstaller() override;

    QQmlComponent* bar() const { return m_bar; }
    void setBar(QQmlComponent* bar);
    int equipped() const { return m_equipped; }

    // Looks through the window now (tests; the window's frames call it otherwise).
    Q_INVOKABLE void scan();

signals:
    void barChanged();
    void equippedChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void componentComplete() override;

private:
    void follow(QQuickWindow* window);
    void onFrame();
    bool equip(QQuickItem* flickable, Qt::Orientation orientation);

    QQmlComponent* m_bar = nullptr;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QQmlAttachedPropertiesFunc m_attached = nullptr;
    std::shared_ptr<state::Clock> m_clock;
    QDateTime m_lastScan;
    std::shared_ptr<state::Timer> m_pending;
    bool m_queued = false;
    int m_equipped = 0;
};

} // namespace kivo::widgets
