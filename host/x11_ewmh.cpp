#include "x11_ewmh.h"

#include <QGuiApplication>
#include <QHash>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>

namespace kivo::host::x11 {

namespace {

// The screen part of DISPLAY (":0.1" is screen 1); Qt opens the display's default screen.
int defaultScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

template <typename Reply>
struct Freed {
    Reply* reply;
    ~Freed() { std::free(reply); }
    Reply* operator->() const { return reply; }
    explicit operator bool() const { return reply != nullptr; }
};

} // namespace

std::optional<Ewmh> Ewmh::forApplication()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const int screen = defaultScreen();
    auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    return Ewmh(c, it.data->root, screen);
}

Ewmh::Ewmh(xcb_connection_t* connection, Window root, int screen)
    : m_connection(connection)
    , m_root(root)
    , m_screen(screen)
{
}

Atom Ewmh::atom(const char* name) const
{
    // Atoms never change for the life of the server connection.
    static QHash<QByteArray, Atom> cache;
    const QByteArray key(name);
    if (auto found = cache.constFind(key); found != cache.constEnd())
        return *found;
    Freed<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(m_connection,
        xcb_intern_atom(m_connection, 0, key.size(), key.constData()), nullptr)};
    const Atom a = reply ? reply->atom : Atom(XCB_ATOM_NONE);
    if (a != XCB_ATOM_NONE)
        cache.insert(key, a);
    return a;
}

QList<Atom> Ewmh::atoms(Window window, const char* property) const
{
    QList<Atom> out;
    Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_ATOM, 0, 1024), nullptr)};
    if (!reply || reply->format != 32 || reply->type != XCB_ATOM_ATOM)
        return out;
    const auto* data = static_cast<const Atom*>(xcb_get_property_value(reply.reply));
    const int n = xcb_get_property_value_length(reply.reply) / 4;
    for (int i = 0; i < n; ++i)
        out << data[i];
    return out;
}

Window Ewmh::activeWindow() const
{
    Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1), nullptr)};
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) < 4)
        return 0;
    return *static_cast<const Window*>(xcb_get_property_value(reply.reply));
}

bool Ewmh::exists(Window window) const
{
    if (window == 0)
        return false;
    xcb_generic_error_t* error = nullptr;
    Freed<xcb_get_window_attributes_reply_t> reply{xcb_get_window_attributes_reply(m_connection,
        xcb_get_window_attributes(m_connection, window), &error)};
    std::free(error);
    return bool(reply);
}

void Ewmh::sendToRoot(Window window, Atom type, const std::uint32_t (&data)[5]) const
{
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    for (int i = 0; i < 5; ++i)
        event.data.data32[i] = data[i];
    xcb_send_event(m_connection, 0, m_root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
}

void Ewmh::activate(Window window, Window current) const
{
    sendToRoot(window, atom("_NET_ACTIVE_WINDOW"), {2, XCB_CURRENT_TIME, current, 0, 0});
    flush();
}

void Ewmh::changeState(Window window, bool on, Atom state) const
{
    sendToRoot(window, atom("_NET_WM_STATE"), {on ? 1u : 0u, state, 0, 2, 0});
}

void Ewmh::setStates(Window window, const QList<Atom>& states) const
{
    if (states.isEmpty()) {
        xcb_delete_property(m_connection, window, atom("_NET_WM_STATE"));
        return;
    }
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
        states.size(), states.constData());
}

std::optional<std::uint32_t> Ewmh::cardinal(Window window, const char* property) const
{
    Freed<xcb_get_property_reply_t> reply{xcb_get_property_reply(m_connection,
        xcb_get_property(m_connection, 0, window, atom(property), XCB_ATOM_CARDINAL, 0, 1), nullptr)};
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) < 4)
        return std::nullopt;
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.reply));
}

void Ewmh::setDesktop(Window window, std::uint32_t desktop) const
{
    // Mapped windows change desktop through the window manager; the property itself is read
    // only when a window is first managed, so it is written too.
    sendToRoot(window, atom("_NET_WM_DESKTOP"), {desktop, 2, 0, 0, 0});
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL,
        32, 1, &desktop);
}

bool Ewmh::selectionOwned(const QByteArray& selection) const
{
    Freed<xcb_get_selection_owner_reply_t> reply{xcb_get_selection_owner_reply(m_connection,
        xcb_get_selection_owner(m_connection, atom(selection.constData())), nullptr)};
    return reply && reply->owner != XCB_WINDOW_NONE;
}

bool Ewmh::compositorRunning() const { return selectionOwned("_NET_WM_CM_S" + QByteArray::number(m_screen)); }

bool Ewmh::systemTrayRunning() const
{
    return selectionOwned("_NET_SYSTEM_TRAY_S" + QByteArray::number(m_screen));
}

void Ewmh::flush() const { xcb_flush(m_connection); }

} // namespace kivo::host::x11
