#include "kit_providers.h"

namespace kivo::widgets {

const state::NotifierProvider<LiquidGlassPreference> liquidGlassPreferenceProvider("liquidGlassPreference");
const state::NotifierProvider<AvatarSessionSeam> avatarSessionProvider("avatarSession");
const state::NotifierProvider<ColleaguePhotosSeam> colleaguePhotosProvider("colleaguePhotos");

bool useLiquidGlass(state::Ref& ref) { return ref.watch(liquidGlassPreferenceProvider); }

} // namespace kivo::widgets
