#pragma once
// What the kit watches of other areas, through small seams until those areas exist:
//  - liquidGlassPreferenceProvider: the liquid-glass preference (to become the language
//    area's liquidGlassProvider);
//  - avatarSessionProvider: the signed-in session's server and token, nothing when signed
//    out (to become apiProvider's KivoApi: server and authHeaders);
//  - colleaguePhotosProvider: the directory's colleagues with photos, nothing while the
//    directory has no value (to become directoryProvider).
#include "avatar_face.h"
#include "core/state/container.h"

namespace kivo::widgets {

class LiquidGlassPreference : public state::Notifier<bool> {
public:
    bool build(state::Ref&) override { return true; }
    void set(bool on) { setState(on); }
};
extern const state::NotifierProvider<LiquidGlassPreference> liquidGlassPreferenceProvider;

// Whether the liquid-glass look is on; the caller is rebuilt when it changes.
bool useLiquidGlass(state::Ref& ref);

struct AvatarSession {
    QString server; // scheme, host and port
    QString token;
    bool operator==(const AvatarSession&) const = default;
};

class AvatarSessionSeam : public state::Notifier<std::optional<AvatarSession>> {
public:
    std::optional<AvatarSession> build(state::Ref&) override { return std::nullopt; }
    void set(std::optional<AvatarSession> s) { setState(std::move(s)); }
};
extern const state::NotifierProvider<AvatarSessionSeam> avatarSessionProvider;

class ColleaguePhotosSeam : public state::Notifier<std::optional<std::vector<ColleaguePhoto>>> {
public:
    std::optional<std::vector<ColleaguePhoto>> build(state::Ref&) override { return std::nullopt; }
    void set(std::optional<std::vector<ColleaguePhoto>> v) { setState(std::move(v)); }
};
extern const state::NotifierProvider<ColleaguePhotosSeam> colleaguePhotosProvider;

} // namespace kivo::widgets
