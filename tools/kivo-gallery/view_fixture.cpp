/*
 * Renders a QML view, described by a JSON fixture and fed by fake providers, to a PNG and turns
 * what went wrong into an exit code. Both ways in end in renderView(const ViewShot&): the command
 * line overload fills one ViewShot, while renderChecks fills one for each combination of its lists
 * and merges the results. A render installs the fakes in a container before any QML loads, builds
 * the view inside ViewStage.qml, runs the fixture's steps, lets frames pass and then grabs the
 * window. That container is set as the application's for the length of a render, so renders run
 * one after another and each clears it on its way out.
 */
#include "view_fixture.h"

#include "drawn_check.h"

#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/preference_folder.h"
#include "core/theme/theme_object.h"
#include "core/widgets/glass_object.h"
#include "fake_account.h"
#include "fake_app_settings.h"
#include "fake_calls.h"
#include "fake_chat.h"
#include "fake_home.h"
#include "fake_rooms.h"
#include "fake_inbox.h"
#include "fake_phone.h"
#include "fake_recording.h"
#include "fake_session.h"
#include "fake_texting.h"
#include "view_check.h"

#include <QCommandLineParser>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>

// The screens a fixture can show.
Q_IMPORT_QML_PLUGIN(Kivo_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_CallScreenPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_NavigationPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_LiquidTabsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_InboxPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_RecordingPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_DirectoryPlugin)

