#include "gst_runtime.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace kivo::media::gst {

void ensureInit()
{
    static const bool done = [] {
        gst_init(nullptr, nullptr);
        return true;
    }();
    (void)done;
}

void post(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

GstElement* make(const char* factory, const char* name)
{
    return gst_element_factory_make(factory, name);
}

QString toQString(const gchar* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace kivo::media::gst
