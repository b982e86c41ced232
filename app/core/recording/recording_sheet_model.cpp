/*
 * Answers QML from the call last given to setCall, kept both as the QVariant and as a decoded
 * record, and from providers asked anew at each read. Of the methods here only setCall emits
 * changed, and details() is worded for the moment it is read.
 */
#include "recording_sheet_model.h"

#include "recording_call.h"
#include "recording_playback.h"
#include "core/l10n/digits.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kivo::recording {

void RecordingSheetModel::setCall(const QVariant& call)
{
    m_value = call;
    m_call = recordingCallOf(call);
    Q_EMIT changed();
}

QString RecordingSheetModel::details() const { return recordingDetails(m_call, QDateTime::currentDateTime()); }

QString RecordingSheetModel::ours() const
{
    if (!m_container)
        return {};
    const OurLine ours = m_container->read(recordingOurLineProvider);
    // The provider hands out a function that may itself be empty, so it is tested before the call.
    return ours ? l10n::localDigits(ours(m_call).value_or(QString())) : QString();
}

void RecordingSheetModel::copyCallId() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard(); clipboard && !callId().isEmpty())
        clipboard->setText(callId());
}

QVariant RecordingSheetModel::openCall() const
{
    if (!m_container)
        return {};
    const Playback p = m_container->read(recordingPlaybackProvider);
    return p.call ? recordingCallValue(*p.call) : QVariant();
}

QString RecordingSheetModel::openTitle() const
{
    return m_container ? m_container->read(recordingPlaybackProvider).title : QString();
}

} // namespace kivo::recording
