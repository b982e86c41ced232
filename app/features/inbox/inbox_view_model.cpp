/*
 * Feeds the Inbox's view from shared providers: the getters read the container afresh, and one
 * changed() signal has the view read them again. Choices travel the other way: select() and
 * choose() write to notifiers, whose listeners here call tell(), so the model keeps no copy of
 * what is shown. Getters count their reads in m_reading, and tell() puts the signal off to the
 * next turn while that count is above zero. Without a container the getters give empty or default
 * values and the actions do nothing.
 */
#include "inbox_view_model.h"

#include "features/inbox/chat/chat_list_rules.h"
#include "features/inbox/chat/chat_providers.h"
#include "features/inbox/voicemail/feedback_view_data.h"
#include "inbox_state.h"

#include "core/data/data_providers.h"
#include "core/state/next_turn.h"

namespace kivo::inbox {

using namespace Qt::Literals::StringLiterals;

namespace {

// Marks one of the model's reads as under way for as long as it lives.
class Reading {
public:
    explicit Reading(int& count)
        : m_count(count)
    {
        // A count and not a flag, because reads nest: segment() holds one Reading while
        // hasFeedbackBox() takes another, and the end of the inner one must not end the outer one.
        ++m_count;
    }
    ~Reading() { --m_count; }
    // A copy would take one off the count twice for a single addition.
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    // Refers to the model's mutable m_reading, which is how const getters can count. A Reading
    // must not outlive its model, so the getters keep it as a local.
    int& m_count;
};

} // namespace

InboxModel::InboxModel(QObject* parent)
    : InboxModel(state::Container::app(), parent)
{
}

InboxModel::InboxModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
{
    if (!m_container)
        return;
    // One callback serves all eight providers, because every property is announced by the same
    // signal. hasFeedbackBoxProvider is not listened to: its value comes from feedbackProvider,
    // which is.
    auto again = [this](const auto&) { tell(); };
    listen(inboxStateProvider, again);
    listen(feedbackProvider, again);
    listen(unreadFeedbackProvider, again);
    listen(data::voicemailProvider, again);
    listen(data::unreadVoicemailProvider, again);
    listen(chatConversationsProvider, again);
    listen(unreadChatProvider, again);
    listen(chatLineFilterProvider, again);
}

void InboxModel::tell()
{
    if (!m_reading) {
        emit changed();
        return;
    }
    // A count our read built anew has changed under it: told now, the view would re-enter the
    // binding that is reading (a binding loop), so it is told right after.
    if (m_tellPending)
        return;
    // Set until the deferred call runs, so several changes during one read end in a single signal.
    m_tellPending = true;
    state::deferToNextTurn(this, [this] {
        // Cleared before the signal, so that a change caused by the view reading again can
        // schedule the next one.
        m_tellPending = false;
        emit changed();
    });
}

QList<ChatConversation> InboxModel::conversations() const
{
    if (!m_container)
        return {};
    const Reading reading(m_reading);
    const auto list = m_container->read(chatConversationsProvider);
    // An empty list stands both for no conversations and for a list that has not settled, so
    // filterShown() and newChatShown() treat the two alike.
    return list.settled() ? *list.settled() : QList<ChatConversation>();
}

bool InboxModel::hasFeedbackBox() const
{
    const Reading reading(m_reading);
    return m_container && m_container->read(hasFeedbackBoxProvider);
}

int InboxModel::segment() const
{
    const Reading reading(m_reading);
    if (!m_container)
        return 0;
    // What is shown depends on the stored choice and on whether a feedback box exists, so the
    // other methods ask segment() and do not use the stored segment directly.
    return int(shownSegment(m_container->read(inboxStateProvider).segment, hasFeedbackBox()));
}

QStringList InboxModel::labels() const
{
    // The position is the segment's number. badges() must keep this order and add its third entry
    // on the same condition, or counts would land on the wrong segment.
    QStringList out{u"Chats"_s, u"Voicemail"_s};
    if (hasFeedbackBox())
        out << u"Feedback"_s;
    return out;
}

QVariantList InboxModel::badges() const
{
    const Reading reading(m_reading);
    if (!m_container)
        return {};
    // A voicemail count that is absent shows as 0. With 2 unread chats, no voicemail count and a
    // feedback box holding 3 new recordings the result is [2, 0, 3].
    QVariantList out{m_container->read(unreadChatProvider), m_container->read(data::unreadVoicemailProvider).value_or(0)};
    if (hasFeedbackBox())
        out << m_container->read(unreadFeedbackProvider);
    return out;
}

// Chats are filtered by line only when some conversation is on an SMS channel.
bool InboxModel::filterShown() const { return segment() != int(InboxSegment::chat) || !usedChannels(conversations()).isEmpty(); }

bool InboxModel::filterActive() const
{
    const Reading reading(m_reading);
    if (!m_container)
        return false;
    // The chats' filter lives in a provider of its own. Any stored value counts as active, even
    // the empty string, which keeps to colleague chats.
    if (segment() == int(InboxSegment::chat))
        return m_container->read(chatLineFilterProvider).has_value();
    // The inbox:: is needed: inside the class the plain name finds this method and hides the free
    // function.
    return inbox::filterActive(m_container->read(inboxStateProvider), InboxSegment(segment()));
}

bool InboxModel::newChatShown() const { return segment() == int(InboxSegment::chat) && !conversations().isEmpty(); }

void InboxModel::newChat()
{
    if (m_container)
        m_container->notifier(newConversationRequestProvider).request();
}

void InboxModel::select(int segment)
{
    // Numbers outside the segments are dropped before the cast. Feedback is accepted even when
    // there is no feedback box, since segment() works out what is shown.
    if (m_container && segment >= 0 && segment <= int(InboxSegment::feedback))
        m_container->notifier(inboxStateProvider).setSegment(InboxSegment(segment));
}

void InboxModel::refresh()
{
    if (!m_container)
        return;
    // The feedback badge and the Feedback segment need no line here: their providers watch
    // feedbackProvider and follow it.
    m_container->invalidate(data::voicemailProvider);
    m_container->invalidate(feedbackProvider);
    m_container->invalidate(chatConversationsProvider);
}

namespace {

// Group and value travel with the entry so that the view can hand both back to choose() as they
// are.
QVariantMap option(const QString& label, const QString& icon, bool selected, const QString& group, const QVariant& value)
{
    return {{u"label"_s, label}, {u"icon"_s, icon}, {u"selected"_s, selected}, {u"group"_s, group}, {u"value"_s, value}};
}

} // namespace

QVariantList InboxModel::filterGroups() const
{
    if (!m_container)
        return {};
    const InboxPicks p = m_container->read(inboxStateProvider);
    QVariantList groups;
    if (segment() == int(InboxSegment::chat)) {
        const QList<api::StartChannel> channels = usedChannels(conversations());
        // The same condition under which filterShown() is false for the chats: no channel in use,
        // nothing to filter by.
        if (channels.isEmpty())
            return {};
        // Compared as an optional below: when absent it equals neither QString() nor a channel id,
        // so only "All" is selected. When it holds "", it equals QString(), because Qt treats null
        // and empty strings as equal.
        const std::optional<QString> line = m_container->read(chatLineFilterProvider);
        // The value "" keeps to colleague chats; an absent value (null) lists every conversation.
        QVariantList options{option(u"All"_s, u"voicemail"_s, !line, u"chatLine"_s, QVariant()),
                             option(u"Chats"_s, u"chat-bubble"_s, line == QString(), u"chatLine"_s, QStringLiteral(""))};
        for (const api::StartChannel& ch : channels)
            options.append(option(ch.name, u"sim-card"_s, line == ch.id, u"chatLine"_s, ch.id));
        // Wrapped in a QVariant to nest the list as one group; appended bare, its entries would be
        // joined to the outer list one by one.
        groups.append(QVariant(options));
    } else if (segment() == int(InboxSegment::voicemail)) {
        groups.append(QVariant(QVariantList{option(u"All"_s, u"voicemail"_s, !p.voicemailNewOnly, u"vmNew"_s, false),
                                            option(u"New"_s, u"bell"_s, p.voicemailNewOnly, u"vmNew"_s, true)}));
        QList<api::Voicemail> loaded;
        // The read value is kept: settled() points into it.
        const auto voicemail = m_container->read(data::voicemailProvider);
        if (const auto* list = voicemail.settled())
            loaded = *list;
        QVariantList boxes;
        // An option with an empty value is the selected one while no mailbox is picked, which the
        // free filterActive() counts as no filter.
        for (const MailboxOption& o : mailboxOptions(loaded))
            boxes.append(option(o.label, o.value.isEmpty() ? u"star-cluster"_s : u"person"_s, p.voicemailMailbox == o.value,
                                u"vmBox"_s, o.value));
        if (!boxes.isEmpty())
            groups.append(QVariant(boxes));
    } else if (segment() == int(InboxSegment::feedback)) {
        groups.append(QVariant(QVariantList{option(u"All"_s, u"voicemail"_s, !p.feedbackNewOnly, u"fbNew"_s, false),
                                            option(u"New"_s, u"bell"_s, p.feedbackNewOnly, u"fbNew"_s, true)}));
        const auto feedback = m_container->read(feedbackProvider);
        const auto* data = feedback.settled();
        // Box choices appear only once a box is known. "All boxes" carries the empty id, which is
        // also how an unset pick is stored.
        if (data && !data->boxes.isEmpty()) {
            QVariantList boxes{option(u"All boxes"_s, u"voicemail"_s, p.feedbackBox.isEmpty(), u"fbBox"_s, QString())};
            for (const FeedbackBox& b : data->boxes)
                boxes.append(option(b.name, u"microphone"_s, p.feedbackBox == b.id, u"fbBox"_s, b.id));
            groups.append(QVariant(boxes));
        }
    }
    return groups;
}

void InboxModel::choose(const QString& group, const QVariant& value)
{
    if (!m_container)
        return;
    // A group not named below changes nothing.
    auto& s = m_container->notifier(inboxStateProvider);
    // Null must be told apart from "" before toString(), which gives an empty string for both:
    // without the check, choosing "All" would store the colleague chats' filter.
    if (group == "chatLine"_L1)
        m_container->notifier(chatLineFilterProvider).set(value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt);
    else if (group == "vmNew"_L1)
        s.setVoicemailNewOnly(value.toBool());
    else if (group == "vmBox"_L1)
        s.setVoicemailMailbox(value.toString());
    else if (group == "fbNew"_L1)
        s.setFeedbackNewOnly(value.toBool());
    else if (group == "fbBox"_L1)
        s.setFeedbackBox(value.toString());
}

} // namespace kivo::inbox
