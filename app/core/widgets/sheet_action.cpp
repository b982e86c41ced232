/*
 * Converts choice entries from QML maps to structs and back to what a view shows, and holds the
 * single answer of a modal until it closes.
 */
#include "sheet_action.h"

#include <QVariantMap>

namespace kivo::widgets {

std::vector<SheetAction> sheetActions(const QVariantList& list)
{
    std::vector<SheetAction> out;
    out.reserve(list.size());
    for (const QVariant& item : list) {
        // An item that is not a map reads as an empty one and still yields an entry, so positions
        // match the input.
        const QVariantMap m = item.toMap();
        SheetAction a;
        a.label = m.value(QStringLiteral("label")).toString();
        a.value = m.value(QStringLiteral("value"));
        a.icon = m.value(QStringLiteral("icon")).toString();
        a.destructive = m.value(QStringLiteral("destructive")).toBool();
        a.selected = m.value(QStringLiteral("selected")).toBool();
        out.push_back(std::move(a));
    }
    return out;
}

QVariantList sheetEntries(const std::vector<SheetAction>& actions)
{
    QVariantList out;
    for (const SheetAction& a : actions) {
        // Order and count stay those of the actions, so an entry's index also finds its value
        // there.
        out << QVariantMap { { QStringLiteral("label"), a.label }, { QStringLiteral("icon"), a.icon },
            { QStringLiteral("destructive"), a.destructive }, { QStringLiteral("selected"), a.selected } };
    }
    return out;
}

bool ModalAnswer::give(QVariant value)
{
    if (m_answered || m_closed)
        return false;
    m_answer = std::move(value);
    m_answered = true;
    return true;
}

bool ModalAnswer::close()
{
    if (m_closed)
        return false;
    // From here on give() refuses, so result() is final: the answer given before, or the refusal.
    m_closed = true;
    return true;
}

} // namespace kivo::widgets
