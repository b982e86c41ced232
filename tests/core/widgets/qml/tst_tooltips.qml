import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Widgets

// The window's shared tooltip in the kit's look: styled without Qt's warning about an item left
// outside the scene, and its text shown in the kit's label.
Item {
    id: test
    width: 400
    height: 300

    Component { id: tips; ThemedToolTips {} }

    TestCase {
        name: "ThemedToolTips"
        when: windowShown

        function test_styledWithoutWarnings() {
            failOnWarning(/not placed in the graphics scene/)
            createTemporaryObject(tips, test)
            const tip = test.ToolTip.toolTip
            verify(tip.background && tip.contentItem)
            test.ToolTip.show("Call back")
            tryVerify(() => tip.opened)
            compare(tip.contentItem.text, "Call back")
            compare(tip.contentItem.textFormat, Text.PlainText)
            verify(tip.contentItem.visible && tip.background.visible, "the tooltip shows its face and its text")
            verify(tip.width > tip.contentItem.implicitWidth)
            test.ToolTip.hide()
        }
    }
}
