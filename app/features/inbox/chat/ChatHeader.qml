import QtQuick
import QtQuick.Controls
import Kivo.Widgets
import Kivo.Theme
import Kivo.L10n
import Kivo.Inbox

// The chat screen's header, floating over the top of its list: the conversation's picture,
// title and subtitle with the search button (and a back button when the screen can close), or,
// while the search is open, the search bar with its calendar.
Rectangle {
    id: header
    required property ChatScreenModel chat
    property var onClose: null
    // Kept clear above the content (the header's ground still reaches the top).
    property real topInset: 0
    readonly property bool glass: KivoGlass.useLiquidGlass
    readonly property Item searchBar: bar.item
    signal pickDayAsked()
    signal searchAsked()
    signal cancelAsked()

    objectName: "chatHeader"
    height: 84
    gradient: Gradient {
        GradientStop { position: 0; color: KivoTheme.surface }
        GradientStop { position: 0.55; color: Qt.alpha(KivoTheme.surface, 0.85) }
        GradientStop { position: 1; color: Qt.alpha(KivoTheme.surface, 0) }
    }

    Item {
        id: title
        anchors.fill: parent
        anchors.topMargin: header.topInset
        visible: !header.chat.search.open

        GlassIconButton {
            objectName: "chatBack"
            visible: typeof header.onClose === "function"
            icon: "back-chevron"
            iconSize: 28
            tooltip: "Back"
            anchors.verticalCenter: parent.verticalCenter
            x: L10n.rightToLeft ? parent.width - width - 16 : 16
            // The chevron points back, to the start edge.
            transform: Scale { xScale: L10n.rightToLeft ? -1 : 1; origin.x: 22 }
            onTapped: header.onClose()
        }
        Column {
            anchors.centerIn: parent
            // Clear of the buttons on both sides, the Call button's too.
            width: parent.width - 2 * (header.chat.callNumber !== "" ? 124 : 72)
            spacing: 2
            // The person's own colours, as in the list: the glass look only changes its size.
            PersonAvatar {
                objectName: "chatAvatar"
                anchors.horizontalCenter: parent.horizontalCenter
                name: header.chat.title
                colorKey: header.chat.avatarColorKey
                username: header.chat.avatarUser
                version: header.chat.avatarVersion
                presence: header.chat.presence
                size: header.glass ? 44 : 42
            }
            Text {
                objectName: "chatTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: header.chat.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: KivoTheme.bodyMedium.font.family
                font.pixelSize: KivoTheme.bodyMedium.font.pixelSize
                font.weight: Font.DemiBold
                color: KivoTheme.onSurface
            }
            Text {
                visible: header.chat.subtitle !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: header.chat.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: KivoTheme.bodySmall.font
                color: KivoTheme.onSurfaceVariant
            }
        }
        GlassIconButton {
            id: search
            objectName: "chatSearchButton"
            icon: "search"
            iconSize: 22
            tooltip: "Search"
            anchors.verticalCenter: parent.verticalCenter
            x: L10n.rightToLeft ? 16 : parent.width - width - 16
            onTapped: header.searchAsked()
        }
        GlassIconButton {
            objectName: "chatCallButton"
            visible: header.chat.callNumber !== ""
            icon: "phone"
            iconSize: 22
            tooltip: "Call"
            anchors.verticalCenter: parent.verticalCenter
            x: L10n.rightToLeft ? search.x + search.width + 8 : search.x - width - 8
            onTapped: header.chat.call()
        }
    }

    // Made again at each opening, so it starts empty and takes the keyboard.
    Loader {
        id: bar
        active: header.chat.search.open
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: header.topInset / 2
        sourceComponent: GlassSearchBar {
            objectName: "chatSearchBar"
            hint: "Search in conversation"
            actions: [{ icon: "calendar", tooltip: "Go to date", onTap: () => header.pickDayAsked() }]
            onEdited: text => header.chat.search.search(text)
            onCancelled: header.cancelAsked()
        }
    }
}
