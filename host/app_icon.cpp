#include "app_icon.h"

#include "desktop_entries.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QSvgRenderer>
#include <QWindow>

namespace kivo::host {

namespace {
// The sizes window managers and task bars ask for. A picture of any size is scaled to these,
// so a large one never turns into a window property of many megabytes.
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
} // namespace

QIcon ownIcon()
{
    static const QIcon icon = [] {
        QSvgRenderer svg(QStringLiteral(":/kivo/host/kivo.svg"));
        QIcon out;
        for (int size : kSizes) {
            QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            svg.render(&painter);
            painter.end();
            out.addPixmap(QPixmap::fromImage(image));
        }
        return out;
    }();
    return icon;
}

QIcon iconFromImage(const QByteArray& bytes)
{
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes) || image.isNull())
        return {};
    QIcon out;
    for (int size : kSizes)
        out.addPixmap(QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    return out;
}

void applyIcon(QWindow* window, const QIcon& icon)
{
    QGuiApplication::setWindowIcon(icon);
    if (window)
        window->setIcon(icon);
}

std::unique_ptr<HostChannel> serveAppIcon(channel::BinaryMessenger* messenger, QWindow* window)
{
    auto ch = std::make_unique<HostChannel>(QStringLiteral("kivo/app_icon"), messenger);
    QPointer<QWindow> target(window);
    ch->on(QStringLiteral("set"), [target](const QVariant& arg) {
        const QByteArray bytes = arg.typeId() == QMetaType::QByteArray ? arg.toByteArray() : QByteArray();
        const QIcon icon = iconFromImage(bytes);
        applyIcon(target, icon.isNull() ? ownIcon() : icon);
        // The launcher and the autostart entry show the same icon as the window.
        DesktopIcon::choose(icon.isNull() ? QByteArray() : bytes);
        return QVariant();
    });
    return ch;
}

} // namespace kivo::host
