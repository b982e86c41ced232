import QtQuick
import Kivo.Widgets
import QtQuick.Templates as T
import Kivo.Theme

// The app's scroll bar: thin until hovered or dragged, shown while scrolling; in a section
// with a floating header its track starts below the header.
T.ScrollBar {
    id: control
    property real floatingHeaderHeight: FloatingHeader.height
    readonly property bool isVertical: orientation === Qt.Vertical
    readonly property real headerInset: KivoKit.scrollBarTopInset(isVertical, floatingHeaderHeight)

    implicitWidth: isVertical ? 12 : 0
    implicitHeight: isVertical ? 0 : 12
    leftPadding: isVertical ? 3 : 6
    rightPadding: isVertical ? 3 : 6
    topPadding: isVertical ? 6 + headerInset : 3
    bottomPadding: isVertical ? 6 : 3
    policy: T.ScrollBar.AsNeeded
    visible: size < 1

    contentItem: Rectangle {
        id: thumb
        readonly property real thickness: control.hovered || control.pressed ? 6 : 3
        implicitWidth: control.isVertical ? thickness : 0
        implicitHeight: control.isVertical ? 0 : thickness
        // The thin thumb keeps to the outer edge; along the track the bar places it.
        Binding on x { when: control.isVertical; value: control.width - control.rightPadding - thumb.thickness }
        Binding on y { when: !control.isVertical; value: control.height - control.bottomPadding - thumb.thickness }
        radius: 3
        color: control.pressed ? KivoTheme.scrollThumbDragged : KivoTheme.scrollThumb
        opacity: control.active ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        Behavior on implicitWidth { NumberAnimation { duration: 120 } }
    }
}
