#pragma once
// Small helpers shared by the media engine's GStreamer code.
#include <gst/gst.h>
#include <QString>
#include <functional>

namespace kivo::media::gst {

// Initialises GStreamer once per process.
void ensureInit();

// Loads the plugins a call uses and makes the process's DTLS certificate, once per process, on
// a worker thread: otherwise the first call's answer waits for them (most of a second on a
// busy machine).
void warmUp();

// Runs fn on the Qt event loop, later. Callable from any GStreamer thread; this is how every
// GStreamer callback reaches our state.
void post(std::function<void()> fn);

// Owns one reference of a GObject or GstMiniObject-like pointer.
template <class T, void (*Unref)(T*)>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : m_p(o.release()) {}
    Ref& operator=(Ref&& o) noexcept { reset(o.release()); return *this; }
    ~Ref() { reset(); }
    T* get() const { return m_p; }
    T* release() { T* p = m_p; m_p = nullptr; return p; }
    void reset(T* p = nullptr) { if (m_p) Unref(m_p); m_p = p; }
    explicit operator bool() const { return m_p != nullptr; }
private:
    T* m_p = nullptr;
};

inline void unrefObject(GstElement* e) { gst_object_unref(e); }
inline void unrefPad(GstPad* p) { gst_object_unref(p); }
inline void unrefCaps(GstCaps* c) { gst_caps_unref(c); }
inline void unrefStructure(GstStructure* s) { gst_structure_free(s); }
using ElementRef = Ref<GstElement, unrefObject>;
using PadRef = Ref<GstPad, unrefPad>;
using CapsRef = Ref<GstCaps, unrefCaps>;
using StructureRef = Ref<GstStructure, unrefStructure>;

// Creates an element; the name may be empty. Returns nullptr when the plugin is missing.
GstElement* make(const char* factory, const char* name = nullptr);

QString toQString(const gchar* s);

} // namespace kivo::media::gst
