#pragma once
// A view of a paged list as a screen has one: rows of one height, laid out in a later turn after
// a change, which tells the list where its end is only when that moved (as a QML property does).
#include <QMetaObject>
#include <QObject>
#include <functional>
#include <optional>

namespace kivo::history::test {

struct ViewOfTheList {
    qreal height = 0;
    qreal rowHeight = 58;
    std::function<qsizetype()> rows;
    std::function<void(qreal)> tell; // the list's showEnd
    std::optional<qreal> told;
    QObject alive; // a layout still due goes with it
    // A QML view reports its end from a property's change; rows changing inside that report
    // change the property again while it is being told (a binding loop).
    bool telling = false;
    bool changedWhileTelling = false;

    // The list's rows changed.
    void changed()
    {
        changedWhileTelling |= telling;
        QMetaObject::invokeMethod(&alive, [this] { layOut(); }, Qt::QueuedConnection);
    }
    void layOut()
    {
        const qreal room = qreal(rows()) * rowHeight - height;
        if (told == room)
            return;
        told = room;
        telling = true;
        tell(room);
        telling = false;
    }
};

} // namespace kivo::history::test
