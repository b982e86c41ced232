/*
 * Turns the facts about a voice card into the actions its menu and swipe offer. voiceExtras()
 * picks entries by the facts, voiceMenu() adds the card's own after them, and voiceTrailing()
 * builds the swipe's other side. Nothing is stored, so the lists have to be asked for again when a
 * fact such as isNew changes.
 */
#include "voice_card_actions.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

QString actionName(VoiceAction action)
{
    switch (action) {
    case VoiceAction::callBack:
        return u"callBack"_s;
    case VoiceAction::message:
        return u"message"_s;
    case VoiceAction::copyId:
        return u"copyId"_s;
    case VoiceAction::fullSize:
        return u"fullSize"_s;
    case VoiceAction::toggleHeard:
        return u"toggleHeard"_s;
    // Leaves the switch for the return below, which gives the function a result on every path.
    // With no default case, compilers can warn about an action left out.
    case VoiceAction::remove:
        break;
    }
    return u"remove"_s;
}

QList<VoiceActionEntry> voiceExtras(const VoiceCardFacts& f)
{
    QList<VoiceActionEntry> out;
    // A number is enough here, so a colleague can be called back too, though not sent an SMS.
    if (!f.number.isEmpty())
        out.append({VoiceAction::callBack, u"Call back"_s, u"phone"_s});
    // A colleague is reached by chat from elsewhere; an SMS goes only to an outside caller.
    if (!f.number.isEmpty() && !f.internal && f.canSendSms)
        out.append({VoiceAction::message, u"Message"_s, u"chat-bubble"_s});
    if (!f.shareId.isEmpty())
        out.append({VoiceAction::copyId, u"Copy ID"_s, u"copy"_s});
    return out;
}

QList<VoiceActionEntry> voiceMenu(const VoiceCardFacts& f)
{
    QList<VoiceActionEntry> out = voiceExtras(f);
    out.append({VoiceAction::fullSize, u"Full size"_s, u"zoom"_s});
    // The label names what the action will do, not the present state: a new item offers "Mark as
    // heard".
    out.append({VoiceAction::toggleHeard, f.isNew ? u"Mark as heard"_s : u"Mark as new"_s,
                f.isNew ? u"check"_s : u"voicemail"_s});
    out.append({VoiceAction::remove, u"Delete"_s, u"trash"_s, true});
    return out;
}

QList<VoiceActionEntry> voiceTrailing(const VoiceCardFacts& f)
{
    // The two flags on "Delete" are destructive and noFullSwipe; the menu's entry sets only the
    // first, as the second concerns swipes.
    return {{VoiceAction::toggleHeard, f.isNew ? u"Heard"_s : u"New"_s, f.isNew ? u"check"_s : u"voicemail"_s},
            {VoiceAction::remove, u"Delete"_s, u"trash"_s, true, true}};
}

} // namespace kivo::inbox
