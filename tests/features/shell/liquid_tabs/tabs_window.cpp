// A window with the navigation bar alone, for tests that drive it with a real mouse
// (tabs_drag_window_test.py). Prints where each tab is ("tab <label> <x> <y>", window
// coordinates) once the window shows, then "select N" for every pick and "settled" when the
// loupe has come to rest.
//
//   tabs-window [--rtl]
#include "core/state/container.h"
#include "core/theme/preference_folder.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(Kivo_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Kivo_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Kivo_LiquidTabsPlugin)

namespace {

void say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

void findTabs(QQuickItem* item, QQuickItem* root)
{
    for (QQuickItem* child : item->childItems()) {
        // The plain row's tabs, "tab0" … from the left.
        if (child->objectName().startsWith(QLatin1String("tab")) && child->objectName().size() > 3
            && child->objectName().at(3).isDigit()) {
            const QPointF c = child->mapToItem(root, QPointF(child->width() / 2, child->height() / 2));
            const QString label = child->property("text").toString();
            say(QStringLiteral("tab %1 %2 %3").arg(label).arg(qRound(c.x())).arg(qRound(c.y())));
        }
        findTabs(child, root);
    }
}

class Printer : public QObject {
    Q_OBJECT
public Q_SLOTS:
    void line(const QString& text) { say(text); }
};

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const bool rtl = app.arguments().contains(QStringLiteral("--rtl"));

    QTemporaryDir prefs;
    kivo::state::Container container;
    kivo::theme::usePreferenceFolder(container, prefs.path());
    kivo::state::Container::setApp(&container);

    QQuickView view;
    view.setTitle(QStringLiteral("Kivo tabs test"));
    view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view.setInitialProperties({ { QStringLiteral("rightToLeft"), rtl } });
    view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/TabsWindow/TabsWindow.qml")));
    if (view.status() != QQuickView::Ready) {
        for (const auto& e : view.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    QQuickItem* root = view.rootObject();
    Printer printer;
    QObject::connect(root, SIGNAL(report(QString)), &printer, SLOT(line(QString)));
    bool shown = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (shown)
            return;
        shown = true;
        findTabs(root, root);
        say(QStringLiteral("ready"));
    });
    view.show();
    const int rc = app.exec();
    kivo::state::Container::setApp(nullptr);
    return rc;
}

#include "tabs_window.moc"
