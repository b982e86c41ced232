#pragma once
// What a voice card offers: its owner's extra actions (calling back, an SMS to an outside
// caller, copying the share id) and the card's own (full size, heard or new, delete), as its row
// menu and as the two sides of its swipe. Labels are English; the views translate them.
#include <QList>
#include <QString>

namespace kivo::inbox {

struct VoiceCardFacts {
    QString number;          // the caller's number; "" for none (feedback recordings have none)
    bool internal = false;   // the caller is a colleague
    bool canSendSms = false; // the server named a channel to start SMS conversations on
    QString shareId;
    bool isNew = false;
};

// The names the view hands back to VoiceListModel::run.
enum class VoiceAction { callBack, message, copyId, fullSize, toggleHeard, remove };
QString actionName(VoiceAction action);

struct VoiceActionEntry {
    VoiceAction action;
    QString label;
    QString icon; // a glyph of the kit
    bool destructive = false;
    bool noFullSwipe = false; // a swipe across the whole row never fires it
    bool operator==(const VoiceActionEntry&) const = default;
};

// The owner's actions, in order: the swipe's leading side, and the first entries of the menu.
QList<VoiceActionEntry> voiceExtras(const VoiceCardFacts& facts);
// The right-click menu: the extras, "Full size", "Mark as heard" or "Mark as new", "Delete".
QList<VoiceActionEntry> voiceMenu(const VoiceCardFacts& facts);
// The swipe's trailing side: "Heard" or "New", then "Delete".
QList<VoiceActionEntry> voiceTrailing(const VoiceCardFacts& facts);

} // namespace kivo::inbox
