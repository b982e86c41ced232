import QtQuick

Item {
    anchors.fill: parent
    Rectangle { anchors.fill: parent; color: "#202030"; radius: 12 }
}
