import QtQuick

// "Paste connection link": reads a connection link from the clipboard and connects with it.
ConnectTextButton {
    label: "Paste connection link"
    glyph: "qrc:/qt/qml/Kivo/Onboarding/icons/paste.svg"
}
