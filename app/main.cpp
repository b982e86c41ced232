// App's entry point, run by the host once it has built the window and opened the channels.
#include "core/channel/app_entry.h"
#include "core/platform/app_quit.h"
#include "core/platform/host_channels.h"
#include "core/platform/updater.h"
#include "core/platform/window_manager.h"
#include "root/root_log.h"
#include "root/root_state.h"
#include "root/view_rest.h"
#include "core/data/profile_sync.h"
#include "core/l10n/qml/toolkit_locale.h"
#include "core/sip/sip_providers.h"
#include "core/state/clock.h"
#include "core/state/container.h"
#include "core/widgets/caret_rest.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

namespace {

void fail(const QString& why) { qCCritical(kivo::root::rootLog).noquote() << "the interface did not start:" << why; }

} // namespace

extern "C" __attribute__((visibility("default"))) int kivo_app_main(const KivoHostContext* host)
{
    if (!host || host->abiVersion != KIVO_HOST_ABI || !host->engine || !host->window)
        return 1;

    // Our controls draw their own look, and only the Basic style lets every control be restyled.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    host->engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Qt's own locale, texts and controls follow the interface language.
    new kivo::l10n::ToolkitLocale(host->engine, host->engine);

    auto* windows = new kivo::platform::WindowManager(host->window, host->window);
    // Never deleted: views and background work may reach it until the process ends.
    auto* container = new kivo::state::Container();
    kivo::state::Container::setApp(container);
    container->overrideWith(kivo::platform::windowManagerProvider,
        kivo::state::overrideValue(kivo::platform::windowManagerProvider, windows));
    container->overrideWith(kivo::platform::hostMessengerProvider,
        kivo::state::overrideValue(kivo::platform::hostMessengerProvider, host->messenger));

    kivo::platform::MacUpdater::start(*container);
    // Carets stop blinking once the user rests, so a window at rest draws nothing.
    new kivo::widgets::CaretRest(container->read(kivo::state::clockProvider), QCoreApplication::instance());

    // Shown only once ready, so the first frame the user sees is already laid out.
    kivo::platform::WindowOptions options;
    options.size = kivo::platform::initialWindowSize(kivo::platform::primaryDisplay());
    options.center = true;
    options.minimumSize = QSizeF(360, 600);
    options.title = QStringLiteral("Kivo");
    options.titleBarStyle = kivo::platform::TitleBarStyle::Hidden;
    windows->waitUntilReadyToShow(options, [windows] {
        windows->show();
        windows->focus();
    });

    // Areas that cannot depend on the session (the language, the kit's pictures), the shell (the
    // desktop coordinator) or the translation (the call engine) follow them through seams.
    kivo::data::bindSessionSeams(*container);
    kivo::root::bindShellSeams(*container);
    kivo::root::bindEngineWords(*container);
    kivo::root::bindKitSeams(*container);
    // What the window no longer shows is given back once it has rested on a section and a call.
    new kivo::root::ViewRest(*container, host->engine, host->window, host->window);
    // Quitting (the menus, SIGTERM, SIGINT) unregisters the lines first.
    kivo::platform::AppQuit::addStep([container](std::function<void()> done) {
        if (!container->exists(kivo::sip::sipServiceProvider))
            return done();
        container->read(kivo::sip::sipServiceProvider)->disconnect(std::move(done));
    });
    kivo::platform::AppQuit::quitOnSignals();

    QQmlComponent component(host->engine, QUrl(QStringLiteral("qrc:/qt/qml/Kivo/App/KivoApp.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        fail(component.errorString());
        return 1;
    }
    root->setParent(host->window);
    root->setParentItem(host->window->contentItem());
    return 0;
}
