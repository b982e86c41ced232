/*
 * Turns picture bytes into a square PNG by decoding one frame, cutting out its centre and scaling
 * that. squarePng and pickProfilePhoto share these steps. The second also caps the decoded size,
 * and hands a decoding failure to its callback instead of throwing.
 */
#include "profile_photo.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace kivo::platform {

namespace {
constexpr int kSide = 256;
constexpr int kPickLimit = 1600;

QImage decodeFirstFrame(const QByteArray& bytes, int limit = 0)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the stored orientation, so a photo taken sideways is upright before it is cropped.
    reader.setAutoTransform(true);
    if (limit > 0) {
        // Shrinks while decoding, keeping the shape: 4000 x 3000 is read as 1600 x 1200. A format
        // that gives no size up front is read in full.
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > limit || size.height() > limit))
            reader.setScaledSize(size.scaled(limit, limit, Qt::KeepAspectRatio));
    }
    QImage image = reader.read();
    if (image.isNull())
        throw PictureError("That file is not a picture.");
    return image;
}

QByteArray encodeSquare(const QImage& image)
{
    const int s = std::min(image.width(), image.height());
    // A 1600 x 1200 picture gives s = 1200 and a source starting at (200, 0).
    const QRect source((image.width() - s) / 2, (image.height() - s) / 2, s, s);
    QImage out(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        // The painter must end before the image is saved, hence the block.
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, kSide, kSide), image, source);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    out.save(&buffer, "PNG");
    return png;
}
} // namespace

QByteArray squarePng(const QByteArray& bytes) { return encodeSquare(decodeFirstFrame(bytes)); }

void pickProfilePhoto(const ImagePicker& picker,
    std::function<void(std::optional<QByteArray>, std::exception_ptr)> done)
{
    picker([done](std::optional<QByteArray> picked) {
        if (!picked)
            return done(std::nullopt, nullptr);
        try {
            done(encodeSquare(decodeFirstFrame(*picked, kPickLimit)), nullptr);
        } catch (...) {
            done(std::nullopt, std::current_exception());
        }
    });
}

std::optional<QByteArray> readPictureFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file gives empty bytes, not none, and fails later in decoding.
    return f.readAll();
}

} // namespace kivo::platform
