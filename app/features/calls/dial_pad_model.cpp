/*
 * Turns key presses, pastes, steps through the history and the call button into edits of one
 * DialController. Its textChanged signal leads to onTextChanged, which refreshes the suggestions
 * and decides whether a call ID is looked up, now or after a pause. The DialSource supplies the
 * line state, history, matches, lookups and the call itself; without one the text can still be
 * edited. Lookups may answer late, so an answer is held against the current text before it touches
 * the field. A recall index of -1 stands for the user's own text, and edits go back to it.
 */
#include "dial_pad_model.h"

#include "core/api/history_page.h"
#include "core/audio/sound_providers.h"
#include "core/navigation/navigation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QVariantMap>

namespace kivo::calls {

const state::Provider<PadSounds> padSoundsProvider("padSounds", [](state::Ref& ref) {
    // Both functions hold the shared pointer, so the sounds live as long as any copy of this
    // PadSounds.
    const std::shared_ptr<audio::KivoSounds> sounds = ref.read(audio::kivoSoundsProvider);
    return PadSounds{[sounds](const QString& key) { sounds->key(key); }, [sounds] { sounds->keyDelete(); }};
});

namespace {

bool isCallId(const QString& text) { return api::callIdPattern().match(text).hasMatch(); }

// Tells a typed name from a number: callAction swaps such text for the number of the best match.
bool lettersOnly(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z][a-zA-Z .]*$"));
    return pattern.match(text).hasMatch();
}

QVariant avatarValue(const std::optional<DialAvatar>& a)
{
    if (!a)
        return {};
    return QVariantMap{{QStringLiteral("name"), a->name}, {QStringLiteral("username"), a->username},
        {QStringLiteral("avatarVersion"), a->avatarVersion}, {QStringLiteral("number"), a->number}};
}

} // namespace

DialPadModel::DialPadModel(QObject* parent)
    : DialPadModel(state::Container::app(), parent)
{
}

// The model starts with a controller of its own, so it has a text before any source is set. A null
// container means the system clock and no key sounds.
DialPadModel::DialPadModel(state::Container* container, QObject* parent)
    : ViewModel(container, parent)
    , m_controller(std::make_shared<DialController>())
    , m_clock(container ? container->read(state::clockProvider) : state::systemClock())
{
    connect(m_controller.get(), &DialController::textChanged, this, &DialPadModel::onTextChanged);
    connect(m_controller.get(), &DialController::edited, this, [this] { setRecall(-1); });
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        m_clipboardHasText = !clipboard->text().isEmpty();
}

DialPadModel::~DialPadModel()
{
    // The timer's callback uses this model, and the controller may belong to a source that
    // outlives it.
    cancelPending();
    if (m_controller)
        m_controller->disconnect(this);
}

void DialPadModel::setSource(DialSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        m_source->disconnect(this);
    // The sender of this connection is the source's input object, not the source, so disconnecting
    // the source above does not end it.
    disconnect(m_inputConnection);
    m_source = source;
    // With no source, or one without a controller, the pad stays on the controller it has and the
    // typed text remains.
    std::shared_ptr<DialController> controller = source ? source->controller() : nullptr;
    if (!controller)
        controller = m_controller ? m_controller : std::make_shared<DialController>();
    if (controller != m_controller) {
        m_controller->disconnect(this);
        m_controller = controller;
        connect(m_controller.get(), &DialController::textChanged, this, &DialPadModel::onTextChanged);
        connect(m_controller.get(), &DialController::edited, this, [this] { setRecall(-1); });
    }
    // The next change must be measured against this controller's text; a leftover from the
    // previous one could make a typed character look like a paste.
    m_previous = m_controller->text();
    if (source) {
        connect(source, &DialSource::changed, this, [this] {
            refreshMatches();
            Q_EMIT readinessChanged();
        });
        if (const auto input = source->input()) {
            m_inputConnection = connect(input.get(), &navigation::DialerInput::input, this, [this](const QString& c) {
                playKey(c);
                append(c);
            });
        }
    }
    Q_EMIT sourceChanged();
    Q_EMIT textChanged();
    refreshMatches();
    Q_EMIT readinessChanged();
}

QVariantList DialPadModel::matchList() const
{
    QVariantList out;
    for (const DialMatch& m : m_matches) {
        out.append(QVariantMap{{QStringLiteral("name"), m.name}, {QStringLiteral("number"), m.number},
            {QStringLiteral("detail"), m.detail}, {QStringLiteral("rank"), m.rank},
            {QStringLiteral("label"), m.name.isEmpty() ? m.number : m.name},
            {QStringLiteral("avatar"), avatarValue(m.avatar)}});
    }
    return out;
}

QString DialPadModel::chipsKey() const
{
    // The first entry separates an empty field from a filled one even when both offer the same
    // numbers: "empty" or "text", then one number per line.
    QStringList numbers{hasText() ? QStringLiteral("text") : QStringLiteral("empty")};
    for (const DialMatch& m : m_matches)
        numbers << m.number;
    return numbers.join(QLatin1Char('\n'));
}

