"""The authorised endpoints of the local Kivo server: each request path to its answer."""
import clock

from organisation import ApiError


def answer(org, events, method, seg, query, body, raw_body, username, device_id):
    """The JSON answer of one authorised API request, or a tuple naming audio to send."""
    n = len(seg)
    head = seg[0] if seg else ''
    if method == 'GET':
        if seg == ['me']:
            return org.profile(username, device_id)
        if seg == ['history']:
            return org.history_page(query)
        if seg == ['calls']:
            return org.live_call_list()
        if seg == ['directory']:
            return {'live': True, 'people': org.directory}
        if seg == ['rooms']:
            return {'rooms': list(org.rooms.values())}
        if head == 'rooms' and n == 2:
            return org.room(seg[1])
        if head == 'rooms' and n == 4 and seg[2] == 'recordings':
            return ('room-recording', seg[1], seg[3])
        if head == 'rooms' and n == 5 and seg[2] == 'recordings' and seg[4] == 'mix':
            return ('room-track', seg[1], seg[3], query.get('with', [''])[0])
        if head == 'recordings' and n == 3:
            return ('recording', seg[1], seg[2])
        if head == 'transcripts' and n == 3:
            return org.transcript(seg[1], seg[2], False)
        if seg == ['voicemails']:
            return {'voicemails': org.voicemails}
        if head == 'voicemails' and n == 3 and seg[2] == 'audio':
            return ('voicemail', seg[1])
        if seg == ['voicemail-greetings']:
            return {'mailboxes': org.greetings}
        if head == 'voicemail-greetings' and n == 5 and seg[4] == 'audio':
            return ('greeting', seg[1], seg[2], seg[3])
        if seg == ['feedback']:
            return org.feedback
        if head == 'feedback' and n == 3 and seg[2] == 'audio':
            return ('feedback', seg[1])
        if seg == ['status']:
            return org.own_status(username)
        if seg == ['codes']:
            return {'codes': org.phone_codes}
        if seg == ['devices']:
            return org.device_list(username, device_id)
        if seg == ['inbox', 'conversations']:
            return org.inbox()
        if seg == ['inbox', 'messages']:
            return org.message_page(query)
        if seg == ['inbox', 'search']:
            q = query.get('q', [''])[0].lower()
            msgs = org.conversation_messages(query.get('conversation', [''])[0])
            return {'messages': [m for m in msgs if q and q in m.get('body', '').lower()]}
        if seg == ['inbox', 'days']:
            return org.message_days(query)
    elif method == 'POST':
        if seg == ['logout']:
            org.revoke_device(username, device_id)
            return {}
        if seg == ['profile']:
            name = body.get('displayName')
            if not isinstance(name, str) or not name.strip():
                raise ApiError(400, 'Enter a name.')
            org.users[username]['displayName'] = name.strip()
            return {'displayName': name.strip()}
        if seg == ['profile', 'avatar']:
            if not raw_body.startswith(b'\x89PNG'):
                raise ApiError(400, 'The picture must be a PNG image.')
            user = org.users[username]
            user['avatarVersion'] = user.get('avatarVersion', 0) + 1
            org.avatars[username] = raw_body
            events.emit('directory')
            return {'avatarVersion': user['avatarVersion']}
        if seg == ['profile', 'avatar', 'delete']:
            org.avatars.pop(username, None)
            user = org.users[username]
            user['avatarVersion'] = user.get('avatarVersion', 0) + 1
            return {}
        if seg == ['calls', 'move']:
            call_id = str(body.get('id', ''))
            for c in org.live_calls:
                if str(c.get('id')) == call_id:
                    return {'dial': c.get('dial', '*91')}
            raise ApiError(404, 'That call has ended.')
        if seg == ['rooms', 'merge']:
            events.emit('rooms', username=username)
            return org.merge(body, username)
        if head == 'rooms' and n == 3:
            room = org.room(seg[1])
            action = seg[2]
            if action == 'end':
                room['endedAt'] = int(clock.now())
                return {}
            if action == 'record':
                room['recording'] = bool(body.get('on'))
                return {}
            if action == 'add':
                org.add_participant(room, body.get('number', ''))
                return room
            if action == 'again':
                for number in body.get('numbers', []):
                    org.add_participant(room, number)
                return room
            if action == 'join':
                return room
        if head == 'rooms' and n == 5 and seg[2] == 'participants':
            room = org.room(seg[1])
            person = org.participant(room, seg[3])
            if seg[4] == 'remove':
                person['leftAt'] = int(clock.now())
                return {}
            if seg[4] == 'mute':
                person['muted'] = bool(body.get('muted'))
                return {}
        if head == 'transcripts' and n == 3:
            return org.transcript(seg[1], seg[2], True)
        if seg == ['voicemails']:
            result = org.voicemail_action(body, username)
            events.emit('voicemail', username=username)
            return result
        if seg == ['voicemail-greetings']:
            if body.get('action') == 'delete':
                org.remove_greeting(body)
                events.emit('voicemail', username=username)
            return {}
        if seg == ['feedback']:
            result = org.feedback_action(body, username)
            events.emit('voicemail', username=username)
            return result
        if seg == ['status']:
            result = org.set_status(username, body)
            events.emit('status', username=username)
            events.emit('directory')
            return result
        if seg == ['devices', 'code']:
            return org.add_device_code(username)
        if seg == ['devices', 'revoke']:
            target = str(body.get('deviceId', ''))
            org.revoke_device(username, target)
            events.emit('signed-out', username=username, device=target)
            events.emit('devices', username=username)
            return org.device_list(username, device_id)
        if seg == ['devices', 'revoke-others']:
            for d in list(org.devices.get(username, [])):
                if d['id'] != device_id:
                    org.revoke_device(username, d['id'])
                    events.emit('signed-out', username=username, device=d['id'])
            return org.device_list(username, device_id)
        if seg == ['inbox', 'conversations']:
            return org.start_conversation(body)
        if seg == ['inbox', 'messages']:
            result = org.send_message(username, body)
            events.emit('inbox')
            return result
        if seg == ['inbox', 'read']:
            for c in org.conversations:
                if c.get('id') == body.get('conversation'):
                    c['unread'] = 0
            # The user's other devices (and this one's other views) learn of the new count.
            events.emit('inbox', username=username)
            return {}
        if seg == ['inbox', 'draft']:
            return org.save_draft(body)
    raise ApiError(404, 'Not found.')
