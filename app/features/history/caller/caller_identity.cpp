/*
 * Sorts a number into colleague, service code, no caller ID or plain number, and derives the
 * page's texts, actions and colours from that. The order of the tests is the precedence, and later
 * steps rely on the flags set earlier. A directory or code list that is absent matches nothing, so
 * the same number can get another identity once the list is there.
 */
#include "caller_identity.h"

#include "features/history/call_facts.h"
#include "core/l10n/digits.h"
#include "core/l10n/translation.h"
#include "core/widgets/monogram.h"

#include <algorithm>

namespace kivo::history {

using namespace Qt::StringLiterals;

namespace {

std::pair<QColor, QColor> washOf(const QString& number, const QString& name)
{
    if (isServiceCode(number))
        return {QColor(0x6E, 0x6E, 0x76), QColor(0x3A, 0x3A, 0x40)};
    const QString trimmed = name.trimmed();
    // A name that begins like a number, such as "+123", is no real name, so it gets the neutral
    // greys instead of a monogram's colours.
    const bool numeric = !trimmed.isEmpty()
        && (trimmed.front().isDigit() || trimmed.front() == u'+' || trimmed.front() == u'*' || trimmed.front() == u'#');
    if (numeric || trimmed == l10n::tr(u"Unknown"_s))
        return {QColor(0xB8, 0xB8, 0xC0), QColor(0x7C, 0x7C, 0x85)};
    return widgets::monogramColors(name);
}

bool hasDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

CallerIdentity callerIdentity(const QString& number, const QString& name, bool named,
    const std::optional<QList<api::Colleague>>& directory, const std::optional<QList<api::PhoneCode>>& codes,
    bool canSendSms, const std::function<QString(const api::Colleague&)>& presenceText)
{
    CallerIdentity id;
    if (directory) {
        for (const api::Colleague& c : *directory) {
            if (c.extension == number) {
                id.colleague = c;
                break;
            }
        }
    }
    // A colleague wins even if the extension contains "*" or "#".
    id.serviceCode = !id.colleague && isServiceCode(number);
    if (id.serviceCode && codes) {
        for (const api::PhoneCode& code : *codes) {
            if (code.code == number || code.dial == number) {
                id.code = code;
                break;
            }
        }
    }
    // A text such as "anonymous", or an empty one, has no digit and counts as no caller ID.
    id.noCallerId = !id.colleague && !id.serviceCode && !hasDigit(number);

    if (id.serviceCode)
        id.title = id.code ? l10n::tr(id.code->name) : l10n::tr(u"Service code"_s);
    else
        id.title = name;
    if (id.colleague) {
        QStringList parts{l10n::tr(u"Ext."_s) + u" "_s + id.colleague->extension};
        // An empty std::function throws when called, hence the test before it.
        if (const QString presence = presenceText ? presenceText(*id.colleague) : QString(); !presence.isEmpty())
            parts << presence;
        id.line = parts.join(l10n::partsSeparator);
    } else if (id.serviceCode) {
        id.line = number;
    } else if (id.noCallerId) {
        id.line = l10n::tr(u"No caller ID"_s);
    } else {
        id.line = named ? number : l10n::tr(u"Not in your contacts"_s);
    }
    id.title = l10n::localDigits(id.title);
    id.line = l10n::localDigits(id.line);

    id.numberLabel = l10n::tr(id.colleague ? u"Extension"_s : id.serviceCode ? u"Service code"_s : u"Phone"_s);
    id.codeDescription = id.code ? id.code->description : QString();
    if (!id.noCallerId) {
        // Chat comes before SMS. A colleague without a username falls through to the SMS test,
        // where a short extension such as "204" is refused and the action stays none.
        if (id.colleague && !id.colleague->username.isEmpty())
            id.message = MessageAction::chat;
        else if (canSendSms && !isExtensionLike(number))
            id.message = MessageAction::sms;
        id.copy = !id.serviceCode;
    }
    id.wash = washOf(number, name);
    return id;
}

} // namespace kivo::history
