import QtQuick
import Kivo.Inbox
import Kivo.Widgets

// Starting a conversation: the question chat or SMS, the people picker or the SMS sheet, as
// the starter decides; the conversation opens in the list once the server has made it.
//
//   ChatStartFlow { id: flow; context: view }   flow.begin()
Item {
    id: flow
    // The view the sheets and toasts belong to.
    property Item context: null
    readonly property alias starter: starter

    function begin() { starter.begin() }

    ChatStarter {
        id: starter
        onStep: kind => {
            if (kind === "choice")
                flow.ask()
            else if (kind === "sms")
                KivoKit.showGlassSheet(flow.context, smsSheet).then(r => { if (r) starter.startSms(r.channel, r.number) })
            else
                KivoKit.showGlassSheet(flow.context, peopleSheet).then(names => {
                    if (names && names.length > 0)
                        starter.startChat(names)
                })
        }
        onFailed: message => KivoKit.showToast(flow.context, message, { error: true })
    }

    function ask() {
        KivoKit.showChoice(flow.context, [{ label: "New chat", value: 1 }, { label: "New SMS", value: 2 }],
                           "New conversation").then(picked => { if (picked) starter.chose(picked === 2) })
    }

    Component {
        id: peopleSheet
        PeoplePickerSheet { starter: flow.starter }
    }
    Component {
        id: smsSheet
        SmsStartSheet { starter: flow.starter }
    }
}