// The lookup may still be running after the user has typed on; it shows as finding only while the
// field holds that same ID.
bool DialPadModel::finding() const { return !m_finding.isEmpty() && text().trimmed() == m_finding; }

DialPadModel::LineState DialPadModel::lineState() const
{
    // Having no source counts as Ready, so any other state proves that m_source is set.
    // callTooltip and tapCall rely on this when they ask it for its status text.
    if (!m_source || m_source->ready())
        return Ready;
    return m_source->connecting() ? Connecting : Offline;
}

bool DialPadModel::canCall() const
{
    // An empty field is enough when there is a history, because callAction then fills in the
    // newest number.
    return m_source && m_source->ready() && (hasText() || !m_source->history().isEmpty());
}

QString DialPadModel::callTooltip() const
{
    return lineState() == Ready ? QStringLiteral("Call") : m_source->statusText();
}

void DialPadModel::press(const QString& key)
{
    playKey(key);
    append(key);
}

void DialPadModel::plus()
{
    DialController& c = *m_controller;
    // Without a cursor the end of the text is used. For "0" with the cursor behind it, at is 1 and
    // the character at 0 becomes "+", the cursor staying at 1; with a selection, or after another
    // character, "+" is inserted instead.
    const int at = c.hasCursor() ? c.selectionEnd() : int(c.text().size());
    if (at > 0 && c.text().at(at - 1) == QLatin1Char('0') && c.selectionStart() == c.selectionEnd()) {
        QString t = c.text();
        t[at - 1] = QLatin1Char('+');
        setRecall(-1);
        c.edit(t, at, at);
        return;
    }
    append(QStringLiteral("+"));
}

void DialPadModel::backspace()
{
    DialController& c = *m_controller;
    if (c.text().isEmpty())
        return;
    playDelete();
    setRecall(-1);
    const QString t = c.text();
    // Without a cursor, or with it at the end, the last character goes.
    if (!c.hasCursor() || (c.selectionStart() == c.selectionEnd() && c.selectionEnd() == t.size())) {
        c.setText(t.left(t.size() - 1));
        return;
    }
    // The selection may run backwards, hence min and max. With none, the character before the
    // cursor goes: "12345" with the cursor at 3 becomes "1245" with it at 2. At position 0 the
    // text stays as it is.
    const int from = std::min(c.selectionStart(), c.selectionEnd());
    const int to = std::max(c.selectionStart(), c.selectionEnd());
    if (from != to) {
        c.edit(t.left(from) + t.mid(to), from, from);
    } else if (from > 0) {
        c.edit(t.left(from - 1) + t.mid(from), from - 1, from - 1);
    }
}

void DialPadModel::clear()
{
    if (!hasText())
        return;
    playDelete();
    setNumber(QString());
}

void DialPadModel::swipeDelete()
{
    if (!hasText())
        return;
    playDelete();
    setRecall(-1);
    // Takes the last character wherever the cursor is, and unlike clear does not ask for the
    // focus.
    m_controller->setText(text().left(text().size() - 1));
}

void DialPadModel::paste()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString clean = DialController::filtered(clipboard ? clipboard->text() : QString());
    // Nothing usable was left after filtering, so the field keeps its text. The suggestions are
    // refreshed only when the flag changes.
    if (clean.isEmpty()) {
        if (m_clipboardHasText) {
            m_clipboardHasText = false;
            Q_EMIT clipboardHasTextChanged();
            refreshMatches();
        }
        return;
    }
    setNumber(clean);
}

void DialPadModel::fill(const QString& number) { setNumber(number); }

void DialPadModel::older()
{
    const QStringList history = m_source ? m_source->history() : QStringList();
    // Stops at the oldest entry; with an empty history 0 >= 0 returns at once.
    if (m_recall + 1 >= history.size())
        return;
    // The user's text is saved only on leaving it, so further steps do not overwrite it with a
    // recalled number. newer brings it back when it steps from 0 to -1.
    if (m_recall == -1)
        m_own = text();
    show(m_recall + 1);
}

void DialPadModel::newer()
{
    if (m_recall == -1)
        return;
    show(m_recall - 1);
}

void DialPadModel::callAction()
{
    const QString trimmed = text().trimmed();
    const QStringList history = m_source ? m_source->history() : QStringList();
    if (trimmed.isEmpty() && !history.isEmpty()) {
        // The first press fills the newest number, the second calls it.
        setNumber(history.first());
        return;
    }
    if (trimmed.isEmpty() || !m_source || !m_source->ready())
        return;
    if (isCallId(trimmed)) {
        // A call ID is never dialled: it stands for the call whose number to call back.
        if (m_source->findsCalls() && m_finding != trimmed) {
            // The waiting timer would ask for the same ID again. An ID already being looked up is
            // not asked for twice.
            cancelPending();
            lookup(trimmed);
        }
        return;
    }
    QString number = trimmed;
    // A typed name calls the best suggestion; with no suggestion the text goes to the source as
    // typed. The number is copied before the field is cleared, since clearing refreshes m_matches.
    if (lettersOnly(trimmed) && !m_matches.isEmpty())
        number = m_matches.first().number;
    m_source->call(number);
    setNumber(QString());
}

