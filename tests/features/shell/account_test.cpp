// The account chip's status line and colour, the Me button's mark and the account menu, for
// every registration of the lines and presence, against a signed-in world of fakes.
#include "core/theme/preference_folder.h"
#include "fake_home.h"
#include "features/shell/account_model.h"
#include "core/navigation/navigation.h"
#include "features/shell/presence.h"
#include "wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivo;

namespace {

// Builds a container of fakes from a small JSON description and checks what AccountModel makes of
// it. The world gives the lines, their registration and the presence; the model combines them into
// a status text, two colours and a list of menu entries. Choosing an entry either acts through a
// provider, such as the presence or the section, or returns the name of something for the caller
// to open. These four colours are the ones expected of both the chip and the Me button.
const QColor green(0xFF34C759u), orange(0xFFFF9F0Au), red(0xFFFF3B30u), grey(0xFF8E8E93u);

QJsonObject json(const QByteArray& text)
{
    return QJsonDocument::fromJson(text).object();
}

// Lines 1..n with extensions 101..; each can register.
QJsonArray linesOf(int n)
{
    // "sip" marks a line that can register; a line without it is left out of the count and the
    // menu.
    QJsonArray lines;
    for (int i = 1; i <= n; ++i)
        lines.append(QJsonObject{{"id", i}, {"extension", QString::number(100 + i)}, {"number", QStringLiteral("0219100100%1").arg(i)},
            {"sip", true}});
    return lines;
}

// Records what the menu asks of the presence instead of reaching a server.
class RecordedPresence : public shell::PresenceActions {
public:
    QStringList applied;
    // Answers before it returns, so a test can check the result right after choosing. "dnd" is
    // refused with a text, and any other code succeeds with an empty one.
    void applyStatus(state::Container&, const QString& code, std::function<void(QString)> done) override
    {
        applied.append(code);
        done(code == QLatin1String("dnd") ? QStringLiteral("Not allowed") : QString());
    }
};

// One signed-in container per case. The folder is declared before the container, so it is removed
// only after the container is gone.
struct World {
    QTemporaryDir prefs;
    state::Container c;
    std::shared_ptr<RecordedPresence> presence = std::make_shared<RecordedPresence>();
    explicit World(const QJsonObject& world)
    {
        // Points the preferences at the temporary folder, so no setting of the machine or of
        // another test gets in.
        theme::usePreferenceFolder(c, prefs.path());
        c.overrideWith(shell::presenceActionsProvider,
            state::overrideValue(shell::presenceActionsProvider, std::shared_ptr<shell::PresenceActions>(presence)));
        fakes::useHomeWorld(c, world);
        // Lets pending changes from the overrides settle before a model reads them.
        c.flush();
    }
};

} // namespace

TEST(AccountChip, StatusTextAndColourForEveryStateOfTheLines)
{
    // The text and colour of the chip put the lines first and show the presence only when all of
    // them are registered. The Me button instead shows any presence other than available, whatever
    // the lines do; when available it is green, orange or grey for registered, registering or
    // neither.
    struct Row {
        const char* name;
        int lines;
        const char* registration; // overall; "" for no status yet
        QStringList lineStates;   // per line, in order
        const char* presence;
        QString text;
        QColor colour;
        QColor me;
    };
    // Two lines with one registered give "1 of 2 ready" in orange, even though the overall state
    // is "registered" and the Me button stays green. An overall "registering" wins over the count:
    // one of its two lines is already up, yet the text is "Connecting".
    const Row rows[] = {
        {"one line registered", 1, "registered", {"registered"}, "available", "Available", green, green},
        {"every line registered", 3, "registered", {"registered", "registered", "registered"}, "available", "Available",
            green, green},
        {"one of two registered", 2, "registered", {"registered", "registering"}, "available", "1 of 2 ready", orange, green},
        {"two of three registered", 3, "registered", {"registered", "failed", "registered"}, "available", "2 of 3 ready",
            orange, green},
        {"one of two while busy still counts the lines", 2, "registered", {"failed", "registered"}, "busy", "1 of 2 ready",
            orange, orange},
        {"all registered shows the presence", 2, "registered", {"registered", "registered"}, "dnd", "Do not disturb", red,
            red},
        {"appear offline", 1, "registered", {"registered"}, "invisible", "Appear offline", grey, grey},
        {"registering", 2, "registering", {"registering", "registered"}, "available", "Connecting", orange, orange},
        {"registering while busy", 1, "registering", {"registering"}, "busy", "Connecting", orange, orange},
        {"failed", 2, "failed", {"failed", "failed"}, "available", "Offline", red, grey},
        {"failed whatever the presence", 1, "failed", {"failed"}, "busy", "Offline", red, orange},
        {"unregistered", 1, "unregistered", {"unregistered"}, "available", "Offline", grey, grey},
        {"no status yet", 1, "", {}, "available", "Offline", grey, grey},
    };
    for (const Row& r : rows) {
        QJsonObject world{{"lines", linesOf(r.lines)}, {"presence", r.presence}};
        // An empty registration leaves the "sip" key out altogether, which is different from a
        // line reported as unregistered.
        if (*r.registration) {
            QJsonObject perLine;
            // The ids of linesOf start at 1, the list at 0.
            for (int i = 0; i < r.lineStates.size(); ++i)
                perLine.insert(QString::number(i + 1), r.lineStates[i]);
            world.insert("sip", QJsonObject{{"registration", r.registration}, {"lines", perLine}});
        }
        World w(world);
        shell::AccountModel model(&w.c);
        // Waits for the text first; the colours come from the same state and can then be compared
        // directly.
        KIVO_WAIT_EQ(model.statusText(), r.text);
        EXPECT_EQ(model.statusColour(), r.colour) << r.name;
        EXPECT_EQ(model.meColour(), r.me) << r.name << ": the Me button";
    }
}

