// The dial pad's rules with a fake owner and a FakeClock: editing from keys, recall, the call
// action, the chips and the call-ID lookup's timing and cache.
#include "core/state/fake_clock.h"
#include "features/calls/dial_pad_model.h"
#include "core/navigation/navigation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivo;
using namespace kivo::calls;
using namespace std::chrono_literals;

namespace {

// Answers the model from plain fields and records what it asks for. Setting a field sends no
// signal, so a test that changes the line's state has to emit changed itself.
class FakeOwner : public DialSource {
public:
    bool ready() const override { return isReady; }
    bool connecting() const override { return isConnecting; }
    QString statusText() const override { return QStringLiteral("Not registered"); }
    // There is no matching here: empty text gives the recents, and other text has to equal a key
    // in found or the list is empty.
    QList<DialMatch> matches(const QString& text) const override { return text.isEmpty() ? recents : found.value(text); }
    QStringList history() const override { return dialled; }
    bool findsCalls() const override { return lookups; }
    void findCall(const QString& callId, std::function<void(CallLookup)> done) override
    {
        asked << callId;
        // Keeping the callback leaves the lookup open until the test calls answer, so the time in
        // between can be checked.
        pending.append(std::move(done));
    }
    void call(const QString& number) override { called << number; }
    std::shared_ptr<navigation::DialerInput> input() override { return windowInput; }

    // Answers the oldest open lookup, and one has to be open, since takeFirst needs a non-empty
    // list. The callback leaves the list before it runs.
    void answer(CallLookup a)
    {
        auto done = pending.takeFirst();
        done(a);
    }

    bool isReady = true;
    bool isConnecting = false;
    bool lookups = true;
    QList<DialMatch> recents;
    QHash<QString, QList<DialMatch>> found;
    QStringList dialled;
    QStringList asked;
    QStringList called;
    QList<std::function<void(CallLookup)>> pending;
    std::shared_ptr<navigation::DialerInput> windowInput = std::make_shared<navigation::DialerInput>();
};

// The model is declared last and so destroyed first, while the container and owner it points to
// still exist.
struct Pad {
    state::Container c;
    std::shared_ptr<state::FakeClock> clock = std::make_shared<state::FakeClock>();
    QStringList sounds;
    FakeOwner owner;
    std::unique_ptr<DialPadModel> model;

