#pragma once
// What a PersonAvatar draws: its look, background, centre layer, monogram style and the
// address of the person's photo.
#include "monogram.h"

#include <QColor>
#include <QString>
#include <QUrl>
#include <optional>
#include <vector>

namespace kivo::widgets {

enum class AvatarLook { monogram, number, serviceCode };

struct AvatarInput {
    QString name;
    // What the monogram's colours are picked from, when the name is no steady key (a group's
    // title made from its people's names, joined as the language joins them); "": the name.
    QString colorKey;
    bool hasIcon = false;        // the caller gave its own glyph
    bool glass = false;
    std::optional<QString> username;
    int version = 0;
    std::optional<QString> number;
    bool dark = false;
};

struct AvatarFace {
    AvatarLook look = AvatarLook::monogram;
    bool glassBackground = false; // white at 5 % instead of a gradient
    QColor top, bottom;           // the background gradient
    Glyph glyph = Glyph::none;    // the service-code glyph (serviceCode look, or glass with a code)
    bool gradedGlyph = false;     // the glyph painted through glyphTop..glyphBottom
    QColor glyphTop, glyphBottom;
    QColor hairline;              // the service-code look's thin ring; invalid: none
    QString monogram;             // the monogram look's text
    double fontFactor = 0;        // font size as a fraction of the avatar's size
    int fontWeight = 600;
    double letterSpacing = 0;     // fraction of the avatar's size
    bool latinFont = false;       // Inter rather than the theme's font
    double raise = 0;             // moved up by this fraction of the font size
    bool operator==(const AvatarFace&) const = default;
};

AvatarFace avatarFace(const AvatarInput& in);

// Whether a name shown for a party is really its number: it begins with a digit (Latin,
// Persian or Arabic-Indic), "+", "*" or "#", marks of direction aside.
bool looksLikeNumber(const QString& name);

// A colleague's photo as the directory lists it.
struct ColleaguePhoto {
    QString extension;
    QString username;
    int avatarVersion = 0;
    bool operator==(const ColleaguePhoto&) const = default;
};

struct PhotoSource {
    QString username;
    int version = 0;
    bool operator==(const PhotoSource&) const = default;
};

// The given user name when its version is 1 or more, else the first colleague whose
// extension is the number exactly and who has a photo; nothing while the directory has
// no value.
std::optional<PhotoSource> photoSource(const std::optional<QString>& username, int version,
    const std::optional<QString>& number, const std::optional<std::vector<ColleaguePhoto>>& directory);

} // namespace kivo::widgets
