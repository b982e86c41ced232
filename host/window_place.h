#pragma once
// The main window's size and place, kept across restarts in window.json of the application's
// data folder. Only the window's own form counts: the banner, a minimised or hidden window and
// the moments in between leave the saved place as it was.
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QWindow;

namespace kivo::host {

struct WindowPlace {
    QRect frame;
    bool maximized = false;
    bool operator==(const WindowPlace&) const = default;
};

std::optional<WindowPlace> readWindowPlace(const QString& path);
// Returns "" or what failed.
QString writeWindowPlace(const QString& path, const WindowPlace& place);

// The saved frame as it may be used on the screens there are now (their available areas):
// none when no part of it of at least `grip` x `grip` lies on one (a screen that is gone);
// else no larger than that screen, at least `minimum`, and moved inside it.
std::optional<QRect> fitToScreens(const QRect& frame, const QList<QRect>& available, const QSize& minimum, int grip = 48);

class WindowPlaceKeeper : public QObject {
public:
    // `isBanner`: whether the window is the call banner now.
    WindowPlaceKeeper(QWindow* window, QString path, std::function<bool()> isBanner);
    ~WindowPlaceKeeper() override;

    // Puts the window where it was last time, before it is first shown; does nothing when
    // nothing usable was saved.
    void restore();

private:
    // The window's place now, when it is in its own form.
    std::optional<WindowPlace> current() const;
    void keep();

    QWindow* m_window;
    QString m_path;
    std::function<bool()> m_isBanner;
    std::optional<WindowPlace> m_saved;
    // A drag or a resize changes the frame many times: it is written once it rests.
    QTimer m_rest;
};

} // namespace kivo::host
