import QtQuick
import Kivo.Inbox

// The Inbox's Feedback segment: the recordings of the feedback boxes as voice cards.
VoicemailView {
    kind: "feedback"
}
