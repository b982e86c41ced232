#pragma once
// SheetAction: one entry of a choice sheet or row menu. ModalAnswer: what an alert, sheet or
// menu answers when it closes.
#include <QString>
#include <QVariant>
#include <vector>

namespace kivo::widgets {

struct SheetAction {
    QString label;          // English; shown translated
    QVariant value;         // what showChoice answers; for row menus a callback
    QString icon;           // a glyph of the kit; only the pop-up menu shows it
    bool destructive = false;
    bool selected = false;  // carries a check mark
};

// Reads the actions from QML objects {label, value, icon, destructive, selected}; a flag that
// is missing is off.
std::vector<SheetAction> sheetActions(const QVariantList& list);
// What a sheet or menu view shows of them: [{label, icon, destructive, selected}] (values stay
// with the opener).
QVariantList sheetEntries(const std::vector<SheetAction>& actions);

// The first answer given before the modal closes wins; a close without one (the barrier,
// Escape, "Cancel") gives the refusal.
class ModalAnswer {
public:
    explicit ModalAnswer(QVariant refusal = {})
        : m_refusal(std::move(refusal))
    {
    }
    // False when an answer was given already or the modal has closed.
    bool give(QVariant value);
    // The modal has closed: true the first time only.
    bool close();
    bool closed() const { return m_closed; }
    bool answered() const { return m_answered; }
    QVariant result() const { return m_answered ? m_answer : m_refusal; }

private:
    QVariant m_refusal;
    QVariant m_answer;
    bool m_answered = false;
    bool m_closed = false;
};

} // namespace kivo::widgets