namespace kivo::gallery {

namespace {

// Runs the event loop until the window has swapped the given number of frames. A window that swaps
// none, say because it is not exposed, costs 500 ms a frame instead of hanging: four frames take
// two seconds at worst.
void settleFrames(QQuickView& view, int frames)
{
    for (int i = 0; i < frames; ++i) {
        QEventLoop loop;
        QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        // A still scene draws nothing by itself, so each pass asks for a frame; without this the
        // wait would run into its timeout.
        view.update();
        loop.exec();
    }
}

// Returns the exit code as well as printing, so a caller can leave with `return fail(...)`. 1 is
// the code that renderChecks lets win over the others.
int fail(const QString& why)
{
    std::fprintf(stderr, "kivo-gallery: %s\n", qPrintable(why));
    return 1;
}

// The fakes a fixture asks for, in the container the view will use.
void installFakes(const QJsonObject& fixture, state::Container& container)
{
    // Either key brings in the fake rooms, so the whole fixture is passed on rather than one
    // value. This comes before the "home" branch and its return, so it works with both kinds of
    // fixture.
    if (fixture.contains(QStringLiteral("room")) || fixture.contains(QStringLiteral("transcripts")))
        fakes::useFakeRooms(container, fixture);
    // A "home" fixture takes its session from no "session" key: the branch returns before the
    // session, calls, texting, phone, chat and app settings fakes below, and those keys have no
    // effect here.
    if (fixture.contains(QStringLiteral("home"))) {
        fakes::useHomeWorld(container, fixture.value(QStringLiteral("home")).toObject());
        // Without an "account" key this passes an empty object, as value() of a missing key
        // converts to one.
        fakes::useAccountWorld(container, fixture.value(QStringLiteral("account")).toObject());
        if (fixture.contains(QStringLiteral("recording")))
            fakes::useFakeRecording(container, fixture.value(QStringLiteral("recording")).toObject());
        // The settings' Voicemail page shows the mailboxes' greetings.
        if (fixture.contains(QStringLiteral("inbox")))
            fakes::useFakeInbox(container, fixture.value(QStringLiteral("inbox")).toObject());
        return;
    }
    // Outside the "home" branch a fake session is installed even when the fixture has no
    // "session"; its answer is then looked up under an empty name.
    auto session = std::make_shared<fakes::FakeSessionController>();
    const QJsonObject s = fixture.value(QStringLiteral("session")).toObject();
    session->answerWith(fakes::answerNamed(s.value(QStringLiteral("answer")).toString()),
        s.value(QStringLiteral("text")).toString());
    // The saved session could not be restored (the credential store's text), or the server
    // ended the last one (its address).
    if (s.contains(QStringLiteral("restoreFailure")))
        session->failRestoreWith(s.value(QStringLiteral("restoreFailure")).toString());
    fakes::useFakeSession(container, session);
    if (s.contains(QStringLiteral("ended")))
        container.notifier(session::sessionEndProvider).set(session::SessionEnd{s.value(QStringLiteral("ended")).toString()});
    if (fixture.contains(QStringLiteral("calls")) || fixture.contains(QStringLiteral("elsewhere")))
        fakes::useFakeCalls(container, fixture);
    if (fixture.contains(QStringLiteral("texting")))
        fakes::useFakeTexting(container, fixture.value(QStringLiteral("texting")).toObject());
    if (fixture.contains(QStringLiteral("phone")))
        fakes::useFakePhone(container, fixture.value(QStringLiteral("phone")).toObject());
    if (fixture.contains(QStringLiteral("chat")))
        fakes::useFakeChat(container, fixture.value(QStringLiteral("chat")).toObject());
    if (fixture.contains(QStringLiteral("inbox")))
        fakes::useFakeInbox(container, fixture.value(QStringLiteral("inbox")).toObject());
    if (fixture.contains(QStringLiteral("recording")))
        fakes::useFakeRecording(container, fixture.value(QStringLiteral("recording")).toObject());
    if (fixture.contains(QStringLiteral("appSettings")))
        fakes::useFakeAppSettings(container, fixture.value(QStringLiteral("appSettings")).toObject());
}

// The item tree, not the object tree: a repeater's items belong to it as objects. A name
// already found keeps its first place.
void collectItems(QQuickItem* item, QJsonObject& items)
{
    // isVisible() is false for an item under a hidden parent too, so the whole subtree can be
    // skipped here.
    if (!item->isVisible())
        return;
    if (!item->objectName().isEmpty() && !items.contains(item->objectName())) {
        // Scene coordinates, so nested offsets add up: an item at 10,20 in an unscaled parent at
        // 100,50 is written as 110,70. For a rotated item this is the bounding rectangle.
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        items.insert(item->objectName(), QJsonArray{r.x(), r.y(), r.width(), r.height()});
    }
    for (QQuickItem* child : item->childItems())
        collectItems(child, items);
}

// The view's items, then those of the window's other layers (the overlay that sheets,
// dialogs and menus open in).
bool writeItems(QQuickItem* root, const QString& path)
{
    QJsonObject items;
    collectItems(root, items);
    // The window's content item holds the view as well, so this walk meets the same items again;
    // their names are already taken and stay as they are. Walking the view first means that an
    // overlay item of the same name cannot take its place.
    if (root->window())
        collectItems(root->window()->contentItem(), items);
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && f.write(QJsonDocument(items).toJson()) >= 0;
}

} // namespace

// Options with a default give a usable value() when absent. --items has none, and its empty value
// means that no file is written. renderChecks also reads --out, which is not declared here.
void addViewOptions(QCommandLineParser& cli)
{
    cli.addOption({QStringLiteral("view"), QStringLiteral("Render one view from a JSON fixture."), QStringLiteral("fixture")});
    cli.addOption({QStringLiteral("size"), QStringLiteral("The view's size (default 1200x780)."), QStringLiteral("WxH"),
        QStringLiteral("1200x780")});
    cli.addOption({QStringLiteral("language"), QStringLiteral("en or fa."), QStringLiteral("code"), QStringLiteral("en")});
    cli.addOption({QStringLiteral("theme"), QStringLiteral("light or dark."), QStringLiteral("brightness"),
        QStringLiteral("light")});
    cli.addOption({QStringLiteral("form"), QStringLiteral("glass or plain."), QStringLiteral("form"), QStringLiteral("glass")});
    cli.addOption({QStringLiteral("png"), QStringLiteral("The PNG file to write (default view.png)."), QStringLiteral("file"),
        QStringLiteral("view.png")});
    cli.addOption({QStringLiteral("items"), QStringLiteral("Also write where each named item is, as JSON."),
        QStringLiteral("file")});
    cli.addOption({QStringLiteral("check-drawn"), QStringLiteral("Fail when a shown text left nothing on the picture.")});
    cli.addOption({QStringLiteral("check"), QStringLiteral("Render the fixtures given as arguments in every combination "
        "of the comma-separated --size, --language, --theme and --form lists, into --out, and fail on a QML warning, "
        "a blank view or a text that overflows its box.")});
}

bool wantsView(const QCommandLineParser& cli) { return cli.isSet(QStringLiteral("view")); }
bool wantsCheck(const QCommandLineParser& cli) { return cli.isSet(QStringLiteral("check")); }

// Renders the shots one by one in this process and goes on after a failed one, so that a single
// run reports the problems of all of them. Only a missing fixture list or a malformed size stops
// it early.
int renderChecks(const QCommandLineParser& cli)
{
    // Empty parts are dropped, so "en,,fa" is two languages, and a default such as "light" is a
    // list of one.
    const auto list = [&](const char* name) { return cli.value(QLatin1String(name)).split(QLatin1Char(','), Qt::SkipEmptyParts); };
    const QDir out(cli.value(QStringLiteral("out")));
    QDir().mkpath(out.absolutePath());
    if (cli.positionalArguments().isEmpty())
        return fail(QStringLiteral("--check wants fixtures"));
    int result = 0, shots = 0;
    for (const QString& fixture : cli.positionalArguments()) {
        for (const QString& size : list("size")) {
            for (const QString& language : list("language")) {
                for (const QString& theme : list("theme")) {
                    for (const QString& form : list("form")) {
                        ViewShot shot;
                        shot.fixture = fixture;
                        const QStringList wh = size.split(QLatin1Char('x'));
                        // toInt() gives 0 for text that is no number, so "420xabc" is refused
                        // along with "0x780" and "420". Shots rendered before the bad size stay on
                        // disk.
                        if (wh.size() != 2 || wh[0].toInt() <= 0 || wh[1].toInt() <= 0)
                            return fail(QStringLiteral("--size wants WxH, such as 420x780"));
                        shot.size = QSize(wh[0].toInt(), wh[1].toInt());
                        shot.persian = language == QLatin1String("fa");
                        shot.dark = theme == QLatin1String("dark");
                        shot.glass = form != QLatin1String("plain");
                        // The name carries the whole combination: connect.json at 420x780 in fa,
                        // dark and glass becomes connect-420x780-fa-dark-glass.png. The fixture's
                        // folder is not part of it, so fixtures of one run need different base
                        // names.
                        shot.png = out.filePath(QStringLiteral("%1-%2-%3-%4-%5.png")
                                .arg(QFileInfo(fixture).completeBaseName(), size, language, theme, form));
                        shot.check = true;
                        const int r = renderView(shot);
                        // A plain maximum would let 2 (warnings) hide 1 (could not render), so 1
                        // sticks once seen: shots returning 0, 2, 1, 2 give 1, and 0, 2, 0 gives
                        // 2.
                        result = r == 1 || result == 1 ? 1 : std::max(result, r);
                        ++shots;
                    }
                }
            }
        }
    }
    std::printf("kivo-gallery: checked %d shots: %s\n", shots, result == 0 ? "clean" : "problems above");
    return result;
}

// Takes one value for each option, not lists: "420x780,800x600" splits at the x into three parts
// and is refused. The blank and overflow checks stay off here, as `check` keeps its default.
int renderView(const QCommandLineParser& cli)
{
    ViewShot shot;
    shot.fixture = cli.value(QStringLiteral("view"));
    const QStringList size = cli.value(QStringLiteral("size")).split(QLatin1Char('x'));
    if (size.size() != 2 || size[0].toInt() <= 0 || size[1].toInt() <= 0)
        return fail(QStringLiteral("--size wants WxH, such as 420x780"));
    shot.size = QSize(size[0].toInt(), size[1].toInt());
    shot.persian = cli.value(QStringLiteral("language")) == QLatin1String("fa");
    shot.dark = cli.value(QStringLiteral("theme")) == QLatin1String("dark");
    shot.glass = cli.value(QStringLiteral("form")) != QLatin1String("plain");
    shot.png = cli.value(QStringLiteral("png"));
    shot.items = cli.value(QStringLiteral("items"));
    shot.checkDrawn = cli.isSet(QStringLiteral("check-drawn"));
    return renderView(shot);
}

// Compiles the bar from inline QML and hands the component, not an instance, to the engine's glass
// singleton. The component is a child of the engine and lives as long as it does. Must run after
// the import path is set, or the two modules may not be found.
void useSegmentedLoupe(QQmlEngine& engine)
{
    // Compiling the bar imports the modules, so that the singleton is known afterwards.
    auto* bar = new QQmlComponent(&engine, &engine);
    bar->setData("import Kivo.Widgets\nimport Kivo.LiquidTabs\nSegmentedLoupeBar {}\n", QUrl());
    auto* glass = engine.singletonInstance<widgets::KivoGlassObject*>(qmlTypeId("Kivo.Widgets", 1, 0, "KivoGlass"));
    // Either one missing leaves the tab bar unset; the reason is printed and the caller carries on
    // with its render.
    if (!bar->isReady() || !glass) {
        std::fprintf(stderr, "kivo-gallery: the loupe bar of the segmented control is missing: %s\n",
            qPrintable(bar->errorString()));
        return;
    }
    glass->setSegmentedTabBar(bar);
}

// Loads, drives, grabs and checks one shot. Failing to load ends it at once, but failing to write
// a file only sets the result, so the remaining checks still run and print.
int renderView(const ViewShot& shot)
{
    QFile file(shot.fixture);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the fixture %1").arg(shot.fixture));
    QJsonParseError parseError;
    // Valid JSON that is not an object, such as an array, passes the error test below and counts
    // as an empty fixture.
    const QJsonObject fixture = QJsonDocument::fromJson(file.readAll(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1: %2").arg(shot.fixture, parseError.errorString()));

    // Preferences in a throwaway folder, never the user's.
    QTemporaryDir prefs;
    // Declared after the temporary folder, so it is destroyed first, while the folder its
    // preferences live in still exists.
    state::Container container;
    theme::usePreferenceFolder(container, prefs.path());
    installFakes(fixture, container);
    // The container is a local, so every return from here on has to clear this pointer first, or
    // it would outlive what it points to.
    state::Container::setApp(&container);
    // Set after the fakes and before the view is built, so the shot's own language and form win
    // over earlier values and the first layout already uses them.
    container.notifier(l10n::languageProvider).set(shot.persian ? l10n::AppLanguage::fa : l10n::AppLanguage::en);
    container.notifier(l10n::liquidGlassProvider).set(shot.glass);
    container.flush();

    // Counts QML warnings, failed steps and the problems found by `check`; any of them makes the
    // exit code 2. It is declared outside the block below because the engine's warning handler
    // writes to it for as long as the engine lives.
    int warnings = 0;
    int result = 0;
    bool undrawn = false;
    {
        // The block ends the view and its engine before the container is cleared and destroyed, so
        // QML never outlives the providers it reads.
        QQuickView view;
        // Connected before setSource, so that warnings raised while loading are counted too.
        QObject::connect(view.engine(), &QQmlEngine::warnings, [&](const QList<QQmlError>& list) {
            for (const QQmlError& e : list)
                std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
            warnings += list.size();
        });
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        useSegmentedLoupe(*view.engine());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(shot.size);
        // Initial properties are applied while the root object is created, so they have to be
        // given before setSource.
        view.setInitialProperties({{QStringLiteral("persian"), shot.persian},
            {QStringLiteral("source"), fixture.value(QStringLiteral("view")).toString()}});
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/ViewStage.qml")));
        QQuickItem* stage = view.rootObject();
        // Null both when the stage itself failed and when the stage came up without the view; the
        // errors printed below are those of the stage.
        QQuickItem* shown = stage ? stage->property("view").value<QQuickItem*>() : nullptr;
        if (!shown) {
            for (const auto& e : view.errors())
                std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
            state::Container::setApp(nullptr);
            return fail(QStringLiteral("the view of %1 did not load").arg(shot.fixture));
        }
        auto* theme = view.engine()->singletonInstance<theme::KivoThemeObject*>(
            qmlTypeId("Kivo.Theme", 1, 0, "KivoTheme"));
        // A screen that is always dark stays dark in the light shots too.
        theme->setDark(shot.dark || shown->property("forcesDark").toBool());
        view.show();
        // The steps should act on a view that has been laid out and shown, not on one still
        // waiting for its first frame.
        settleFrames(view, 2);

        fakes::showFixtureNotice(container, fixture);
        QJSValue global = view.engine()->globalObject();
        // Steps are evaluated in the global scope: `view` is found there, and a variable one step
        // declares with var is there for the next.
        global.setProperty(QStringLiteral("view"), view.engine()->newQObject(shown));
        for (const QJsonValue& step : fixture.value(QStringLiteral("steps")).toArray()) {
            const QJSValue r = view.engine()->evaluate(step.toString());
            // A step that throws is counted and the later ones still run, so the PNG shows how far
            // the fixture got.
            if (r.isError()) {
                std::fprintf(stderr, "kivo-gallery: step \"%s\": %s\n", qPrintable(step.toString()),
                    qPrintable(r.toString()));
                ++warnings;
            }
        }
        container.flush();
        // What the steps changed has to reach the screen before the grab.
        settleFrames(view, 4);
        // Views that slide into place (a panel, a pane) say how long to let them run.
        if (const int ms = fixture.value(QStringLiteral("settleMs")).toInt(); ms > 0) {
            // Animations run by time, not by a number of frames, so this keeps the event loop
            // going for the whole span and then draws the end position.
            QEventLoop loop;
            QTimer::singleShot(ms, &loop, &QEventLoop::quit);
            loop.exec();
            settleFrames(view, 2);
        }
        if (view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software && shot.glass)
            std::fprintf(stderr, "kivo-gallery: software rendering: glass will be missing (run under xvfb-run)\n");
        // The file and the picture checks use this same image, so a reported problem can be looked
        // up in the PNG.
        const QImage picture = view.grabWindow();
        if (!picture.save(shot.png))
            result = fail(QStringLiteral("cannot write %1").arg(shot.png));
        if (shot.checkDrawn) {
            // Searches the whole window, overlay included, whereas overflowingTexts below looks
            // only under the view.
            for (const QString& missing : undrawnTexts(view.contentItem(), picture)) {
                std::fprintf(stderr, "kivo-gallery: %s: nothing drawn for %s\n", qPrintable(shot.png), qPrintable(missing));
                undrawn = true;
            }
            if (view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
                // A GL driver listed here while rendering in software shares the flag with missing
                // texts, so exit code 3 can mean either; the printed line tells which.
                for (const QString& lib : mappedGlDrivers()) {
                    std::fprintf(stderr, "kivo-gallery: the software renderer loaded %s\n", qPrintable(lib));
                    undrawn = true;
                }
            }
        }
        if (shot.check) {
            QStringList problems = overflowingTexts(shown);
            if (looksBlank(picture))
                problems.prepend(QStringLiteral("the view is blank"));
            for (const QString& p : problems)
                std::fprintf(stderr, "kivo-gallery: %s: %s\n", qPrintable(QFileInfo(shot.png).fileName()), qPrintable(p));
            // Each problem counts as one warning, a blank view included, so a failed check ends as
            // 2.
            warnings += int(problems.size());
        }
        // Written after the steps and the settling, so the rectangles match what the PNG shows.
        if (!shot.items.isEmpty() && !writeItems(shown, shot.items))
            result = fail(QStringLiteral("cannot write %1").arg(shot.items));
        // Takes the view out of the script's global object while the engine is still alive.
        global.deleteProperty(QStringLiteral("view"));
    }
    state::Container::setApp(nullptr);
    if (result == 0 && !shot.check)
        std::printf("kivo-gallery: wrote %s\n", qPrintable(QFileInfo(shot.png).absoluteFilePath()));
    if (result != 0)
        return result;
    // The gravest outcome wins: a missing text with two warnings gives 3, and an unwritten file on
    // top of that has already returned 1.
    return undrawn ? 3 : (warnings > 0 ? 2 : 0);
}

} // namespace kivo::gallery
