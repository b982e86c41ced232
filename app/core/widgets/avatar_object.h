/*
 * Carries avatar inputs from QML to the avatarFace function and its answer back as properties.
 * Writing an input sends inputChanged, the constructor's connection turns that into update, and
 * faceChanged or photoChanged then tells bindings to read again. The getters hand out stored
 * results and work out little beyond the lengths, which are fractions scaled by the size.
 */
#pragma once
// AvatarFace: what a PersonAvatar shows for its inputs, and the address of the photo,
// following the server's pictures and the directory.
#include "avatar_face.h"
#include "core/state/container.h"

#include <QColor>
#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace kivo::widgets {

class AvatarFaceObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AvatarFace)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY inputChanged)
    Q_PROPERTY(QString colorKey MEMBER m_colorKey NOTIFY inputChanged)
    Q_PROPERTY(bool hasIcon MEMBER m_hasIcon NOTIFY inputChanged)
    Q_PROPERTY(bool glass MEMBER m_glass NOTIFY inputChanged)
    Q_PROPERTY(QString username MEMBER m_username NOTIFY inputChanged)
    Q_PROPERTY(int version MEMBER m_version NOTIFY inputChanged)
    Q_PROPERTY(QString number MEMBER m_number NOTIFY inputChanged)
    Q_PROPERTY(bool dark MEMBER m_dark NOTIFY inputChanged)
    Q_PROPERTY(qreal size MEMBER m_size NOTIFY inputChanged)

    Q_PROPERTY(QString look READ look NOTIFY faceChanged)
    Q_PROPERTY(bool glassBackground READ glassBackground NOTIFY faceChanged)
    Q_PROPERTY(QColor top READ top NOTIFY faceChanged)
    Q_PROPERTY(QColor bottom READ bottom NOTIFY faceChanged)
    Q_PROPERTY(QString glyph READ glyph NOTIFY faceChanged)
    Q_PROPERTY(bool gradedGlyph READ gradedGlyph NOTIFY faceChanged)
    Q_PROPERTY(QColor glyphTop READ glyphTop NOTIFY faceChanged)
    Q_PROPERTY(QColor glyphBottom READ glyphBottom NOTIFY faceChanged)
    Q_PROPERTY(QColor hairline READ hairline NOTIFY faceChanged)
    Q_PROPERTY(QString monogram READ monogram NOTIFY faceChanged)
    Q_PROPERTY(qreal fontSize READ fontSize NOTIFY faceChanged)
    Q_PROPERTY(int fontWeight READ fontWeight NOTIFY faceChanged)
    Q_PROPERTY(qreal letterSpacing READ letterSpacing NOTIFY faceChanged)
    Q_PROPERTY(bool latinFont READ latinFont NOTIFY faceChanged)
    Q_PROPERTY(qreal raise READ raise NOTIFY faceChanged)
    Q_PROPERTY(QUrl photo READ photo NOTIFY photoChanged)
public:
    explicit AvatarFaceObject(QObject* parent = nullptr);

    QString look() const;
    bool glassBackground() const { return m_face.glassBackground; }
    QColor top() const { return m_face.top; }
    QColor bottom() const { return m_face.bottom; }
    QString glyph() const { return glyphName(m_face.glyph); }
    bool gradedGlyph() const { return m_face.gradedGlyph; }
    QColor glyphTop() const { return m_face.glyphTop; }
    QColor glyphBottom() const { return m_face.glyphBottom; }
    QColor hairline() const { return m_face.hairline; }
    QString monogram() const { return m_face.monogram; }
    // A size of 50 and a single-letter monogram, whose factor is 0.44, give 22.
    qreal fontSize() const { return m_face.fontFactor * m_size; }
    int fontWeight() const { return m_face.fontWeight; }
    qreal letterSpacing() const { return m_face.letterSpacing * m_size; }
    bool latinFont() const { return m_face.latinFont; }
    // A fraction of the font size, not of the avatar: at size 50 a two-letter Persian monogram is
    // set at 19 and raised by 0.15 × 19 = 2.85.
    qreal raise() const { return m_face.raise * fontSize(); }
    QUrl photo() const { return m_photo; }

signals:
    void inputChanged();
    void faceChanged();
    void photoChanged();

private:
    void update();
    // Run at the end of update and by both subscriptions; it sends photoChanged only when the
    // address differs, so an unrelated directory change doesn't reload the picture.
    void updatePhoto();

    // Written by QML through the MEMBER properties, which send inputChanged only on a real change.
    // Code in this class that assigns one directly has to send the signal itself, or the face
    // stays as it was.
    QString m_name, m_colorKey, m_username, m_number;
    bool m_hasIcon = false, m_glass = false, m_dark = false;
    int m_version = 0;
    // Until it is set, the font size, spacing and raise are 0.
    qreal m_size = 0;
    AvatarFace m_face;
    QUrl m_photo;
    state::Subscription m_photosSub, m_directorySub;
};

} // namespace kivo::widgets
