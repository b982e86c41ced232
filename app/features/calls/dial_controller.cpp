/*
 * Holds the number field's text and selection for whoever shares the controller. Each change to
 * them ends in apply, which clamps the selection and emits only the signals that are due. Only
 * edit filters its text; setText and insert store what they are given.
 */
#include "dial_controller.h"

#include "calls_log.h"
#include "core/l10n/digits.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <algorithm>

namespace {
bool dialLogAsked()
{
    // Read once, at the first text change; setting the variable later has no effect.
    static const bool asked = qEnvironmentVariableIsSet("KIVO_TEST_DIAL_LOG");
    return asked;
}
} // namespace

namespace kivo::calls {

const state::Provider<std::shared_ptr<DialController>> dialerNumberProvider("dialerNumber", [](state::Ref&) {
    auto controller = std::make_shared<DialController>();
    // The shared pointer owns the controller. Without this the QML engine could take ownership of
    // the parentless object and delete it a second time.
    QQmlEngine::setObjectOwnership(controller.get(), QQmlEngine::CppOwnership);
    return controller;
});

void DialController::setFocused(bool on)
{
    if (m_focused == on)
        return;
    m_focused = on;
    Q_EMIT focusedChanged();
}

void DialController::setText(const QString& text) { apply(text, int(text.size()), int(text.size())); }

void DialController::edit(const QString& text, int selectionStart, int selectionEnd)
{
    const QString clean = filtered(text);
    // "12 34" with the cursor at 3 becomes "1234" with the cursor at 2, because one dropped
    // character lay before it. A selection collapses to its end.
    if (clean != text) {
        // Characters were dropped: keep the cursor where the user's edit ended, less what went.
        const int removedBefore = int(text.left(selectionEnd).size() - filtered(text.left(selectionEnd)).size());
        selectionEnd -= removedBefore;
        selectionStart = selectionEnd;
    }
    // Compared before apply overwrites m_text. Typing only a dropped character leaves the text as
    // it was, so edited is not sent.
    const bool changed = clean != m_text;
    apply(clean, selectionStart, selectionEnd);
    if (changed)
        Q_EMIT edited();
}

void DialController::select(int start, int end) { apply(m_text, start, end); }

bool DialController::hasCursor() const { return m_focused && m_start >= 0 && m_end <= m_text.size(); }

void DialController::insert(const QString& characters)
{
    if (!hasCursor() || (m_start == m_end && m_end == m_text.size())) {
        setText(m_text + characters);
        return;
    }
    // The selection may run backwards, hence the ordering. Inserting "9" over 1 to 3 of "1234"
    // gives "194" with the cursor at 2.
    const int from = std::min(m_start, m_end);
    const int to = std::max(m_start, m_end);
    const int after = from + int(characters.size());
    apply(m_text.left(from) + characters + m_text.mid(to), after, after);
}

QString DialController::filtered(const QString& text)
{
    // Converted first, since the filter below keeps ASCII only and would drop Persian digits.
    const QString latin = l10n::toLatinDigits(text);
    QString out;
    out.reserve(latin.size());
    for (const QChar c : latin) {
        const char16_t u = c.unicode();
        const bool keep = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '*'
            || u == '#' || u == '+' || u == '.' || u == '_' || u == '@' || u == ':' || u == '-';
        if (keep)
            out.append(c);
    }
    return out;
}

void DialController::apply(const QString& text, int start, int end)
{
    const int size = int(text.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, 0, size);
    const bool textChanged_ = text != m_text;
    const bool selectionChanged_ = start != m_start || end != m_end;
    // All three are stored before the first signal, so a slot never sees new text with an old
    // selection.
    m_text = text;
    m_start = start;
    m_end = end;
    if (textChanged_) {
        if (dialLogAsked())
            qCDebug(dialLog).noquote() << "number" << m_text;
        Q_EMIT textChanged();
    }
    if (selectionChanged_ || textChanged_)
        Q_EMIT selectionChanged();
}

} // namespace kivo::calls
