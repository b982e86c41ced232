/*
 * Keeps the face and the photo address in step with the inputs. An input change runs update, which
 * rebuilds the whole face and then the photo; a change of either provider runs updatePhoto alone,
 * so the face isn't computed again.
 */
#include "avatar_object.h"

#include "kit_providers.h"
#include "core/theme/theme_inputs.h"

namespace kivo::widgets {

namespace {
std::optional<QString> given(const QString& s) { return s.isEmpty() ? std::nullopt : std::optional<QString>(s); }
} // namespace

AvatarFaceObject::AvatarFaceObject(QObject* parent)
    : QObject(parent)
{
    connect(this, &AvatarFaceObject::inputChanged, this, &AvatarFaceObject::update);
    state::Container& c = theme::appContainer();
    m_photosSub = c.listen(avatarPhotosProvider, [this](const auto&) { updatePhoto(); });
    m_directorySub = c.listen(colleaguePhotosProvider, [this](const auto&) { updatePhoto(); });
    update();
}

QString AvatarFaceObject::look() const
{
    switch (m_face.look) {
    case AvatarLook::number:
        return QStringLiteral("number");
    case AvatarLook::serviceCode:
        return QStringLiteral("serviceCode");
    case AvatarLook::monogram:
        break;
    }
    return QStringLiteral("monogram");
}

void AvatarFaceObject::update()
{
    AvatarInput in;
    in.name = m_name;
    in.colorKey = m_colorKey;
    in.hasIcon = m_hasIcon;
    in.glass = m_glass;
    in.username = given(m_username);
    in.version = m_version;
    in.number = given(m_number);
    in.dark = m_dark;
    m_face = avatarFace(in);
    // Sent even when the new face equals the old one, because fontSize, letterSpacing and raise
    // also depend on m_size, which is no part of AvatarFace.
    emit faceChanged();
    updatePhoto();
}

void AvatarFaceObject::updatePhoto()
{
    state::Container& c = theme::appContainer();
    const auto photos = c.read(avatarPhotosProvider);
    // The directory is only consulted when a number is given.
    const auto directory = m_number.isEmpty() ? std::nullopt : c.read(colleaguePhotosProvider);
    const auto source = photoSource(given(m_username), m_version, given(m_number), directory);
    // An empty address stands for no photo: nobody was found, or the pictures provider has no
    // value.
    const QUrl next = source && photos ? photos->address(source->username, source->version) : QUrl();
    if (next == m_photo)
        return;
    m_photo = next;
    emit photoChanged();
}

} // namespace kivo::widgets
