/*
 * Checks in order of precedence: loaded data outranks a failed reload, and an empty list outranks
 * the filter.
 */
#include "list_state.h"

namespace kivo::widgets {

ListState listStateOf(bool hasData, bool failed, bool empty, bool noneShown)
{
    if (!hasData)
        return failed ? ListState::Failed : ListState::Loading;
    if (empty)
        return ListState::Empty;
    return noneShown ? ListState::NoMatch : ListState::Rows;
}

} // namespace kivo::widgets
