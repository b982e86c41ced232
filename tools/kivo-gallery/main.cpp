// kivo-gallery: renders every control of the kit, in its glass and plain forms, light and
// dark, English and Persian, to PNG files, so the kit can be looked at without a server.
//
//   xvfb-run -a -s '-screen 0 1400x1000x24' build/bin/kivo-gallery --out gallery-out
//
// Glass needs a real GL context: under the offscreen platform Qt Quick falls back to its
// software renderer and silently leaves every shader effect out.
#include "core/theme/preference_folder.h"
#include "core/l10n/preference_providers.h"
#include "core/state/container.h"
#include "core/theme/system_accent.h"
#include "core/theme/theme_object.h"
#include "view_fixture.h"

#include <QCommandLineParser>
#include <QCursor>
#include <QScreen>
#include <QDir>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)

namespace {

void settle(QQuickView& view, int frames)
{
    for (int i = 0; i < frames; ++i) {
        QEventLoop loop;
        QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
        QTimer::singleShot(500, &loop, &QEventLoop::quit);
        view.update();
        loop.exec();
    }
}

QString fileSafe(QString s)
{
    for (QChar& c : s) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    }
    return s;
}

void addOptions(QCommandLineParser& cli)
{
    cli.setApplicationDescription(QStringLiteral("Renders the glass control kit to PNG files."));
    cli.addHelpOption();
    cli.addOption({ QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir"),
        QStringLiteral("gallery-out") });
    cli.addOption({ QStringLiteral("no-cells"), QStringLiteral("Write only the whole sheets, not one file per control.") });
    kivo::gallery::addViewOptions(cli);
}

bool asksForHelp(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "-?" || arg == "--help" || arg == "--help-all")
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (asksForHelp(argc, argv)) {
        // Help needs no screen: a QGuiApplication would stop for want of a display first.
        QCoreApplication core(argc, argv);
        core.setApplicationName(QStringLiteral("kivo-gallery"));
        QCommandLineParser cli;
        addOptions(cli);
        cli.process(core); // prints the help and exits
        return 0;
    }
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("kivo-gallery"));
    QCommandLineParser cli;
    addOptions(cli);
    cli.process(app);
    if (kivo::gallery::wantsCheck(cli))
        return kivo::gallery::renderChecks(cli);
    if (kivo::gallery::wantsView(cli))
        return kivo::gallery::renderView(cli);

    // The gallery's preferences live in a throwaway folder, never in the user's.
    QTemporaryDir prefs;
    kivo::state::Container container;
    kivo::theme::usePreferenceFolder(container, prefs.path());
    kivo::state::Container::setApp(&container);

    const QDir out(cli.value(QStringLiteral("out")));
    QDir().mkpath(out.absolutePath());

    QQuickView view;
    int qmlWarnings = 0;
    QObject::connect(view.engine(), &QQmlEngine::warnings, &app, [&](const QList<QQmlError>& list) {
        for (const QQmlError& e : list)
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        qmlWarnings += list.size();
    });
    view.setResizeMode(QQuickView::SizeViewToRootObject);
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    kivo::gallery::useSegmentedLoupe(*view.engine());
    int written = 0;
    // One sheet per file: the glass and the avatars, the overlays, the settings pieces.
    const std::pair<const char*, const char*> sheets[] = { { "Gallery.qml", "base" }, { "GalleryKit.qml", "kit" },
        { "GallerySettings.qml", "settings" }, { "GalleryLists.qml", "lists" } };
    for (const auto& [file, sheetName] : sheets) {
        // Overlays a sheet opened (its row menu) belong to the window, not the sheet.
        for (QObject* o : view.contentItem()->children()) {
            if (o->objectName().startsWith(QLatin1String("kivo")))
                delete o;
        }
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/%1").arg(QLatin1String(file))));
        if (view.status() != QQuickView::Ready) {
            for (const auto& e : view.errors())
                std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
            return 1;
        }
        view.show();
        // The pointer rests outside the window, so no control shows its hover tint.
        if (QScreen* screen = view.screen())
            QCursor::setPos(screen, screen->geometry().bottomRight());
        settle(view, 3);
        if (view.rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
            std::fprintf(stderr, "kivo-gallery: software rendering: glass will be missing (run under xvfb-run)\n");

        auto* theme = view.engine()->singletonInstance<kivo::theme::KivoThemeObject*>(
            qmlTypeId("Kivo.Theme", 1, 0, "KivoTheme"));
        QQuickItem* root = view.rootObject();
        for (const bool persian : { false, true }) {
            for (const bool dark : { false, true }) {
                for (const bool liquid : { true, false }) {
                    container.notifier(kivo::l10n::languageProvider).set(persian ? kivo::l10n::AppLanguage::fa : kivo::l10n::AppLanguage::en);
                    container.notifier(kivo::l10n::liquidGlassProvider).set(liquid);
                    theme->setDark(dark);
                    root->setProperty("persian", persian);
                    container.flush();
                    settle(view, 6);
                    const QImage shot = view.grabWindow();
                    const QString suffix = QStringLiteral("%1-%2-%3").arg(liquid ? "glass" : "plain",
                        dark ? "dark" : "light", persian ? "fa" : "en");
                    shot.save(out.filePath(QStringLiteral("sheet-%1-%2.png").arg(QLatin1String(sheetName), suffix)));
                    ++written;
                    if (cli.isSet(QStringLiteral("no-cells")))
                        continue;
                    const qreal dpr = shot.devicePixelRatio();
                    for (QQuickItem* cell : root->findChildren<QQuickItem*>()) {
                        const QString name = cell->property("cellName").toString();
                        if (name.isEmpty())
                            continue;
                        const QRectF r = cell->mapRectToScene(QRectF(0, 0, cell->width(), cell->height()));
                        const QRect px(qRound(r.x() * dpr), qRound(r.y() * dpr), qRound(r.width() * dpr), qRound(r.height() * dpr));
                        shot.copy(px).save(out.filePath(QStringLiteral("%1-%2.png").arg(fileSafe(name), suffix)));
                        ++written;
                    }
                }
            }
        }
    }
    std::printf("kivo-gallery: wrote %d PNG files to %s\n", written, qPrintable(out.absolutePath()));
    if (qmlWarnings > 0) {
        std::fprintf(stderr, "kivo-gallery: %d QML warnings\n", qmlWarnings);
        return 2;
    }
    return 0;
}
