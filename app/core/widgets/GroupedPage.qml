import QtQuick
import Kivo.Theme

// The background of a settings page or of a page pushed from a list: the grouped page colour
// behind the page's content.
Rectangle {
    color: KivoTheme.palette.groupedBackground
}
