// What a list shows, from its provider's value: a reload, running or failed, keeps the rows.
#include "core/widgets/list_state.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace kivo;
using widgets::ListState;

namespace {

using Value = state::AsyncValue<QList<int>>;

// Checks how a provider's value, together with the filter's outcome, becomes the one state a list
// shows. A table pairs values in different stages of loading with the expected state, and a loop
// derives the emptiness argument from the rows each value still holds. The error built here stands
// for any failed load; its text plays no part in the result.
std::exception_ptr failure() { return std::make_exception_ptr(std::runtime_error("Could not reach the server.")); }

} // namespace

TEST(ListStateOf, FromTheProvidersValue)
{
    const Value rows = Value::data({1, 2});
    const Value none = Value::data({});
    struct Row {
        const char* label;
        Value value;
        // Says that the filter left no row to show, which matters when there are rows to filter:
        // loaded nothing stays Empty even when this is true.
        bool noneShown;
        ListState expected;
    };
    const Row rowsTable[] = {
        {"first load", Value::loading(), false, ListState::Loading},
        {"first load failed", Value::failure(failure()), false, ListState::Failed},
        {"loaded rows", rows, false, ListState::Rows},
        {"loaded nothing", none, false, ListState::Empty},
        {"the filter hides every row", rows, true, ListState::NoMatch},
        {"nothing at all, whatever the filter", none, true, ListState::Empty},
        {"reloading keeps the rows", rows.reloading(), false, ListState::Rows},
        {"a failed reload keeps the rows", rows.failed(failure()), false, ListState::Rows},
        {"a failed reload of nothing stays empty", none.failed(failure()), false, ListState::Empty},
        {"a failed reload keeps the filter's answer", rows.failed(failure()), true, ListState::NoMatch},
        {"a retry after a failure shows the failure until it answers", Value::failure(failure()).reloading(), false, ListState::Failed},
    };
    for (const Row& r : rowsTable) {
        const QList<int>* held = r.value.settled();
        // A null result counts as empty, and the null test must come first because the list is
        // read after it. A first load thus passes true as well, yet must give Loading or Failed
        // and not Empty.
        EXPECT_EQ(widgets::listStateOf(r.value, !held || held->isEmpty(), r.noneShown), r.expected) << r.label;
    }
}
