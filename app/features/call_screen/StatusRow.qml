import QtQuick
import Kivo.L10n
import Kivo.CallScreen
import Kivo.Theme

// The status line under the name, with the quality bars 8 points after it while they apply.
// Running times sit in fixed-width digit cells so the line never jitters.
Row {
    id: row
    required property CallScreenModel model
    spacing: 8
    layoutDirection: Qt.LeftToRight

    SteadyText {
        anchors.verticalCenter: parent.verticalCenter
        text: row.model.statusText
        color: row.model.statusColor
        pixelSize: KivoTheme.scaled(16)
    }
    QualityBars {
        anchors.verticalCenter: parent.verticalCenter
        visible: row.model.showQuality
        quality: Math.max(0, row.model.quality)
        label: row.model.qualityLabel
    }
}
