/*
 * Until something is bound to them, both seams answer with nothing: no colleagues, and a null
 * photo source, with which avatars show no photo.
 */
#include "kit_providers.h"

#include "core/l10n/preference_providers.h"

namespace kivo::widgets {

const state::Provider<ColleaguePhotos> colleaguePhotosProvider("colleaguePhotos",
    [](state::Ref&) { return ColleaguePhotos(); });

const state::Provider<std::shared_ptr<const AvatarPhotos>> avatarPhotosProvider("avatarPhotos",
    [](state::Ref&) { return std::shared_ptr<const AvatarPhotos>(); });

bool useLiquidGlass(state::Ref& ref) { return ref.watch(l10n::liquidGlassProvider); }

} // namespace kivo::widgets
