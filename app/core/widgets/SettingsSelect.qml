import QtQuick
import QtQuick.Templates as T
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n

// A settings row that picks one value from a list in a pane that opens below it; from seven
// options on the pane has a search field. `picked(value)` comes once per pick (undefined
// for the none entry).
//
//   SettingsSelect { title: "Microphone"; value: current; placeholder: "None found"
//                    options: devices.map(d => ({ value: d.id, label: d.name }))
//                    onPicked: value => audio.useInput(value) }
SettingsRow {
    id: select
    property var options: []          // [{value, label}], labels in English
    property var selected             // the current value; undefined for none
    property string placeholder: "Select"
    property string noneLabel: ""     // an extra first entry standing for no value
    readonly property bool paneOpen: pane.opened
    readonly property alias model: selectModel
    signal picked(var value)

    value: selectModel.valueText
    tap: selectModel.canOpen ? function () { select.toggle() } : null
    trailing: Component {
        Item {
            implicitWidth: 6 + 12
            implicitHeight: 12
            KivoIcon {
                x: select.LayoutMirroring.enabled ? 0 : 6
                name: "chevron-up-down"
                size: 12
                color: KivoTheme.onSurfaceVariant
            }
        }
    }

    SettingsSelectModel {
        id: selectModel
        options: select.options
        value: select.selected
        noneLabel: select.noneLabel
        placeholder: select.placeholder
    }

    property real paneMaxHeight: 340
    function toggle() {
        if (pane.opened || pane.visible) {
            pane.close()
            return
        }
        const bottom = select.mapToItem(null, 0, select.height).y
        const window = select.Window.window
        paneMaxHeight = selectModel.paneMaxHeight(window ? window.height : bottom + 384, bottom)
        pane.open()
    }

    SelectPane {
        id: pane
        owner: select
        model: selectModel
        maxHeight: select.paneMaxHeight
        onChosen: value => {
            pane.close()
            select.picked(value)
        }
    }
}
