"""The sample organisation behind the local Kivo server: its data and every endpoint's answer.

Everything here runs under one lock held by the HTTP layer, so the handlers can change the
state freely."""
import copy
import json
import re
import secrets

import clock
import wav_audio

NOW_PATTERN = re.compile(r'^now(ms)?([+-]\d+)?$')


class ApiError(Exception):
    def __init__(self, status, message):
        super().__init__(message)
        self.status = status
        self.message = message


def resolve_times(value, now):
    """Replaces "now", "now-3600", "nowms+500" ... with epoch seconds (or milliseconds)."""
    if isinstance(value, dict):
        return {k: resolve_times(v, now) for k, v in value.items()}
    if isinstance(value, list):
        return [resolve_times(v, now) for v in value]
    if isinstance(value, str):
        m = NOW_PATTERN.match(value)
        if m:
            delta = int(m.group(2) or 0)
            if m.group(1):
                return int(now * 1000) + delta
            return int(now) + delta
    return value


def digits(text):
    return ''.join(ch for ch in str(text) if '0' <= ch <= '9')


def history_matches(call, number):
    """Whether a history item belongs to a search by `number`: a call ID names its call; digits
    match the calls whose numbers contain them (numbers are written in many ways)."""
    if str(call.get('id')) == number:
        return True
    wanted = digits(number)
    if not wanted:
        return False
    numbers = [call.get('callerNumber'), call.get('destinationNumber')] + list(call.get('numbers', []))
    return any(wanted in digits(n) for n in numbers if n is not None)


