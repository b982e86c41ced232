/*
 * Copies the view's animated values into a ToastMotionInput and has toastFrame compute the frame
 * afresh on every call.
 */
#include "toast_motion.h"

namespace kivo::widgets {

ToastMotion::ToastMotion(QObject* parent)
    : QObject(parent)
{
}

ToastFrame ToastMotion::frame() const
{
    ToastMotionInput in;
    in.open = m_open;
    in.swap = m_swap;
    in.shake = m_shake;
    in.targetWidth = m_target;
    // A negative value leaves the optional empty, so toastFrame takes the target width as it is.
    if (m_morphFrom >= 0)
        in.morphFrom = m_morphFrom;
    in.height = m_height;
    in.dragOffset = m_drag;
    in.error = m_error;
    in.reducedMotion = m_reduced;
    return toastFrame(in);
}

} // namespace kivo::widgets
