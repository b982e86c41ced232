#pragma once
// What the kit watches of other areas: the liquid-glass preference, and through small seams
// until those areas exist:
//  - avatarSessionProvider: the signed-in session's server and token, nothing when signed
//    out (to become apiProvider's KivoApi: server and authHeaders);
//  - colleaguePhotosProvider: the directory's colleagues with photos, nothing while the
//    directory has no value (to become directoryProvider).
#include "avatar_face.h"
#include "core/state/container.h"

namespace kivo::widgets {

// Whether the liquid-glass look is on (liquidGlassProvider); the caller is rebuilt when it
// changes.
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
