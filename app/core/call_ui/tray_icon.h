#pragma once
// The tray icon with its menu: the way back to a window that the user closed, and to quitting.
// The desktop coordinator fills it; the icon reports presses and menu clicks by item id.
#include "core/state/container.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

namespace kivo::call_ui {

struct TrayMenuItem {
    QString id;    // what a click reports
    QString label; // as shown; empty for a separator
    QString key;   // what the item does ("show", "quit"); empty for none
    bool enabled = false;
    bool separator() const { return label.isEmpty(); }
    bool operator==(const TrayMenuItem&) const = default;
};

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Whether the desktop shows tray icons at all; without one a hidden window is out of reach.
    virtual bool available() const = 0;
    // `asset`: a resource path of the icon's picture.
    virtual void setIcon(const QString& asset) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setMenu(const QList<TrayMenuItem>& items) = 0;
    // Opens the menu at the icon without bringing the window forward.
    virtual void popUpMenu() = 0;
    virtual void remove() = 0;

Q_SIGNALS:
    void pressed(); // a press on the icon, any button
    void menuItemClicked(const QString& id);
};

// The tray icon of the app: the desktop's tray when the host runs a widgets application, else
// an icon that is never shown. Tests override it.
extern const state::Provider<std::shared_ptr<TrayIcon>> trayIconProvider;

} // namespace kivo::call_ui