    Pad()
    {
        // The overrides are set before the model receives the container, so its timing follows the
        // fake clock and its sounds land in the list.
        c.overrideWith(state::clockProvider, state::overrideValue(state::clockProvider, std::shared_ptr<state::Clock>(clock)));
        c.overrideWith(padSoundsProvider, state::overrideValue(padSoundsProvider,
            PadSounds{[this](const QString& k) { sounds << k; }, [this] { sounds << QStringLiteral("delete"); }}));
        model = std::make_unique<DialPadModel>(&c);
        model->setSource(&owner);
    }
    QString text() const { return model->text(); }
    // Sends one key press per character. The difference from edit matters for call IDs: typed ones
    // wait for a pause, while a whole text set by edit is looked up at once.
    void type(const QString& keys)
    {
        for (const QChar k : keys)
            model->press(QString(k));
    }
    // The user's own edit in the field, cursor at the end.
    void edit(const QString& t) { model->controller()->edit(t, int(t.size()), int(t.size())); }
};

TEST(DialPad, KeysTypeAtTheCursorWithTheirSound)
{
    Pad p;
    p.type("125");
    EXPECT_EQ(p.text(), "125");
    EXPECT_EQ(p.sounds, (QStringList{"1", "2", "5"}));
    // With focus and the cursor after the 5 of "1256", the held 0 leaves "+" there.
    p.type("6");
    p.model->controller()->setFocused(true);
    p.model->controller()->select(3, 3);
    // The 0 goes in after the 5, giving 12506, and plus then replaces that 0 with "+". The cursor
    // ends at 4, right behind it.
    p.model->press("0");
    p.model->plus();
    EXPECT_EQ(p.text(), "125+6");
    EXPECT_EQ(p.model->controller()->selectionEnd(), 4);
    // Without focus the cursor does not count: keys act at the end.
    p.model->controller()->setFocused(false);
    p.model->press("0");
    p.model->plus();
    EXPECT_EQ(p.text(), "125+6+");
}

TEST(DialPad, DeletingFollowsTheCursor)
{
    struct Row {
        const char* name;
        int start, end;
        QString after;
        int cursor;
    };
    // Each row starts from 1234. A cursor at 2 removes the 2 before it and moves to 1; a selection
    // from 1 to 3 removes 23 and leaves the cursor at its start.
    const Row rows[] = {{"at the end", 4, 4, "123", 3}, {"at the start", 0, 0, "1234", 0}, {"inside", 2, 2, "134", 1},
        {"a selection", 1, 3, "14", 1}};
    for (const Row& r : rows) {
        Pad p;
        p.type("1234");
        p.model->controller()->setFocused(true);
        p.model->controller()->select(r.start, r.end);
        p.model->backspace();
        EXPECT_EQ(p.text(), r.after) << r.name;
        EXPECT_EQ(p.model->controller()->selectionEnd(), r.cursor) << r.name;
    }
    Pad p;
    // Deleting in an empty field makes no sound. Further down, swipeDelete and clear add one
    // "delete" each, because both had text to remove.
    p.model->backspace();
    p.model->clear();
    EXPECT_TRUE(p.sounds.isEmpty());
    p.type("12");
    p.model->swipeDelete();
    EXPECT_EQ(p.text(), "1");
    p.model->clear();
    EXPECT_EQ(p.text(), "");
    EXPECT_EQ(p.sounds, (QStringList{"1", "2", "delete", "delete"}));
}

TEST(DialPad, RecallsDialledNumbersAndComesBackToTheOwnText)
{
    Pad p;
    // The first entry is recalled first, at index 0. The third call to older finds nothing further
    // back and stays on index 1.
    p.owner.dialled = {"204", "09121234567"};
    p.type("55");
    p.model->older();
    p.model->older();
    p.model->older();
    EXPECT_EQ(p.text(), "09121234567");
    EXPECT_EQ(p.model->recallIndex(), 1);
    p.model->newer();
    EXPECT_EQ(p.text(), "204");
    // Going newer than index 0 brings back the 55 typed before the recall and sets the index to
    // -1; one more step changes nothing.
    p.model->newer();
    EXPECT_EQ(p.text(), "55");
    EXPECT_EQ(p.model->recallIndex(), -1);
    p.model->newer();
    EXPECT_EQ(p.text(), "55");
    // Editing leaves the recalled entry.
    p.model->older();
    p.edit("2045");
    EXPECT_EQ(p.model->recallIndex(), -1);
}

TEST(DialPad, CallActionFillsFirstThenCallsAndClears)
{
    Pad p;
    p.owner.dialled = {"204"};
    const DialMatch typed{"Reza", "204", "Ext. 204", DialMatch::sameNumber, std::nullopt};
    const DialMatch recent{"Reza", "204", "Recent", DialMatch::recent, std::nullopt};
    p.owner.found.insert("204", {typed});
    p.owner.recents = {recent};
    // With an empty field the action only fills in the last dialled number, so a stray press
    // starts no call. The second press dials it and empties the field.
    p.model->callAction();
    EXPECT_EQ(p.text(), "204");
    EXPECT_EQ(p.model->matches(), QList<DialMatch>{typed});
    EXPECT_TRUE(p.owner.called.isEmpty());
    p.model->callAction();
    EXPECT_EQ(p.owner.called, QStringList{"204"});
    EXPECT_EQ(p.text(), "");
    // The emptied field offers the dialled numbers, never the suggestions for the text it held.
    EXPECT_EQ(p.model->matches(), QList<DialMatch>{recent});
}

TEST(DialPad, LettersDialTheFirstMatchOrThemselves)
{
    Pad p;
    // The text reza has a match, so that match's number is dialled. Nothing is found for sara.k,
    // so the text itself goes to the owner.
    p.owner.found.insert("reza", {DialMatch{"Reza Karimi", "204", "Ext. 204", DialMatch::nameFit, std::nullopt}});
    p.edit("reza");
    p.model->callAction();
    p.edit("sara.k");
    p.model->callAction();
    EXPECT_EQ(p.owner.called, (QStringList{"204", "sara.k"}));
}

TEST(DialPad, NotReadyCallsNothingAndSaysWhy)
{
    Pad p;
    QSignalSpy failed(p.model.get(), &DialPadModel::failed), toasts(p.model.get(), &DialPadModel::toast);
    p.owner.isReady = false;
    Q_EMIT p.owner.changed();
    p.type("204");
    p.model->tapCall();
    p.model->callAction();
    EXPECT_TRUE(p.owner.called.isEmpty());
    EXPECT_EQ(p.model->lineState(), DialPadModel::Offline);
    // The two attempts raise a single failure between them, and it carries the owner's status
    // text.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed[0][0].toString(), "Not registered");
    EXPECT_EQ(toasts.count(), 0);
    p.owner.isConnecting = true;
    Q_EMIT p.owner.changed();
    // While the line is still connecting, the tap gives a busy toast instead, and the failure
    // count stays at one.
    p.model->tapCall();
    EXPECT_EQ(p.model->lineState(), DialPadModel::Connecting);
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts[0][1].toMap(), (QVariantMap{{"busy", true}}));
    EXPECT_EQ(failed.count(), 1);
}