TEST(AccountMenu, PresencesThenLinesWithTheirStateAndNumbersThenThePages)
{
    World w(json(R"({
        "presence": "busy",
        "lines": [
            {"id": 1, "extension": "101", "number": "0211", "sip": true,
             "callerIds": [{"number": "0211"}, {"number": "0211", "prefix": "*71"}]},
            {"id": 2, "extension": "150", "number": "0215", "sip": true, "callerIds": [{"number": "0216"}]},
            {"id": 3, "extension": "150", "number": "0217", "callerIds": [{"number": "0215"}]},
            {"id": 4, "extension": "160", "number": "", "sip": true}
        ],
        "sip": {"registration": "registered", "lines": {"1": "registered", "2": "registering", "4": "failed"}}
    })"));
    shell::AccountModel model(&w.c);
    KIVO_WAIT_EQ(model.statusText(), QStringLiteral("1 of 3 ready"));

    const QVariantList menu = model.menu();
    QStringList kinds, values, labels;
    for (const QVariant& v : menu) {
        kinds.append(v.toMap().value("kind").toString());
        values.append(v.toMap().value("value").toString());
        labels.append(v.toMap().value("label").toString());
    }
    // Four presences, a divider, three lines, a divider and two pages: eleven entries. The indexes
    // used further down depend on this order.
    EXPECT_EQ(kinds, (QStringList{"presence", "presence", "presence", "presence", "divider", "line", "line", "line",
                         "divider", "action", "action"}));
    // Busy is the current presence, so the second entry carries "status-sheet" instead of
    // "status:busy". Lines and dividers have an empty value, which choose ignores.
    EXPECT_EQ(values, (QStringList{"status:available", "status-sheet", "status:dnd", "status:invisible", "", "", "", "",
                          "", "account", "settings"}))
        << "the current presence opens the sheet instead of being set again";
    EXPECT_EQ(labels.mid(5, 3), (QStringList{"Ext. 101", "Ext. 150", "Ext. 160"})) << "only lines that register";

    struct LineRow {
        QColor colour;
        QString word;
        QString numbers;
    };
    const LineRow lines[] = {
        {green, "", QString(QChar(0x2066)) + "0211" + QChar(0x2069)}, // one number, listed once
        {orange, "Connecting", "3 numbers to call from"},            // 0215, 0216 and the other 150's 0217
        {red, "Offline", ""},                                        // no number at all
    };
    for (int i = 0; i < 3; ++i) {
        // The first line sits at index 5, after four presences and a divider.
        const QVariantMap e = menu.at(5 + i).toMap();
        EXPECT_EQ(e.value("colour").value<QColor>(), lines[i].colour) << i;
        EXPECT_EQ(e.value("word").toString(), lines[i].word) << i;
        EXPECT_EQ(e.value("numbers").toString(), lines[i].numbers) << i;
    }
    // The height depends on the kind of entry: 40 for a presence, 16 for a divider, 44 for a line
    // and 48 for a page.
    EXPECT_EQ(menu.at(0).toMap().value("height").toDouble(), 40);
    EXPECT_EQ(menu.at(4).toMap().value("height").toDouble(), 16);
    EXPECT_EQ(menu.at(5).toMap().value("height").toDouble(), 44);
    EXPECT_EQ(menu.at(9).toMap().value("height").toDouble(), 48);
}

TEST(AccountMenu, WhatEachChoiceDoes)
{
    // Starts in contacts, so a section changed by mistake would show.
    World w(json(R"({"section": "contacts"})"));
    shell::AccountModel model(&w.c);
    QSignalSpy failed(&model, &shell::AccountModel::failed);

    // An empty return means there is nothing for the caller to open; a presence is applied through
    // the provider.
    EXPECT_EQ(model.choose("status:busy"), "");
    EXPECT_EQ(w.presence->applied, QStringList{"busy"});
    EXPECT_EQ(model.choose("status:dnd"), "");
    ASSERT_EQ(failed.size(), 1) << "a refused presence is reported for a toast";
    EXPECT_EQ(failed.at(0).at(0).toString(), "Not allowed");

    // Opening the sheet is left to the caller, which gets its name back.
    EXPECT_EQ(model.choose("status-sheet"), "statusSheet");
    EXPECT_EQ(model.choose(""), "");
    EXPECT_EQ(model.choose("elsewhere"), "");
    EXPECT_EQ(w.c.read(navigation::sectionProvider), navigation::AppSection::contacts) << "nothing chosen moves nothing";

    EXPECT_EQ(model.choose("settings"), "");
    EXPECT_EQ(w.c.read(navigation::sectionProvider), navigation::AppSection::settings);
    EXPECT_FALSE(w.c.read(shell::openSettingsAccountProvider)) << "the settings open on their first page";
    // Leaves the settings again; otherwise the next check of the section would pass even if
    // "account" moved nothing.
    w.c.notifier(navigation::sectionProvider).back();
    EXPECT_EQ(model.choose("account"), "");
    EXPECT_EQ(w.c.read(navigation::sectionProvider), navigation::AppSection::settings);
    EXPECT_TRUE(w.c.read(shell::openSettingsAccountProvider)) << "on the account page";
    // Only the two "status:" choices reached the presence; opening the sheet applied nothing.
    EXPECT_EQ(w.presence->applied, (QStringList{"busy", "dnd"}));
}
