#pragma once
// The few EWMH conversations the host has with the X window manager: reading and changing a
// window's _NET_WM_STATE, asking which window is active and handing activation to another,
// and finding out whether a compositor or a system tray is running. Everything here talks to
// the X server through Qt's own xcb connection, so it sees what Qt sees.
#include <QByteArray>
#include <QList>
#include <QWindow>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace kivo::host::x11 {

using Window = std::uint32_t;
using Atom = std::uint32_t;

class Ewmh {
public:
    // Null when the application does not run on xcb.
    static std::optional<Ewmh> forApplication();

    Atom atom(const char* name) const;
    Window root() const { return m_root; }

    // The client window the window manager reports as active; 0 when none.
    Window activeWindow() const;
    // Whether a window with this id still exists on the server.
    bool exists(Window window) const;
    // Asks the window manager to activate `window`, as a direct user request (source 2), so
    // focus-stealing prevention does not refuse it.
    void activate(Window window, Window current) const;

    QList<Atom> atoms(Window window, const char* property) const;
    // Adds or removes one state of a mapped window through the window manager.
    void changeState(Window window, bool on, Atom state) const;
    // Writes the whole state list of a window that is not mapped; the window manager reads it
    // when the window is mapped.
    void setStates(Window window, const QList<Atom>& states) const;
    // One CARDINAL of a property; nullopt when not set.
    std::optional<std::uint32_t> cardinal(Window window, const char* property) const;
    // _NET_WM_DESKTOP: 0xFFFFFFFF means every desktop.
    std::optional<std::uint32_t> desktop(Window window) const { return cardinal(window, "_NET_WM_DESKTOP"); }
    void setDesktop(Window window, std::uint32_t desktop) const;

    bool selectionOwned(const QByteArray& selection) const;
    bool compositorRunning() const;
    bool systemTrayRunning() const;

    void flush() const;

private:
    Ewmh(xcb_connection_t* connection, Window root, int screen);
    void sendToRoot(Window window, Atom type, const std::uint32_t (&data)[5]) const;

    xcb_connection_t* m_connection;
    Window m_root;
    int m_screen;
};

} // namespace kivo::host::x11
