// App's entry point, run by the host once it has built the window and opened the channels.
#include "core/channel/app_entry.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

extern "C" __attribute__((visibility("default"))) int kivo_app_main(const KivoHostContext* host)
{
    if (!host || host->abiVersion != KIVO_HOST_ABI)
        return 1;
    host->engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(host->engine, QUrl(QStringLiteral("qrc:/qt/qml/Kivo/App/KivoApp.qml")));
    auto* root = qobject_cast<QQuickItem*>(component.create());
    if (!root) {
        qWarning().noquote() << component.errorString();
        return 1;
    }
    root->setParentItem(host->window->contentItem());
    host->window->resize(800, 600);
    host->window->show();
    return 0;
}
