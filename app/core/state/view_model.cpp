/*
 * Both constructors only set up the two bases; the shorter one delegates with the app's container.
 */
#include "view_model.h"

namespace kivo::state {

ViewModel::ViewModel(QObject* parent)
    : ViewModel(Container::app(), parent)
{
}

ViewModel::ViewModel(Container* container, QObject* parent)
    : QObject(parent)
    , ContainerLink(container)
{
}

} // namespace kivo::state