void DialPadModel::tapCall()
{
    if (lineState() != Ready) {
        if (lineState() == Connecting)
            Q_EMIT toast(m_source->statusText(), {{QStringLiteral("busy"), true}});
        else
            Q_EMIT failed(m_source->statusText());
        return;
    }
    if (canCall())
        callAction();
}

void DialPadModel::append(const QString& characters)
{
    setRecall(-1);
    m_controller->insert(characters);
}

void DialPadModel::setNumber(const QString& text)
{
    setRecall(-1);
    m_controller->setText(text);
    if (!m_controller->focused())
        Q_EMIT focusWanted();
}

void DialPadModel::show(int index)
{
    // Sets the text directly, because setNumber would put the recall index back to -1. If the
    // history has shrunk meanwhile, value() gives an empty text.
    setRecall(index);
    const QStringList history = m_source ? m_source->history() : QStringList();
    m_controller->setText(index == -1 ? m_own : history.value(index));
}

void DialPadModel::setRecall(int index)
{
    if (m_recall == index)
        return;
    m_recall = index;
    Q_EMIT recallChanged();
}

void DialPadModel::onTextChanged()
{
    Q_EMIT textChanged();
    refreshMatches();
    Q_EMIT readinessChanged();
    Q_EMIT findingChanged();

    const QString trimmed = text().trimmed();
    const QString before = m_previous.trimmed();
    // Updated before any return, so that each change is measured from the text just before it.
    m_previous = text();
    if (!m_source || !m_source->findsCalls() || !isCallId(trimmed)) {
        cancelPending();
        return;
    }
    if (trimmed == m_finding)
        return;
    cancelPending();
    // Going from 3 to 7 characters adds 4 and counts as typed; 10 characters put into an empty
    // field count as pasted and are looked up at once. Deleting gives a negative difference, so it
    // counts as typed.
    const bool typed = trimmed.size() - before.size() <= typedGrowth;
    // A cached ID needs no request, so it skips the pause.
    if (typed && !m_cache.contains(trimmed)) {
        std::weak_ptr<bool> alive = m_alive;
        m_pending = m_clock->after(lookupPause, [this, alive, trimmed] {
            if (!alive.expired())
                lookup(trimmed);
        });
        return;
    }
    lookup(trimmed);
}

void DialPadModel::refreshMatches()
{
    QList<DialMatch> found = m_source ? m_source->matches(text().trimmed()) : QList<DialMatch>{};
    if (hasText()) {
        // The typed number itself, unnamed, says nothing the field does not.
        found.removeIf([](const DialMatch& m) { return m.rank == DialMatch::sameNumber && m.name.isEmpty(); });
    }
    // An unchanged list sends no signal, so the chips are not rebuilt at every key.
    if (found == m_matches)
        return;
    m_matches = found;
    Q_EMIT matchesChanged();
}

void DialPadModel::lookup(const QString& callId)
{
    m_pending.reset();
    if (const auto cached = m_cache.constFind(callId); cached != m_cache.constEnd()) {
        // The answer is applied only if the field still shows this ID.
        if (text().trimmed() == callId) {
            setRecall(-1);
            applyLookup(*cached);
        }
        return;
    }
    if (!m_source)
        return;
    // Set before the request, so that a source answering within findCall finds it set and clears
    // it.
    m_finding = callId;
    Q_EMIT findingChanged();
    std::weak_ptr<bool> alive = m_alive;
    m_source->findCall(callId, [this, alive, callId](CallLookup answer) {
        if (alive.expired())
            return;
        // A failure is not an answer: the same ID is asked again next time.
        if (answer.kind != CallLookup::failed)
            m_cache.insert(callId, answer);
        // A later lookup may have taken over m_finding, and its state must survive this older
        // answer.
        if (m_finding == callId) {
            m_finding.clear();
            Q_EMIT findingChanged();
        }
        // If the user has typed on, the answer stays in the cache but leaves the field alone.
        if (text().trimmed() == callId) {
            setRecall(-1);
            applyLookup(answer);
        }
    });
}

void DialPadModel::applyLookup(const CallLookup& answer)
{
    if (answer.kind == CallLookup::number && !answer.text.isEmpty()) {
        // The number is only put into the field; calling it takes another press.
        setNumber(answer.text);
        return;
    }
    setNumber(QString());
    Q_EMIT toast(answer.kind == CallLookup::noNumber ? QStringLiteral("That call has no number to call back")
                                                     : QStringLiteral("No call of yours has that ID"),
        {{QStringLiteral("warning"), true}});
}

void DialPadModel::cancelPending()
{
    // Stops only a lookup still waiting for its pause. A request already sent runs on, and its
    // answer is checked in lookup.
    if (m_pending) {
        m_pending->cancel();
        m_pending.reset();
    }
}

void DialPadModel::playKey(const QString& key)
{
    if (m_container)
        m_container->read(padSoundsProvider).key(key);
}

void DialPadModel::playDelete()
{
    if (m_container)
        m_container->read(padSoundsProvider).keyDelete();
}

} // namespace kivo::calls