TEST(DialPad, ChipsDropTheTypedNumberItselfUnlessNamed)
{
    Pad p;
    // The first match only repeats the typed number and has no name, so it is dropped. A named
    // match for the same number stays, as in the call action test.
    p.owner.found.insert("204", {DialMatch{{}, "204", "Recent", DialMatch::sameNumber, std::nullopt},
                                    DialMatch{"Reza", "2041", "Ext. 2041", DialMatch::numberPrefix, std::nullopt}});
    p.type("204");
    ASSERT_EQ(p.model->matches().size(), 1);
    EXPECT_EQ(p.model->matches()[0].number, "2041");
    const QString key = p.model->chipsKey();
    p.model->fill("2041");
    EXPECT_EQ(p.text(), "2041");
    // Nothing is found for 2041, so the one chip gives way to none and the key has to change with
    // it.
    EXPECT_NE(p.model->chipsKey(), key);
}

TEST(DialPad, WindowTypingReachesThePad)
{
    Pad p;
    // Keys typed in the window arrive through the DialerInput that the owner shares with the
    // model. The recorded sounds show they are handled like presses on the pad.
    p.owner.windowInput->add("7");
    p.owner.windowInput->add("#");
    EXPECT_EQ(p.text(), "7#");
    EXPECT_EQ(p.sounds, (QStringList{"7", "#"}));
}

TEST(DialPad, PastesOnlyWhatANumberHolds)
{
    Pad p;
    // Persian digits are turned into ASCII ones and the spaces dropped. The clipboard belongs to
    // the whole application, so the test sets its content before each paste.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("۰۹۱۲ ۱۲۳ ۴۵۶۷"));
    p.model->paste();
    EXPECT_EQ(p.text(), "09121234567");
    // A clipboard with only spaces counts as having no text, and pasting it leaves the field as it
    // was.
    QGuiApplication::clipboard()->setText(QStringLiteral("  "));
    p.model->paste();
    EXPECT_EQ(p.text(), "09121234567");
    EXPECT_FALSE(p.model->clipboardHasText());
}

// Digits, a dot and more digits: the model treats this form as a call ID to look up and not as a
// number to dial.
const QString callId = QStringLiteral("1700000123.45");

