#pragma once
// The "From" pill of the phone panel: what it says, the state of the active line, and the rows
// of its "Call from" sheet; a picked row becomes the active line.
#include "core/state/view_model.h"
#include "line_picker_rules.h"

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace kivo::calls {

class LinePickerModel : public kivo::state::ViewModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // Translated, digits localised.
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(LineState lineState READ lineState NOTIFY changed)
    // The sheet's rows: {label (English parts joined, translated by the sheet), value, selected}.
    Q_PROPERTY(QVariantList choices READ choices NOTIFY changed)
public:
    enum LineState { Registered, Connecting, Offline };
    Q_ENUM(LineState)

    explicit LinePickerModel(QObject* parent = nullptr);
    explicit LinePickerModel(state::Container* container, QObject* parent = nullptr);

    bool shown() const;
    QString text() const;
    LineState lineState() const;
    QVariantList choices() const;

    // Stores the row as the active line, also when it already is.
    Q_INVOKABLE void choose(int index);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    QList<session::LineState> m_lines;
    std::optional<session::Sender> m_active;
    std::optional<sip::SipStatus> m_status;
    QList<LineChoice> m_choices;
};

// The tag palette for QML.
class LineTagsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(LineTags)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QColor color(int colorIndex, bool dark) const;
    // Persian digits sit high in the badge's font: the text moves down this far.
    Q_INVOKABLE qreal baselineShift(const QString& shownText, qreal fontSize) const;
};

} // namespace kivo::calls