class Organisation:
    def __init__(self, data, server_address_getter):
        self.raw = data
        self.server_address = server_address_getter
        self.audio = wav_audio.tone(1.0, 440.0)
        self.greeting_audio = wav_audio.tone(0.5, 660.0)
        self.reset()

    # ------------------------------------------------------------------ state

    def reset(self):
        now = clock.now()
        d = resolve_times(copy.deepcopy(self.raw), now)
        self.started = now
        self.tenant = d.get('tenant')
        self.users = {u['username']: u for u in d.get('users', [])}
        self.connection_codes = {c['code']: c['username'] for c in d.get('connectionCodes', [])}
        self.device_codes = {}  # code -> (username, expires)
        self.directory = d.get('directory', [])
        self.history = d.get('history', [])
        self.history_page_size = int(d.get('historyPageSize', 20))
        self.live_calls = d.get('liveCalls', [])
        self.rooms = {str(r['id']): r for r in d.get('rooms', [])}
        self.transcripts = d.get('transcripts', {})
        self.voicemails = d.get('voicemails', [])
        self.greetings = d.get('greetings', [])
        self.feedback = d.get('feedback', {'recordings': []})
        self.phone_codes = d.get('phoneCodes', [])
        self.status = {}
        self.device_rules = d.get('deviceRules', {})
        self.devices = {name: list(devs) for name, devs in d.get('devices', {}).items()}
        self.tokens = {}  # token -> (username, device id)
        self.avatars = {}  # username -> png bytes
        inbox = d.get('inbox', {})
        self.conversations = inbox.get('conversations', [])
        self.start_channels = inbox.get('startChannels', [])
        self.messages = inbox.get('messages', {})
        self.next_message_id = 1 + max([m['id'] for ms in self.messages.values() for m in ms] or [0])
        self.next_id = 1000

    def new_id(self, prefix):
        self.next_id += 1
        return '%s%d' % (prefix, self.next_id)

    def first_credentials(self):
        """(username, password, connection code) to print at start."""
        user = next(iter(self.users.values()), {})
        code = next((c for c, u in self.connection_codes.items() if u == user.get('username')), '')
        return user.get('username', ''), user.get('password', ''), code

    # ------------------------------------------------------------- sign-in

    def profile(self, username, device_id):
        user = self.users[username]
        device = next(d for d in self.devices.get(username, []) if d['id'] == device_id)
        profile = {
            'user': {'username': username, 'displayName': user.get('displayName', username),
                     'avatarVersion': user.get('avatarVersion', 0), 'extension': user.get('extension', '')},
            'device': {'id': device_id, 'name': device['name']},
            'lines': user.get('lines', []),
        }
        if self.tenant is not None:
            profile['tenant'] = self.tenant
        return profile

    def sign_in(self, username, body, client_ip):
        device_id = self.new_id('dev-')
        now = int(clock.now())
        self.devices.setdefault(username, []).append({
            'id': device_id, 'name': str(body.get('deviceName') or 'Kivo device'),
            'platform': str(body.get('platform') or ''), 'appVersion': '1.0.0', 'ip': client_ip,
            'createdAt': now, 'lastSeenAt': now, 'managed': False})
        token = secrets.token_urlsafe(24)
        self.tokens[token] = (username, device_id)
        reply = self.profile(username, device_id)
        reply['token'] = token
        return reply

    def login(self, body, client_ip):
        user = self.users.get(body.get('username'))
        if not user or user.get('password') != body.get('password'):
            raise ApiError(401, 'Wrong username or password.')
        return self.sign_in(user['username'], body, client_ip)

    def provision(self, body, client_ip):
        code = str(body.get('code', '')).strip()
        username = self.connection_codes.get(code)
        if username is None and code in self.device_codes:
            username, expires = self.device_codes.pop(code)  # one-time
            if expires < clock.now():
                username = None
        if username is None or username not in self.users:
            raise ApiError(401, 'That connection code is not valid.')
        return self.sign_in(username, body, client_ip)

    def session(self, authorization):
        if not authorization or not authorization.startswith('Bearer '):
            raise ApiError(401, 'Sign in again.')
        found = self.tokens.get(authorization[len('Bearer '):])
        if not found:
            raise ApiError(401, 'Sign in again.')
        username, device_id = found
        for d in self.devices.get(username, []):
            if d['id'] == device_id:
                d['lastSeenAt'] = int(clock.now())
        return username, device_id

    def revoke_device(self, username, device_id):
        self.devices[username] = [d for d in self.devices.get(username, []) if d['id'] != device_id]
        for token, (u, dev) in list(self.tokens.items()):
            if u == username and dev == device_id:
                del self.tokens[token]

    # ------------------------------------------------------------ endpoints

    def history_page(self, query):
        try:
            offset = int(query.get('offset', ['0'])[0])
        except ValueError:
            raise ApiError(400, 'offset must be a number.')
        items = sorted(self.history, key=lambda c: c.get('startedAt', 0), reverse=True)
        number = query.get('number', [None])[0]
        if number:
            items = [c for c in items if history_matches(c, number)]
        call_id = query.get('callId', [None])[0]
        if call_id:
            items = [c for c in items if str(c.get('id')) == call_id]
        page = items[offset:offset + self.history_page_size]
        more = offset + self.history_page_size < len(items)
        return {'calls': page, 'nextOffset': offset + len(page) if more else None}

    def add_history(self, call):
        """A call that just ended: it goes to the top of the history."""
        call = resolve_times(dict(call), clock.now())
        if 'startedAt' not in call:
            call['startedAt'] = int(clock.now())
        if 'id' not in call:
            call['id'] = self.new_id('%d.' % int(clock.now()))
        self.history.append(call)
        return call

    def live_call_list(self):
        now = clock.now()
        calls = []
        for c in self.live_calls:
            c = dict(c)
            # A call on another device ends by itself at `endsAt`: a sample call left to run
            # for hours would be offered with an ever longer length.
            if c.pop('endsAt', now + 1) <= now:
                continue
            if 'startedAt' in c:
                c['seconds'] = max(0, int(now - c.pop('startedAt')))
            calls.append(c)
        return {'calls': calls}

    def room(self, room_id):
        room = self.rooms.get(room_id)
        if room is None:
            raise ApiError(404, 'That conference room is over.')
        return room

    def merge(self, body, username):
        room_id = self.new_id('room-')
        user = self.users[username]
        room = {'id': room_id, 'name': 'Conference', 'startedAt': int(clock.now()), 'recording': False,
                'you': {'host': True, 'callIds': [str(body.get('keepCallId', ''))], 'canRecord': True,
                        'mustRecord': False},
                'participants': [{'id': self.new_id('p-'), 'name': user.get('displayName', username),
                                  'extension': user.get('extension', ''), 'you': True, 'host': True,
                                  'joinedAt': int(clock.now())}],
                'recordings': []}
        self.rooms[room_id] = room
        return room

    def add_participant(self, room, number):
        room.setdefault('participants', []).append(
            {'id': self.new_id('p-'), 'number': str(number), 'joinedAt': int(clock.now())})

    def participant(self, room, participant_id):
        for p in room.get('participants', []):
            if str(p.get('id')) == participant_id:
                return p
        raise ApiError(404, 'That person has left the room.')

    def transcript(self, kind, item_id, request):
        key = '%s/%s' % (kind, item_id)
        t = self.transcripts.get(key)
        if t is None:
            t = {'mode': 'on', 'status': 'none', 'estimate': 1200}
            self.transcripts[key] = t
        if request and t.get('status') in ('none', 'failed'):
            t['status'] = 'queued'
            return t
        # A requested transcript moves on one step each time it is read, so a client that
        # polls sees it queued, then running, then done.
        step = {'queued': 'running', 'running': 'done'}.get(t.get('status'))
        if not request and step:
            shown = dict(t)
            t['status'] = step
            if step == 'done':
                t.update({'summaryStatus': 'done', 'summary': 'A short test call.',
                          'speakers': [{'key': '0', 'name': 'Sara Ahmadi', 'extension': '101'}],
                          'lines': [{'speaker': '0', 'startMs': 0, 'endMs': 1500, 'text': 'Hello there.'}]})
            return shown
        return t

    def voicemail_action(self, body, username=''):
        return self._recording_action(self.voicemails, body, username, 'That voicemail is gone.')

    def feedback_action(self, body, username=''):
        items = self.feedback.setdefault('recordings', [])
        return self._recording_action(items, body, username, 'That recording is gone.')

    def _recording_action(self, items, body, username, gone):
        item_id, action = str(body.get('id', '')), body.get('action')
        for item in items:
            if str(item.get('id')) != item_id:
                continue
            if action == 'delete':
                items.remove(item)
            elif action == 'mark_read':
                item['status'] = 'read'
            elif action == 'mark_unread':
                item['status'] = 'new'
            elif action == 'listened':
                # Like the phone system: a message still marked new must be marked read first.
                if item.get('status') == 'new':
                    raise ApiError(400, 'Mark the message as read first.')
                user = self.users.get(username, {})
                item.setdefault('listenedBy', []).append(
                    {'at': int(clock.now()), 'name': user.get('displayName', username), 'username': username})
            else:
                raise ApiError(400, 'Unknown action.')
            return {}
        raise ApiError(404, gone)

    def own_status(self, username):
        s = self.status.get(username, {'status': 'available', 'until': 0})
        if s['until'] and s['until'] < clock.now():
            s = {'status': 'available', 'until': 0}
            self.status[username] = s
        return s

    def set_status(self, username, body):
        minutes = body.get('minutes', 0)
        if not isinstance(minutes, int):
            raise ApiError(400, 'minutes must be a whole number.')
        until = int(clock.now()) + minutes * 60 if minutes > 0 else 0
        self.status[username] = {'status': str(body.get('status', 'available')), 'until': until}
        for person in self.directory:
            if person.get('username') == username:
                person['status'] = self.status[username]['status']
        return {}

    def device_list(self, username, device_id):
        rules = self.device_rules
        devices = []
        for d in self.devices.get(username, []):
            d = dict(d)
            d['current'] = d['id'] == device_id
            devices.append(d)
        reply = {'devices': devices, 'canAdd': rules.get('canAdd', True),
                 'canSignOut': rules.get('canSignOut', True), 'limit': rules.get('limit', 0),
                 'now': int(clock.now())}
        if 'signOutOthersAfter' in rules:
            reply['signOutOthersAt'] = int(self.started) + int(rules['signOutOthersAfter'])
        return reply

    def add_device_code(self, username):
        code = '%06d' % secrets.randbelow(1000000)
        now = int(clock.now())
        self.device_codes[code] = (username, now + 600)
        return {'code': code, 'expiresAt': now + 600, 'now': now, 'server': self.server_address()}

    def inbox(self):
        # Newest first, as a real server lists them: by the last message, or by when a
        # conversation without messages was started.
        views = [self.conversation_view(c) for c in self.conversations]
        views.sort(key=lambda v: v.get('lastMessageAt', v.get('startedAt', 0)), reverse=True)
        return {'conversations': views, 'startChannels': self.start_channels}

    def conversation_view(self, conv):
        """A conversation as the app reads it: the participants as objects, the last message."""
        view = dict(conv)
        view['participants'] = [p if isinstance(p, dict) else
                                {'username': p, 'name': self.users.get(p, {}).get('displayName', p)}
                                for p in conv.get('participants', [])]
        messages = self.messages.get(conv['id'], [])
        if messages:
            last = max(messages, key=lambda m: m['id'])
            view['last'] = {'id': last['id'], 'body': last.get('body', '')}
            view['lastMessageAt'] = last.get('createdAt', 0)
        return view

    def start_conversation(self, body):
        conv_id = self.new_id('conv-')
        if 'usernames' in body:
            names = [str(u) for u in body['usernames']]
            title = ', '.join(self.users.get(n, {}).get('displayName', n) for n in names) if len(names) > 1 else ''
            conv = {'id': conv_id, 'title': title, 'unread': 0, 'kind': 'direct' if len(names) == 1 else 'group',
                    'participants': names}
        else:
            channel = next((c for c in self.start_channels if c['id'] == str(body.get('channel', ''))), None)
            if channel is None:
                raise ApiError(400, 'That SMS channel does not exist.')
            conv = {'id': conv_id, 'title': str(body.get('external', '')), 'unread': 0, 'kind': 'sms',
                    'channel': dict(channel), 'participants': []}
        conv['startedAt'] = int(clock.now())
        self.conversations.insert(0, conv)
        self.messages[conv_id] = []
        return {'id': conv_id}

    def deliver_message(self, body):
        """A message from someone else arrives in a conversation (a test control)."""
        conv_id = str(body.get('conversation', ''))
        messages = self.conversation_messages(conv_id)
        message = {'id': self.next_message_id, 'sender': str(body.get('sender', '')),
                   'senderName': str(body.get('senderName', body.get('sender', ''))),
                   'body': str(body.get('body', '')), 'createdAt': int(clock.now()), 'delivery': 'delivered'}
        if body.get('inbound'):
            message['kind'] = 'inbound'
        self.next_message_id += 1
        messages.append(message)
        for c in self.conversations:
            if c['id'] == conv_id:
                c['unread'] = int(c.get('unread', 0)) + 1
        return {'id': message['id']}

    def save_draft(self, body):
        for c in self.conversations:
            if c.get('id') == body.get('conversation'):
                text = str(body.get('body', ''))
                if text:
                    c['draft'] = {'body': text, 'updatedAt': int(clock.now())}
                else:
                    c.pop('draft', None)
                return {}
        raise ApiError(404, 'That conversation does not exist.')

    def conversation_messages(self, conv_id):
        if conv_id not in self.messages:
            raise ApiError(404, 'That conversation does not exist.')
        return self.messages[conv_id]

    def message_page(self, query, size=20):
        messages = sorted(self.conversation_messages(query.get('conversation', [''])[0]), key=lambda m: m['id'])
        before = int(query.get('before', ['0'])[0])
        around = int(query.get('around', ['0'])[0]) or int(query.get('at', ['0'])[0])
        anchor = None
        if before > 0:
            older = [m for m in messages if m['id'] < before]
            page = older[-size:]
            return {'messages': page, 'older': len(older) > len(page), 'newer': True}
        if around > 0:
            index = next((i for i, m in enumerate(messages) if m['id'] >= around), len(messages) - 1)
            start = max(0, index - size // 2)
            page = messages[start:start + size]
            anchor = messages[index]['id'] if messages else None
            return {'messages': page, 'older': start > 0, 'newer': start + size < len(messages), 'anchor': anchor}
        page = messages[-size:]
        return {'messages': page, 'older': len(messages) > len(page), 'newer': False}

    def send_message(self, username, body):
        conv_id = str(body.get('conversation', ''))
        messages = self.conversation_messages(conv_id)
        message = {'id': self.next_message_id, 'sender': username, 'body': str(body.get('body', '')),
                   'createdAt': int(clock.now()), 'delivery': 'sent'}
        self.next_message_id += 1
        messages.append(message)
        return {'id': message['id']}

    def message_days(self, query):
        messages = self.conversation_messages(query.get('conversation', [''])[0])
        first, last = int(query.get('from', ['0'])[0]), int(query.get('to', ['0'])[0])
        offset = int(query.get('offset', ['0'])[0]) * 60
        days = sorted({(m['createdAt'] + offset) // 86400 for m in messages if first <= m.get('createdAt', 0) <= last})
        return {'days': days}

    def audio_for(self, kind, parts):
        """The WAV bytes of a recording path, or ApiError 404."""
        if kind == 'recording':
            call_id, channel = parts
            for c in self.history:
                if str(c.get('id')) == call_id and channel in c.get('recordings', []):
                    if c.get('recordingSeconds'):
                        return wav_audio.LongTone(c['recordingSeconds'])
                    return self.audio
        elif kind == 'room-recording':
            room_id, rec_id = parts
            for r in self.room(room_id).get('recordings', []):
                if str(r.get('id')) == rec_id:
                    return self.audio
        elif kind == 'room-track':
            room_id, rec_id, participant = parts
            for r in self.room(room_id).get('recordings', []):
                if str(r.get('id')) == rec_id and any(t.get('participant') == participant for t in r.get('tracks', [])):
                    return self.audio
        elif kind == 'voicemail':
            if any(str(v.get('id')) == parts[0] for v in self.voicemails):
                return self.audio
        elif kind == 'feedback':
            if any(str(f.get('id')) == parts[0] for f in self.feedback.get('recordings', [])):
                return self.audio
        elif kind == 'greeting':
            context, mailbox, greeting = parts
            for m in self.greetings:
                if m.get('context', 'default') == context and m.get('mailbox') == mailbox \
                        and m.get('greetings', {}).get(greeting, {}).get('playable'):
                    return self.greeting_audio
        raise ApiError(404, 'Audio is not available.')

    def remove_greeting(self, body):
        for m in self.greetings:
            if m.get('context', 'default') == body.get('context') and m.get('mailbox') == body.get('mailbox'):
                m.get('greetings', {})[body.get('kind')] = {'recorded': False, 'playable': False}
        return {}


def load(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)
