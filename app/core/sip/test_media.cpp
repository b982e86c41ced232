/*
 * Turns the comma-separated test setting into engine options, part by part from the left. A later
 * tone or WAV part replaces an earlier input, and the first bad part discards everything gathered.
 */
#include "test_media.h"

namespace kivo::sip {

TestMedia parseTestMedia(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    media::EngineOptions options;
    for (const QString& raw : text.split(QLatin1Char(','))) {
        const QString part = raw.trimmed();
        if (part == QLatin1String("loopback-ice")) {
            options.loopbackIce = true;
        } else if (part.startsWith(QLatin1String("tone:"))) {
            bool ok = false;
            // For "tone:660" the text after the 5-character prefix gives 660.
            options.toneHz = part.mid(5).toDouble(&ok);
            if (!ok || options.toneHz <= 0)
                return {std::nullopt, QStringLiteral("tone:HZ needs a frequency")};
            options.input = media::InputMode::Tone;
        } else if (part.startsWith(QLatin1String("wav:")) && part.size() > 4) {
            options.input = media::InputMode::WavFile;
            options.inputWav = part.mid(4);
        } else if (part.startsWith(QLatin1String("record:")) && part.size() > 7) {
            options.recordPath = part.mid(7);
        } else {
            // An empty file name or a stray comma also ends here.
            return {std::nullopt, QStringLiteral("unknown part \"%1\"").arg(part)};
        }
    }
    return {options, {}};
}

} // namespace kivo::sip
