#pragma once
// What a list shows: the one state every list's view model reports as `listState` and its view
// compares with `ListState.Rows` and the others (Kivo.Widgets).
//
// A list that has rows shows them, also while it reloads and after a reload failed: the
// failure then stands beside the rows as the model's `errorText`, not as Failed. Failed is a
// list that could not load at all, Loading one that has nothing yet.
#include "core/state/async_value.h"

#include <QObject>

namespace kivo::widgets {

namespace ListStates {
Q_NAMESPACE
// NoMatch: there are rows, but the filter or search the user chose hides every one (its own
// words and a way out of the filter, where Empty says there is nothing at all yet).
enum ListState { Loading, Failed, Empty, NoMatch, Rows };
Q_ENUM_NS(ListState)
} // namespace ListStates
using ListStates::ListState;

// `hasData`: the list has loaded once (what it held may be kept through a reload);
// `failed`: its last load failed; `empty`: it holds nothing; `noneShown`: the user's filter
// hides all it holds.
ListState listStateOf(bool hasData, bool failed, bool empty, bool noneShown = false);

template <class T>
ListState listStateOf(const state::AsyncValue<T>& value, bool empty, bool noneShown = false)
{
    return listStateOf(value.settled() != nullptr, value.hasError(), empty, noneShown);
}

} // namespace kivo::widgets
