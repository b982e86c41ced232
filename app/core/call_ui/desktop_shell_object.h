#pragma once
// The desktop coordinator for QML: the window's form and the operations the banner view, the
// menus and the window's own buttons call.
//
//   DesktopShell.fitBanner(content.implicitHeight)   // the banner view, after each layout
//   DesktopShell.openFromBanner()                    // the banner's open action
//   DesktopShell.hideToTray(); DesktopShell.quit()   // Close Window, Quit
#include "core/state/view_model.h"

#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>

namespace kivo::call_ui {

class DesktopShellObject : public kivo::state::ViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopShell)
    QML_SINGLETON
    Q_PROPERTY(bool banner READ banner NOTIFY modeChanged)
    Q_PROPERTY(bool bannerGlass READ bannerGlass CONSTANT)
    // The clear margin around the banner inside its window, where its shadow falls.
    Q_PROPERTY(qreal bannerShadow READ bannerShadow CONSTANT)
public:
    explicit DesktopShellObject(QObject* parent = nullptr);
    // Tests give their own container.
    DesktopShellObject(state::Container* container, QObject* parent = nullptr);
    static DesktopShellObject* create(QQmlEngine*, QJSEngine*) { return new DesktopShellObject; }

    bool banner() const { return m_banner; }
    bool bannerGlass() const;
    qreal bannerShadow() const;

    Q_INVOKABLE void showWindow();
    Q_INVOKABLE void openFromBanner();
    Q_INVOKABLE void hideToTray();
    Q_INVOKABLE void quit();
    Q_INVOKABLE void fitBanner(qreal height);

Q_SIGNALS:
    void modeChanged();

private:
    bool m_banner = false;
};

} // namespace kivo::call_ui
