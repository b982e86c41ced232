import QtQuick

// A view that draws nothing over the stage's surface.
Item {
}
