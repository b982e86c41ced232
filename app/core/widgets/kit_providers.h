#pragma once
// What the kit watches of other areas: the liquid-glass preference, and through seams that
// the app binds the server's pictures (avatarPhotosProvider) and the directory's colleagues
// with photos (colleaguePhotosProvider).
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

// The colleagues of the directory who have a photo, for the avatars that know only a number;
// nothing while the directory has no value. The app binds the session's directory here.
using ColleaguePhotos = std::optional<std::vector<ColleaguePhoto>>;
extern const state::Provider<ColleaguePhotos> colleaguePhotosProvider;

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
