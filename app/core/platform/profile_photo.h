#pragma once
// The profile photo: a picture the user picks, made into the 256 x 256 PNG the server stores.
#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

namespace kivo::platform {

class PictureError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The PNG bytes of a 256 x 256 picture of the centred square of the image (the side is the
// smaller of width and height). Throws PictureError when the bytes are no picture.
QByteArray squarePng(const QByteArray& bytes);

// The platform's image picker: asks the user for one picture file and answers its bytes, or
// none when the user cancels. The desktop's picker is a file dialog owned by the settings
// screen, which hands it in.
using ImagePicker = std::function<void(std::function<void(std::optional<QByteArray>)>)>;

// The picked picture, limited to 1600 x 1600, as squarePng; none when the user cancels.
// `done` gets the PNG, none, or the failure to decode.
void pickProfilePhoto(const ImagePicker& picker,
    std::function<void(std::optional<QByteArray> png, std::exception_ptr error)> done);

// The bytes of a picture file the picker chose; none when it cannot be read.
std::optional<QByteArray> readPictureFile(const QString& path);

} // namespace kivo::platform
