#pragma once
// ListState for QML: `model.listState === ListState.Rows`.
#include "list_state.h"

#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {
namespace ListStatesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(kivo::widgets::ListStates)
QML_NAMED_ELEMENT(ListState)
} // namespace ListStatesForeign
} // namespace kivo::widgets
