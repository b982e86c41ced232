// KivoKit's overlays: toasts, the confirmation alert, choice sheets, row menus and glass
// sheets, each made from its view in this module and put in the window of the caller.
#include "control_tints.h"

#include "widgets_log.h"
#include "core/l10n/preference_providers.h"
#include "core/l10n/translation.h"
#include "core/state/clock.h"
#include "core/state/container.h"
#include "kit_object.h"
#include "modal_request.h"
#include "section_scroll.h"
#include "toast_host.h"

#include <QQmlContext>
#include <QQuickWindow>

namespace kivo::widgets {

namespace {

// The liquid-glass preference as it is now; the plain look when it cannot be read.
bool glassNow()
{
    try {
        state::Container* c = state::Container::app();
        return c && c->read(l10n::liquidGlassProvider);
    } catch (...) {
        return false;
    }
}

std::shared_ptr<state::Clock> clockNow()
{
    state::Container* c = state::Container::app();
    return c ? c->read(state::clockProvider) : state::systemClock();
}

// Makes one of the module's overlay views in the window, with its properties set before
// it completes. Null (after a warning) when the view does not build.
QObject* makeOverlay(QQuickItem* context, const char* file, const QVariantMap& properties)
{
    QQmlEngine* engine = qmlEngine(context);
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!engine || !window)
        return nullptr;
    QQmlComponent component(engine, QUrl(QStringLiteral("qrc:/qt/qml/Kivo/Widgets/%1").arg(QLatin1String(file))));
    QObject* view = component.beginCreate(engine->rootContext());
    if (!view) {
        qCWarning(widgetsLog).noquote() << component.errorString();
        return nullptr;
    }
    view->setParent(window->contentItem());
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("parent"), QVariant::fromValue(window->contentItem()));
    component.setInitialProperties(view, initial);
    component.completeCreate();
    return view;
}

QJSValue openModal(QQuickItem* context, ModalRequest::Kind kind, const QJSValue& actions, const char* file,
    QVariantMap properties)
{
    QJSEngine* js = qjsEngine(context);
    if (!js)
        return QJSValue();
    auto* request = new ModalRequest(kind, js, actions);
    const QJSValue promise = request->promise();
    properties.insert(QStringLiteral("request"), QVariant::fromValue(request));
    QObject* view = makeOverlay(context, file, properties);
    if (!view) {
        request->close();
        return promise;
    }
    request->setParent(view);
    request->setView(view);
    QMetaObject::invokeMethod(view, "open");
    return promise;
}

QVariantList entriesOf(const QJSValue& actions) { return sheetEntries(sheetActions(actions.toVariant().toList())); }

// The wide layout starts at this window width: there a choice opens where it was asked for.
constexpr int wideFrom = 900;

} // namespace

QVariantMap KivoKitObject::tintColors(const QColor& primary, const QColor& onPrimary, bool dark) const
{
    const TintColors t = widgets::tintColors(primary, onPrimary, dark);
    return { { QStringLiteral("fill"), t.fill }, { QStringLiteral("foreground"), t.foreground } };
}

bool KivoKitObject::looksLikeCallGreen(const QColor& colour) const { return widgets::looksLikeCallGreen(colour); }

void KivoKitObject::setHeaderMenuOpen(bool open)
{
    if (open == m_headerMenuOpen)
        return;
    m_headerMenuOpen = open;
    emit headerMenuOpenChanged();
}

void KivoKitObject::showToast(QQuickItem* context, const QString& message, const QVariantMap& kind)
{
    ToastHost::Request r;
    r.overlay = context ? context->window() : nullptr;
    r.kind = toastKind(kind.value(QStringLiteral("busy")).toBool(), kind.value(QStringLiteral("error")).toBool(),
        kind.value(QStringLiteral("warning")).toBool());
    r.message = l10n::tr(message);
    r.readGlass = glassNow;
    r.clock = clockNow();
    QPointer<QQuickItem> where(context);
    r.present = [where](ToastEntry* entry) {
        QObject* view = where ? makeOverlay(where, "Toast.qml", { { QStringLiteral("entry"), QVariant::fromValue(entry) } }) : nullptr;
        if (!view) {
            entry->remove();
            return;
        }
        entry->setParent(view);
        QObject::connect(entry, &ToastEntry::removed, view, &QObject::deleteLater);
        QMetaObject::invokeMethod(view, "open");
    };
    ToastHost::instance().show(r);
}

