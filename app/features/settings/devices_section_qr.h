#pragma once
// A QR code of a text for QML, drawn as dark modules on a light ground that fills the item
// (the quiet zone is the caller's margin). The encoder's defaults choose version and level.
//
//   QrCode { text: model.link; width: 200; height: 200 }
#include <QImage>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivo::settings {

// The modules of `text` (true: dark), one row per line; empty when it cannot be encoded.
QList<QList<bool>> qrModules(const QString& text);

class QrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // Modules per side (0 without a code).
    Q_PROPERTY(int modules READ modules NOTIFY textChanged)
public:
    explicit QrCode(QQuickItem* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    int modules() const { return int(m_modules.size()); }
    void paint(QPainter* painter) override;

Q_SIGNALS:
    void textChanged();

private:
    QString m_text;
    QList<QList<bool>> m_modules;
};

} // namespace kivo::settings
