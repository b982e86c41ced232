#pragma once
// The window manager of the main window: the one place App changes the window's size,
// position, visibility and behaviour. Everything the desktop coordinator and the shell do to
// the window goes through here.
#include "core/state/container.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QQuickWindow>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QQuickWindow;
class QScreen;

namespace kivo::platform {

// The primary display's full size and the part not covered by panels and docks.
struct DisplayInfo {
    QSizeF size;
    std::optional<QSizeF> visibleSize;
    std::optional<QPointF> visiblePosition; // the top left corner of the visible part
};
DisplayInfo primaryDisplay();

// Width and height at 90 % of the visible area, capped at 1200 x 780; a size that is not a
// number takes the cap.
QSizeF initialWindowSize(const DisplayInfo& display);

enum class TitleBarStyle { Normal, Hidden };

struct WindowOptions {
    std::optional<QSizeF> size;
    bool center = false;
    std::optional<QSizeF> minimumSize;
    std::optional<QSizeF> maximumSize;
    QString title;
    TitleBarStyle titleBarStyle = TitleBarStyle::Normal;
    bool windowButtonVisible = true;
    std::optional<bool> alwaysOnTop;
    std::optional<bool> skipTaskbar;
};

// Its operations are virtual so tests of the code that drives the window can record them.
class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QQuickWindow* window, QObject* parent = nullptr);

    QQuickWindow* window() const { return m_window; }

    // Applies the options, then calls `ready` once the window can be shown.
    void waitUntilReadyToShow(const WindowOptions& options, std::function<void()> ready);
    void applyOptions(const WindowOptions& options);

    virtual void show();
    virtual void hide();
    virtual void focus();
    virtual void minimize();
    virtual void restore();
    // Ends the application.
    virtual void destroy();

    virtual QRectF bounds() const;
    virtual void setBounds(const QRectF& bounds);
    virtual void setPosition(const QPointF& topLeft);
    virtual void setSize(const QSizeF& size);
    virtual void setMinimumSize(const QSizeF& size);
    virtual void setMaximumSize(const QSizeF& size);
    void center();

    virtual bool isVisible() const;
    virtual bool isMinimized() const;
    virtual bool isFocused() const;

    virtual void setAlwaysOnTop(bool on);
    virtual bool isAlwaysOnTop() const;
    virtual void setResizable(bool on);
    bool isResizable() const { return m_resizable; }
    virtual void setSkipTaskbar(bool on);
    bool isSkipTaskbar() const { return m_skipTaskbar; }
    // With prevent-close on, a close request only emits closeRequested.
    virtual void setPreventClose(bool on) { m_preventClose = on; }
    bool isPreventClose() const { return m_preventClose; }
    void setTitle(const QString& title);
    virtual void setWindowButtonsVisible(bool on) { m_windowButtons = on; Q_EMIT windowButtonsVisibleChanged(); }
    bool windowButtonsVisible() const { return m_windowButtons; }

    // Moves the window with the pointer, for the drag areas of a frameless window.
    void startDrag();

Q_SIGNALS:
    void closeRequested();
    void focusChanged(bool focused);
    void visibilityChanged(bool visible);
    void minimizedChanged(bool minimized);
    void moved();
    void resized();
    void windowButtonsVisibleChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void lockSize(const QSize& size);
    QPointer<QQuickWindow> m_window;
    bool m_preventClose = false;
    bool m_resizable = true;
    bool m_skipTaskbar = false;
    bool m_windowButtons = true;
    QSize m_minimum;
    QSize m_maximum;
};

// The main window's manager, given by the entry point; none where there is no window (tools).
extern const state::Provider<WindowManager*> windowManagerProvider;

} // namespace kivo::platform
