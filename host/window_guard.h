#pragma once
// Keeps the main window reachable and readable on desktops that lack a tray or a compositor.
// Without a system tray a closed window could not be brought back from anywhere but a new
// launch, so closing minimises it instead. Without a compositor the transparent parts of the
// window would show as black, so the window gets the palette's window colour instead.
#include <QObject>
#include <QPointer>

class QQuickWindow;

namespace kivo::host {

// Whether a tray host runs: a StatusNotifierItem host on the session bus or an XEmbed tray on
// the X screen.
bool systemTrayAvailable();
// Whether windows are composited; true off X11, where every desktop composites.
bool compositorRunning();

// Tells a quit's closing of the windows from the user's closing.
class QuitWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool on = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class WindowGuard : public QObject {
    Q_OBJECT
public:
    // Install before App's own filters, so App's close handling is asked first.
    explicit WindowGuard(QQuickWindow* window);
    void updateBackground();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> m_window;
    QuitWatch* m_quitting;
};

} // namespace kivo::host
