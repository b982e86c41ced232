import QtQuick
import Kivo.Widgets

// Where the window's own buttons are: an empty box of no size.
Item {
    width: 0
    height: 0
}
