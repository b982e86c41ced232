import QtQuick
import Kivo.Widgets

// The app's scroll behaviour: every list of the window scrolls with the kit's scroll bar,
// which starts below a section's floating header. The root view puts it in the window once;
// lists never add a bar of their own.
ScrollBarInstaller {
    width: 0
    height: 0
    bar: Component { KivoScrollBar { objectName: "kivoScrollBar" } }
}
