#pragma once
// What the chat composer does with a key, which characters typed elsewhere on the chat screen
// it takes, and when its text may be sent. The field itself only asks these rules.
#include <QString>

namespace kivo::inbox {

// Longer text is refused as it is typed; no counter is shown.
inline constexpr int maxMessageLength = 4000;

// A key that reaches the focused composer.
struct ComposerKey {
    bool down = false;      // a key-down event (auto-repeats included)
    bool enter = false;     // Return or the keypad's Enter
    bool shift = false;
    bool composing = false; // an input method holds uncommitted text
};

enum class ComposerKeyVerdict {
    pass, // the field handles it (a line break, the input method, any other key)
    send, // the screen sends, and the key inserts nothing, even when nothing is sent
};

ComposerKeyVerdict composerKey(const ComposerKey& key);

// A key typed on the chat screen while the composer does not hold the focus.
struct StrayKey {
    bool down = false;
    bool composerFocused = false;
    bool searchOpen = false;
    bool commandHeld = false; // Ctrl, Meta or Alt
    QString text;
};

// The character to put into the composer, or an empty text to leave the key alone.
QString strayCharacter(const StrayKey& key);

// The text after an edit, cut back to the length limit without splitting a surrogate pair.
QString limitMessage(const QString& text);

// The trimmed text is not blank and no send is in flight.
bool canSend(const QString& text, bool sending);

} // namespace kivo::inbox
