// A stand-in for App that the host tests load into the real `kivo` (KIVO_APP_LIBRARY). It shows
// the window as App does and lets a test drive the host's channels over standard input and
// output, one JSON object per line:
//   in:  {"id": 1, "channel": "kivo/banner", "method": "enter", "argument": ..., "bytes": "<base64>"}
//        {"window": "show"}  shows and focuses the window, as App does at start
//        {"palette": true}   answers {"windowColour": "#rrggbb"}, the palette's window colour
//        {"quit": true}      ends the application, as App's Quit does
//   out: {"id": 1, "reply": ...}                          the host's answer
//        {"channel": "kivo/links", "method": "open", "argument": ...}   a call from the host
//        (on kivo/links, kivo/notifications and kivo/banner)
#include "core/channel/app_entry.h"
#include "core/channel/method_channel.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QPalette>
#include <QJsonObject>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <cstdio>
#include <unistd.h>

using namespace kivo;

namespace {

void emitLine(const QJsonObject& object)
{
    const QByteArray line = QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
}

void listen(channel::BinaryMessenger* messenger, const QString& name)
{
    auto* ch = new channel::MethodChannel(name, messenger);
    ch->setMethodHandler([name](const channel::MethodCall& call, channel::ReplyCallback reply) {
        emitLine({{"channel", name}, {"method", call.method}, {"argument", QJsonValue::fromVariant(call.argument)}});
        reply({});
    });
}

void handle(const KivoHostContext* host, const QByteArray& line)
{
    const QJsonObject in = QJsonDocument::fromJson(line).object();
    if (in.value("window").toString() == QLatin1String("show")) {
        host->window->show();
        host->window->requestActivate();
        return;
    }
    if (in.contains("quit")) {
        QCoreApplication::quit();
        return;
    }
    if (in.contains("palette")) {
        emitLine({{"windowColour", QGuiApplication::palette().color(QPalette::Window).name()}});
        return;
    }
    QVariant argument = in.value("argument").toVariant();
    if (in.contains("bytes"))
        argument = QByteArray::fromBase64(in.value("bytes").toString().toLatin1());
    const int id = in.value("id").toInt();
    channel::MethodChannel ch(in.value("channel").toString(), host->messenger);
    ch.invoke(in.value("method").toString(), argument,
        [id](const QVariant& reply) { emitLine({{"id", id}, {"reply", QJsonValue::fromVariant(reply)}}); });
}

} // namespace

extern "C" __attribute__((visibility("default"))) int kivo_app_main(const KivoHostContext* given)
{
    if (!given || given->abiVersion != KIVO_HOST_ABI)
        return 1;
    // The context itself lives only for this call; the objects it names live on.
    static const KivoHostContext context = *given;
    const KivoHostContext* host = &context;
    listen(host->messenger, QStringLiteral("kivo/links"));
    listen(host->messenger, QStringLiteral("kivo/notifications"));
    listen(host->messenger, QStringLiteral("kivo/banner"));
    host->window->resize(480, 360);

    auto* buffer = new QByteArray;
    auto* input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, host->window);
    QObject::connect(input, &QSocketNotifier::activated, host->window, [host, buffer, input] {
        char chunk[4096];
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            input->setEnabled(false);
            return;
        }
        buffer->append(chunk, int(n));
        for (int nl = buffer->indexOf('\n'); nl >= 0; nl = buffer->indexOf('\n')) {
            const QByteArray line = buffer->left(nl);
            buffer->remove(0, nl + 1);
            handle(host, line);
        }
    });
    emitLine({{"started", true}});
    return 0;
}
