/*
 * Shows the app's icon in the desktop's tray, or stands in with one that does nothing. The
 * provider picks which, so callers use the same interface either way. Presses and menu clicks come
 * back as TrayIcon's signals.
 */
#include "tray_icon.h"

#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>

namespace kivo::call_ui {

namespace {

class SystemTray : public TrayIcon {
public:
    SystemTray()
    {
        m_icon.setContextMenu(&m_menu);
        QObject::connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
            // A right press opens the context menu by itself.
            if (r != QSystemTrayIcon::Context)
                Q_EMIT pressed();
        });
    }
    bool available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
    void setIcon(const QString& asset) override
    {
        m_icon.setIcon(QIcon(asset));
        // Also brings the icon back after remove(), which only hides it.
        m_icon.show();
    }
    void setToolTip(const QString& text) override { m_icon.setToolTip(text); }
    void setMenu(const QList<TrayMenuItem>& items) override
    {
        // clear() deletes the actions this menu owns, and their connections go with them.
        m_menu.clear();
        for (const TrayMenuItem& item : items) {
            if (item.separator()) {
                m_menu.addSeparator();
                continue;
            }
            QAction* action = m_menu.addAction(item.label);
            action->setEnabled(item.enabled);
            const QString id = item.id;
            QObject::connect(action, &QAction::triggered, this, [this, id] { Q_EMIT menuItemClicked(id); });
        }
    }
    void popUpMenu() override
    {
        // Where the desktop gives no geometry for the icon, the menu opens at the pointer.
        const QRect at = m_icon.geometry();
        m_menu.popup(at.isValid() ? at.bottomLeft() : QCursor::pos());
    }
    void remove() override { m_icon.hide(); }

private:
    // Declared before the icon so that it is destroyed after it: setContextMenu does not take
    // ownership, and the icon points to this menu.
    QMenu m_menu;
    QSystemTrayIcon m_icon;
};

// Where the host runs no widgets application there is no tray to show an icon in.
class NoTray : public TrayIcon {
public:
    bool available() const override { return false; }
    void setIcon(const QString&) override {}
    void setToolTip(const QString&) override {}
    void setMenu(const QList<TrayMenuItem>&) override {}
    void popUpMenu() override {}
    void remove() override {}
};

} // namespace

const state::Provider<std::shared_ptr<TrayIcon>> trayIconProvider("trayIcon", [](state::Ref&) {
    // QMenu is a widget and needs a QApplication, so SystemTray may be built only in this branch.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return std::shared_ptr<TrayIcon>(std::make_shared<SystemTray>());
    return std::shared_ptr<TrayIcon>(std::make_shared<NoTray>());
});

} // namespace kivo::call_ui