TEST(CallIdLookup, TypedWaitsForThePausePastedGoesAtOnce)
{
    Pad p;
    // Without its last digit the text already has the form of a call ID, like 1700000999.1 below.
    // The single request for the full ID shows that the shorter one was given up.
    p.type(callId.left(callId.size() - 1));
    p.type(callId.right(1));
    EXPECT_TRUE(p.owner.asked.isEmpty());
    // The pause is 600 ms: nothing is asked at 599 ms, and the request goes out with the next one.
    p.clock->advance(599ms);
    EXPECT_TRUE(p.owner.asked.isEmpty());
    p.clock->advance(1ms);
    EXPECT_EQ(p.owner.asked, QStringList{callId});
    EXPECT_TRUE(p.model->finding());
    p.owner.answer(CallLookup{CallLookup::number, "09121234567"});
    EXPECT_EQ(p.text(), "09121234567");
    EXPECT_FALSE(p.model->finding());

    Pad pasted;
    pasted.edit(QStringLiteral("1700000999.1"));
    EXPECT_EQ(pasted.owner.asked, QStringList{"1700000999.1"});
}

TEST(CallIdLookup, EnterLooksUpAtOnceAndNeverDials)
{
    Pad p;
    p.type(callId);
    // The action skips the pause. Pressing it again while the answer is open, or letting the pause
    // run out, sends no second request and dials nothing.
    p.model->callAction();
    EXPECT_EQ(p.owner.asked, QStringList{callId});
    p.model->callAction();
    p.clock->advance(1s);
    EXPECT_EQ(p.owner.asked, QStringList{callId});
    EXPECT_TRUE(p.owner.called.isEmpty());
}

TEST(CallIdLookup, AnswersAreCachedButFailuresAreAskedAgain)
{
    Pad p;
    QSignalSpy toasts(p.model.get(), &DialPadModel::toast);
    p.edit(callId);
    // That no call was found is an answer as well, so it is cached. The field is emptied and a
    // warning toast shown, and the cached answer repeats the toast without moving the clock.
    p.owner.answer(CallLookup{CallLookup::notFound, {}});
    EXPECT_EQ(p.text(), "");
    ASSERT_EQ(toasts.count(), 1);
    EXPECT_EQ(toasts[0][0].toString(), "No call of yours has that ID");
    EXPECT_EQ(toasts[0][1].toMap(), (QVariantMap{{"warning", true}}));
    // Typed again: the cached answer comes at once, without a request.
    p.type(callId);
    EXPECT_EQ(p.owner.asked.size(), 1);
    EXPECT_EQ(toasts.count(), 2);

    const QString other = QStringLiteral("1700000777.7");
    p.edit(other);
    // A failed lookup says nothing about the call, so it is not kept, and the same ID is sent to
    // the owner a second time.
    p.owner.answer(CallLookup{CallLookup::failed, {}});
    EXPECT_EQ(toasts.count(), 3);
    p.edit(other);
    EXPECT_EQ(p.owner.asked, (QStringList{callId, other, other}));
    p.owner.answer(CallLookup{CallLookup::noNumber, {}});
    EXPECT_EQ(toasts.last()[0].toString(), "That call has no number to call back");
}

TEST(CallIdLookup, ALateAnswerLeavesANewerTextAlone)
{
    Pad p;
    p.edit(callId);
    p.edit("204");
    // The text is 204 by now, so the answer may not overwrite it, though it still ends the search.
    p.owner.answer(CallLookup{CallLookup::number, "09121234567"});
    EXPECT_EQ(p.text(), "204");
    EXPECT_FALSE(p.model->finding());
    // The answer was kept: the same ID now fills at once.
    p.edit(callId);
    EXPECT_EQ(p.text(), "09121234567");
    EXPECT_EQ(p.owner.asked.size(), 1);
}

TEST(CallIdLookup, PadsWithoutALookupIgnoreCallIds)
{
    Pad p;
    // Without lookups the action neither asks for the ID nor dials it as a number.
    p.owner.lookups = false;
    p.edit(callId);
    p.model->callAction();
    p.clock->advance(1s);
    EXPECT_TRUE(p.owner.asked.isEmpty());
    EXPECT_TRUE(p.owner.called.isEmpty());
}

} // namespace
