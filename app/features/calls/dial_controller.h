#pragma once
// The text of the dial pad's number field: one controller shared by the phone panel's pad and
// the hand-off that fills it for editing (dialerNumberProvider), so a typed number survives a
// call and a change of section. It edits like a one-line text field; how the text is drawn
// (digit groups, Persian digits) is the field's business.
#include "core/state/container.h"

#include <QObject>
#include <QString>
#include <memory>

namespace kivo::calls {

class DialController : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    Q_PROPERTY(bool focused READ focused WRITE setFocused NOTIFY focusedChanged)
public:
    using QObject::QObject;

    const QString& text() const { return m_text; }
    int selectionStart() const { return m_start; }
    int selectionEnd() const { return m_end; }
    bool focused() const { return m_focused; }
    void setFocused(bool on);

    // Replaces the text, the cursor after its last character.
    Q_INVOKABLE void setText(const QString& text);
    // What the field did: its text and selection after an edit of the user's (the text is
    // filtered first; the selection is clamped into it).
    Q_INVOKABLE void edit(const QString& text, int selectionStart, int selectionEnd);
    Q_INVOKABLE void select(int start, int end);

    // The cursor counts only while the field has focus and the selection lies in the text;
    // otherwise edits act at the end.
    bool hasCursor() const;
    // Replaces the selection (or inserts at the cursor, or appends) and puts the cursor after
    // the inserted characters.
    void insert(const QString& characters);

    // Persian and Arabic-Indic digits to ASCII; then only what a number, a service code or a
    // SIP address can hold.
    static QString filtered(const QString& text);

Q_SIGNALS:
    void textChanged();
    void selectionChanged();
    void focusedChanged();
    // Only edits made in the field by the user.
    void edited();

private:
    void apply(const QString& text, int start, int end);

    QString m_text;
    int m_start = 0;
    int m_end = 0;
    bool m_focused = false;
};

// Made at first use, kept for the life of the container.
extern const state::Provider<std::shared_ptr<DialController>> dialerNumberProvider;

} // namespace kivo::calls