QJSValue KivoKitObject::confirmAction(QQuickItem* context, const QString& title, const QString& message,
    const QString& actionLabel)
{
    return openModal(context, ModalRequest::Kind::confirm, QJSValue(), "ConfirmPopup.qml",
        { { QStringLiteral("glass"), glassNow() }, { QStringLiteral("title"), title },
            { QStringLiteral("message"), message }, { QStringLiteral("actionLabel"), actionLabel } });
}

QJSValue KivoKitObject::showChoice(QQuickItem* context, const QJSValue& actions, const QString& title, const QString& message,
    QQuickItem* from)
{
    const QQuickWindow* window = from ? from->window() : nullptr;
    if (window && window->width() >= wideFrom) {
        // Under the control, lined up with its edge on the side the menu grows to.
        const QRectF box = from->mapRectToScene(QRectF(0, 0, from->width(), from->height()));
        const bool growsLeft = box.center().x() > window->width() / 2.0;
        const QPointF at(growsLeft ? box.right() : box.left(), box.bottom() + 6);
        return openModal(context, ModalRequest::Kind::choice, actions, "RowMenuPopup.qml",
            { { QStringLiteral("actions"), entriesOf(actions) }, { QStringLiteral("at"), at },
                { QStringLiteral("above"), box.top() }, { QStringLiteral("title"), title } });
    }
    return openModal(context, ModalRequest::Kind::choice, actions, "ChoicePopup.qml",
        { { QStringLiteral("glass"), glassNow() }, { QStringLiteral("actions"), entriesOf(actions) },
            { QStringLiteral("title"), title }, { QStringLiteral("message"), message } });
}

QJSValue KivoKitObject::showRowMenu(QQuickItem* context, const QJSValue& actions, const QString& title, const QJSValue& at)
{
    if (!at.isObject() || !context)
        return openModal(context, ModalRequest::Kind::rowMenu, actions, "ChoicePopup.qml",
            { { QStringLiteral("glass"), glassNow() }, { QStringLiteral("actions"), entriesOf(actions) },
                { QStringLiteral("title"), title } });
    const QPointF local(at.property(QStringLiteral("x")).toNumber(), at.property(QStringLiteral("y")).toNumber());
    const QPointF inWindow = context->mapToScene(local);
    return openModal(context, ModalRequest::Kind::rowMenu, actions, "RowMenuPopup.qml",
        { { QStringLiteral("actions"), entriesOf(actions) }, { QStringLiteral("at"), inWindow } });
}

QJSValue KivoKitObject::showGlassSheet(QQuickItem* context, QQmlComponent* builder, const QVariantMap& options)
{
    return openModal(context, ModalRequest::Kind::sheet, QJSValue(), "SheetPopup.qml",
        { { QStringLiteral("builder"), QVariant::fromValue(builder) },
            { QStringLiteral("enableDrag"), options.value(QStringLiteral("enableDrag"), true) },
            { QStringLiteral("isDismissible"), options.value(QStringLiteral("isDismissible"), true) },
            { QStringLiteral("maxWidth"), options.value(QStringLiteral("maxWidth"), 520) } });
}

int KivoKitObject::closeModals(QQuickItem* context)
{
    QQuickWindow* window = context ? context->window() : nullptr;
    if (!window)
        return 0;
    // Overlays of the kit live in the window's content item, but a view's own popups (a menu
    // declared beside its button) belong to that view: look through the whole window. The
    // modal ones stand over everything else; toasts are not modal and stay.
    int closed = 0;
    for (QObject* child : window->findChildren<QObject*>()) {
        if (child->inherits("QQuickPopup") && child->property("modal").toBool() && child->property("visible").toBool()) {
            QMetaObject::invokeMethod(child, "close");
            ++closed;
        }
    }
    return closed;
}

void KivoKitObject::scrollToTop(QQuickItem* flickable) { scrollFlickableToTop(flickable); }

} // namespace kivo::widgets
