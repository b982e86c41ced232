#pragma once
// What the kit watches of other areas: the liquid-glass preference, the session's client
// (for pictures) and, through a small seam until the directory's provider exists,
// colleaguePhotosProvider: the directory's colleagues with photos, nothing while the
// directory has no value (to become directoryProvider).
#include "avatar_face.h"
#include "core/state/container.h"

namespace kivo::widgets {

// Whether the liquid-glass look is on (liquidGlassProvider); the caller is rebuilt when it
// changes.
bool useLiquidGlass(state::Ref& ref);

class ColleaguePhotosSeam : public state::Notifier<std::optional<std::vector<ColleaguePhoto>>> {
public:
    std::optional<std::vector<ColleaguePhoto>> build(state::Ref&) override { return std::nullopt; }
    void set(std::optional<std::vector<ColleaguePhoto>> v) { setState(std::move(v)); }
};
extern const state::NotifierProvider<ColleaguePhotosSeam> colleaguePhotosProvider;

} // namespace kivo::widgets
