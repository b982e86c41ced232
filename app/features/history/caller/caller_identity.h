#pragma once
// Who a caller page's number is: a colleague, a service code, a caller without an ID, or a
// number; the title and the line under it, the number card's label, which actions the header
// offers, and the colours of the wash behind it.
#include "core/api/account_models.h"
#include "core/api/directory_models.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace kivo::history {

enum class MessageAction { none, chat, sms };

struct CallerIdentity {
    std::optional<api::Colleague> colleague;
    bool serviceCode = false;
    bool noCallerId = false;
    std::optional<api::PhoneCode> code;
    QString title;         // translated, digits localised
    QString line;          // translated, digits localised
    QString numberLabel;   // "Extension", "Service code" or "Phone", translated
    QString codeDescription;
    MessageAction message = MessageAction::none;
    bool copy = false;     // the header's "Copy"
    std::pair<QColor, QColor> wash; // the backdrop's pair: first at 22 %, second at 55 %
};

// `presenceText` puts a colleague's presence into words ("" for none).
CallerIdentity callerIdentity(const QString& number, const QString& name, bool named,
    const std::optional<QList<api::Colleague>>& directory, const std::optional<QList<api::PhoneCode>>& codes,
    bool canSendSms, const std::function<QString(const api::Colleague&)>& presenceText);

} // namespace kivo::history
