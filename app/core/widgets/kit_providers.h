#pragma once
// What the kit watches of other areas: the liquid-glass preference, and through seams the
// server's pictures (avatarPhotosProvider) and, until the directory's provider exists,
// colleaguePhotosProvider: the directory's colleagues with photos, nothing while the
// directory has no value (to become directoryProvider).
#include "avatar_face.h"
#include "core/state/container.h"

#include <QByteArray>
#include <QUrl>
#include <functional>
#include <memory>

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

// People's photos, from whoever holds the server's pictures (the app binds the signed-in
// session's here). Null while there are none to have (signed out): avatars show no photo.
struct AvatarPhotos {
    // The address of a person's photo; a new picture version is a new address.
    std::function<QUrl(const QString& username, int version)> address;
    // The picture at `address`, answered once: its bytes, or nothing when it cannot be had.
    std::function<void(const QUrl& address, std::function<void(const QByteArray&)> done)> fetch;
};
extern const state::Provider<std::shared_ptr<const AvatarPhotos>> avatarPhotosProvider;

} // namespace kivo::widgets
