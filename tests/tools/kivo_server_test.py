"""Tests of tools/kivo-server and of the kivoctl operations of the server client."""
import base64
import http.client
import json
import os
import re
import socket
import subprocess
import tempfile
import time
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = os.environ.get('KIVO_SERVER', os.path.join(ROOT, 'tools', 'kivo-server', 'kivo_server.py'))
KIVOCTL = os.environ.get('KIVOCTL', os.path.join(ROOT, 'build', 'bin', 'kivoctl'))


class ServerTest(unittest.TestCase):
    extra_args = ['--heartbeat', '0.3']

    @classmethod
    def setUpClass(cls):
        cls.process = subprocess.Popen(['/usr/bin/python3', SERVER, '--port', '0'] + cls.extra_args,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.process.stdout.readline()
        m = re.match(r'Kivo server at http://127\.0\.0\.1:(\d+)  user: (\S+)  password: (\S+)  code: (\S+)  clock: (\S+)$', line)
        if not m:
            cls.process.kill()
            raise RuntimeError('unexpected first line: %r' % line)
        cls.port = int(m.group(1))
        cls.user, cls.password, cls.code = m.group(2), m.group(3), m.group(4)
        cls.clock = float(m.group(5))

    @classmethod
    def tearDownClass(cls):
        cls.process.kill()
        cls.process.wait()
        cls.process.stdout.close()

    def setUp(self):
        self.call('POST', '/_control/reset')

    def call(self, method, path, body=None, headers=None, raw=None):
        conn = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        data = raw if raw is not None else (json.dumps(body).encode() if body is not None else None)
        h = {'Content-Type': 'application/json'}
        h.update(headers or {})
        conn.request(method, path, body=data, headers=h)
        reply = conn.getresponse()
        payload = reply.read()
        conn.close()
        return reply.status, dict(reply.getheaders()), payload

    def json_call(self, method, path, body=None, token=None):
        headers = {'Authorization': 'Bearer ' + token} if token else {}
        status, _, payload = self.call(method, path, body, headers)
        return status, json.loads(payload) if payload else None

    def sign_in(self):
        status, reply = self.json_call('POST', '/api/phone/login', {
            'username': self.user, 'password': self.password, 'deviceName': 'test', 'platform': 'linux'})
        self.assertEqual(status, 200)
        return reply['token']


class Api(ServerTest):
    def test_sign_in_and_sign_out(self):
        status, reply = self.json_call('POST', '/api/phone/login', {'username': self.user, 'password': 'wrong'})
        self.assertEqual((status, reply), (401, {'error': 'Wrong username or password.'}))
        token = self.sign_in()
        status, me = self.json_call('GET', '/api/phone/me', token=token)
        self.assertEqual(status, 200)
        self.assertEqual(me['user']['username'], self.user)
        self.assertNotIn('token', me)
        sip = me['lines'][0]['sip']
        self.assertEqual((sip['wssUrl'], sip['domain']), ('ws://127.0.0.1:18080', 'kivo.test'))
        self.assertEqual(self.json_call('POST', '/api/phone/logout', {}, token), (200, {}))
        self.assertEqual(self.json_call('GET', '/api/phone/me', token=token)[0], 401)
        self.assertEqual(self.json_call('GET', '/api/phone/me')[0], 401)

    def test_connection_codes(self):
        status, reply = self.json_call('POST', '/api/phone/provision', {'code': self.code, 'deviceName': 'a'})
        self.assertEqual(status, 200)
        # Codes made for adding a device work once and carry the server's clock.
        _, made = self.json_call('POST', '/api/phone/devices/code', {}, reply['token'])
        self.assertEqual(made['expiresAt'] - made['now'], 600)
        self.assertEqual(made['server'], 'http://127.0.0.1:%d' % self.port)
        self.assertEqual(self.json_call('POST', '/api/phone/provision', {'code': made['code']})[0], 200)
        self.assertEqual(self.json_call('POST', '/api/phone/provision', {'code': made['code']})[0], 401)

    def test_history_pages(self):
        token = self.sign_in()
        _, first = self.json_call('GET', '/api/phone/history?offset=0', token=token)
        self.assertEqual((len(first['calls']), first['nextOffset']), (5, 5))
        _, last = self.json_call('GET', '/api/phone/history?offset=5', token=token)
        self.assertEqual((len(last['calls']), last['nextOffset']), (3, None))
        started = [c['startedAt'] for c in first['calls'] + last['calls']]
        self.assertEqual(started, sorted(started, reverse=True))
        # "now-600" in the data file is a time 600 s before the server started.
        self.assertAlmostEqual(started[0], time.time() - 600, delta=60)
        # A number finds the calls whose numbers hold its digits (also behind a service code);
        # a call ID finds its call; text without digits finds nothing.
        for number, ids in [('09121234567', ['1765000001.11', '1765000003.13']),
                            ('9121234567', ['1765000001.11', '1765000003.13']),
                            ('1765000004.14', ['1765000004.14']), ('abc', [])]:
            _, found = self.json_call('GET', '/api/phone/history?offset=0&number=' + number, token=token)
            self.assertEqual([c['id'] for c in found['calls']], ids, number)
        # A call that just ended goes to the top.
        _, added = self.json_call('POST', '/_control/history', {'callerNumber': '0215550000', 'direction': 'inbound'})
        _, first = self.json_call('GET', '/api/phone/history?offset=0', token=token)
        self.assertEqual((first['calls'][0]['id'], first['nextOffset']), (added['id'], 5))

    def test_encoded_path_segments_are_single_values(self):
        token = self.sign_in()
        status, reply = self.json_call('GET', '/api/phone/rooms/room%2D1', token=token)
        self.assertEqual((status, reply['id']), (200, 'room-1'))
        status, reply = self.json_call('GET', '/api/phone/rooms/room-1%2Fx', token=token)
        self.assertEqual(status, 404)

    def test_audio_ranges(self):
        token = self.sign_in()
        auth = {'Authorization': 'Bearer ' + token}
        path = '/api/phone/recordings/1765000001.11/mixed'
        status, headers, whole = self.call('GET', path, headers=auth)
        self.assertEqual((status, whole[:4], len(whole)), (200, b'RIFF', 16044))
        self.assertEqual(headers['Accept-Ranges'], 'bytes')
        cases = [('bytes=0-99', 206, whole[:100], 'bytes 0-99/16044'),
                 ('bytes=16000-', 206, whole[16000:], 'bytes 16000-16043/16044'),
                 ('bytes=-10', 206, whole[-10:], 'bytes 16034-16043/16044'),
                 ('bytes=20000-', 416, b'', 'bytes */16044')]
        for value, expected_status, expected_body, content_range in cases:
            with self.subTest(range=value):
                status, headers, body = self.call('GET', path, headers=dict(auth, Range=value))
                self.assertEqual((status, body, headers['Content-Range']), (expected_status, expected_body, content_range))
        self.assertEqual(self.call('GET', '/api/phone/recordings/1765000001.11/none', headers=auth)[0], 404)
        self.assertEqual(self.call('GET', '/api/phone/voicemail-greetings/default/101/unavailable/audio', headers=auth)[0], 200)
        status, headers, body = self.call('HEAD', path, headers=auth)
        self.assertEqual((status, headers['Content-Length'], body), (200, '16044', b''))

    def test_long_recordings_are_made_as_they_are_sent(self):
        token = self.sign_in()
        auth = {'Authorization': 'Bearer ' + token}
        self.json_call('POST', '/_control/history', {'id': '1765009999.1', 'recordings': ['mix'], 'recordingSeconds': 3600})
        path = '/api/phone/recordings/1765009999.1/mix'
        size = 44 + 3600 * 16000
        status, headers, _ = self.call('HEAD', path, headers=auth)
        self.assertEqual((status, headers['Content-Length']), (200, str(size)))
        # The one-second block repeats: any second of the hour has the bytes of the first.
        _, _, first = self.call('GET', path, headers=dict(auth, Range='bytes=44-16043'))
        _, headers, later = self.call('GET', path, headers=dict(auth, Range='bytes=%d-%d' % (44 + 1800 * 16000, 44 + 1801 * 16000 - 1)))
        self.assertEqual((len(first), later), (16000, first))
        _, headers, tail = self.call('GET', path, headers=dict(auth, Range='bytes=-4'))
        self.assertEqual((headers['Content-Range'], tail), ('bytes %d-%d/%d' % (size - 4, size - 1, size), first[-4:]))


class Controls(ServerTest):
    def test_request_log(self):
        self.call('POST', '/api/phone/rooms/a%2Fb/end?x=1', raw=b'', headers={'X-Kivo-Language': 'fa'})
        _, log = self.json_call('GET', '/_control/requests')
        self.assertEqual(len(log['requests']), 1)  # control calls are not logged
        r = log['requests'][0]
        self.assertEqual((r['method'], r['path'], r['query'], r['body']), ('POST', '/api/phone/rooms/a%2Fb/end', 'x=1', ''))
        self.assertIn(['X-Kivo-Language', 'fa'], r['headers'])
        _, only = self.json_call('GET', '/_control/requests?path=/api/phone/me')
        self.assertEqual(only['requests'], [])

    def test_scripted_replies(self):
        self.json_call('POST', '/_control/script', {'path': '/api/phone/me', 'status': 503, 'json': {'error': 'Down'}, 'times': 1})
        self.json_call('POST', '/_control/script', {'path': '/api/phone/codes', 'method': 'POST', 'status': 500})
        self.json_call('POST', '/_control/script', {'path': '/api/phone/status', 'status': 200,
                                                    'bodyBase64': base64.b64encode(b'\xff\xfe').decode(), 'contentType': 'text/plain'})
        self.assertEqual(self.json_call('GET', '/api/phone/me'), (503, {'error': 'Down'}))
        self.assertEqual(self.json_call('GET', '/api/phone/me')[0], 401)  # used up: the real endpoint again
        self.assertEqual(self.json_call('GET', '/api/phone/codes')[0], 401)  # only POST is scripted
        status, headers, body = self.call('GET', '/api/phone/status')
        self.assertEqual((status, headers['Content-Type'], body), (200, 'text/plain', b'\xff\xfe'))
        self.call('POST', '/_control/reset')
        self.assertEqual(self.call('GET', '/api/phone/status')[0], 401)

    def test_scripts_chosen_by_their_query(self):
        self.json_call('POST', '/_control/script', {'path': '/api/phone/history', 'query': {'offset': 2}, 'json': {'page': 2}})
        for query, status, reply in [('offset=2', 200, {'page': 2}), ('offset=2&number=5', 200, {'page': 2}),
                                     ('offset=0', 401, None), ('', 401, None)]:
            answer = self.json_call('GET', '/api/phone/history?' + query)
            self.assertEqual(answer[0], status, query)
            if reply:
                self.assertEqual(answer[1], reply, query)

    def test_delays_stalls_and_closes(self):
        self.json_call('POST', '/_control/script', {'path': '/api/phone/a', 'delay': 0.5, 'json': {}})
        self.json_call('POST', '/_control/script', {'path': '/api/phone/b', 'stall': 0.5, 'body': '{"k": "value"}'})
        self.json_call('POST', '/_control/script', {'path': '/api/phone/c', 'close': True})
        start = time.time()
        self.assertEqual(self.call('GET', '/api/phone/a')[0], 200)
        self.assertGreaterEqual(time.time() - start, 0.5)
        conn = http.client.HTTPConnection('127.0.0.1', self.port, timeout=10)
        conn.request('GET', '/api/phone/b')
        reply = conn.getresponse()
        first = reply.read(1)
        start = time.time()
        rest = reply.read()
        self.assertGreaterEqual(time.time() - start, 0.3)
        self.assertEqual(first + rest, b'{"k": "value"}')
        conn.close()
        with self.assertRaises((http.client.RemoteDisconnected, ConnectionError)):
            self.call('GET', '/api/phone/c')


class FixedClock(ServerTest):
    """--clock: what the server stamps and gives counts from the given moment, not from the
    hour the test runs at."""
    extra_args = ['--clock', '2026-03-10T08:30:00Z']
    START = 1773131400

    def test_times_count_from_the_given_moment(self):
        # The first line tells where the clock stood when it was written, not the real time.
        self.assertTrue(self.START <= self.clock < self.START + 3000, self.clock)
        token = self.sign_in()
        _, first = self.json_call('GET', '/api/phone/history?offset=0', token=token)
        # "now-600", counted from the moment given (the clock has run on since, well under an hour).
        self.assertTrue(self.START - 600 <= first['calls'][0]['startedAt'] < self.START + 3000, first['calls'][0])
        _, sent = self.json_call('POST', '/api/phone/inbox/messages', {'conversation': 'conv-1', 'body': 'hi'}, token)
        _, page = self.json_call('GET', '/api/phone/inbox/messages?conversation=conv-1', token=token)
        at = [m['createdAt'] for m in page['messages'] if m['id'] == sent['id']]
        self.assertEqual(len(at), 1, page)
        self.assertTrue(self.START <= at[0] < self.START + 3600, at)
        _, days = self.json_call('GET', '/api/phone/inbox/days?conversation=conv-1&from=0&to=4000000000&offset=210',
                                 token=token)
        self.assertEqual(len(days['days']), 2, days)

    def test_search_stays_in_its_conversation(self):
        token = self.sign_in()
        for conversation, body in [('conv-1', 'The quarterly REPORT'), ('conv-2', 'report for the group')]:
            status, _ = self.json_call('POST', '/api/phone/inbox/messages', {'conversation': conversation, 'body': body},
                                       token)
            self.assertEqual(status, 200)
        _, found = self.json_call('GET', '/api/phone/inbox/search?conversation=conv-1&q=Report', token=token)
        self.assertEqual([m['body'] for m in found['messages']], ['The quarterly REPORT'])
        _, nothing = self.json_call('GET', '/api/phone/inbox/search?conversation=conv-1&q=', token=token)
        self.assertEqual(nothing['messages'], [])
        status, _ = self.json_call('GET', '/api/phone/inbox/search?conversation=conv-9&q=x', token=token)
        self.assertEqual(status, 404)

    def test_bad_clocks_are_refused(self):
        for value in ['yesterday', '2026-03-10T08:30:00']:
            run = subprocess.run(['/usr/bin/python3', SERVER, '--port', '0', '--clock', value],
                                 capture_output=True, text=True, timeout=30)
            self.assertEqual(run.returncode, 2, value)
            self.assertIn('--clock', run.stderr)


class Stream:
    """An open event stream read up to markers, keeping what arrives beyond them."""

    def __init__(self, sock):
        self.sock = sock
        self.buffer = b''

    def read_until(self, marker, timeout=5):
        deadline = time.time() + timeout
        while marker not in self.buffer:
            left = deadline - time.time()
            if left <= 0:
                raise AssertionError('%r not received; got %r' % (marker, self.buffer))
            self.sock.settimeout(left)
            chunk = self.sock.recv(4096)
            if not chunk:
                raise AssertionError('stream closed before %r; got %r' % (marker, self.buffer))
            self.buffer += chunk
        end = self.buffer.index(marker) + len(marker)
        data, self.buffer = self.buffer[:end], self.buffer[end:]
        return data

    def close(self):
        self.sock.close()


class Events(ServerTest):
    def open_stream(self, token, last_id=None):
        stream = Stream(socket.create_connection(('127.0.0.1', self.port)))
        request = 'GET /api/phone/events HTTP/1.1\r\nHost: x\r\nAccept: text/event-stream\r\nAuthorization: Bearer %s\r\n' % token
        if last_id:
            request += 'Last-Event-ID: %s\r\n' % last_id
        self.addCleanup(stream.close)
        stream.sock.sendall((request + '\r\n').encode())
        head = stream.read_until(b': connected\n\n')
        self.assertIn(b'200', head.split(b'\r\n')[0])
        self.assertIn(b'text/event-stream', head)
        return stream

    def test_events_heartbeats_and_replay(self):
        token = self.sign_in()
        self.assertEqual(self.json_call('GET', '/api/phone/events')[0], 401)
        sock = self.open_stream(token)
        _, first = self.json_call('POST', '/_control/event', {'event': 'calls', 'data': 'line one\nline two'})
        received = sock.read_until(b'line two\n\n')
        self.assertIn(('id: %s\nevent: calls\ndata: line one\ndata: line two\n\n' % first['id']).encode(), received)
        self.assertIn(b': heartbeat\n\n', sock.read_until(b': heartbeat\n\n'))
        sock.close()
        _, second = self.json_call('POST', '/_control/event', {'event': 'rooms'})
        self.assertEqual(int(second['id']), int(first['id']) + 1)
        # A stream that names the last event it saw gets what it missed.
        sock = self.open_stream(token, first['id'])
        self.assertIn(('id: %s\nevent: rooms\n' % second['id']).encode(), sock.read_until(b'event: rooms\n'))
        sock.close()

    def test_stream_modes(self):
        token = self.sign_in()
        request = 'GET /api/phone/events HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer %s\r\n\r\n' % token
        self.assertEqual(self.json_call('POST', '/_control/stream', {'mode': 'status', 'status': 503})[0], 200)
        status, _, payload = self.call('GET', '/api/phone/events', headers={'Authorization': 'Bearer ' + token})
        self.assertEqual((status, json.loads(payload)), (503, {'error': 'The event stream is unavailable.'}))
        # Held: the connection is accepted and nothing at all is sent, until the streams close.
        self.json_call('POST', '/_control/stream', {'mode': 'hold'})
        held = Stream(socket.create_connection(('127.0.0.1', self.port)))
        self.addCleanup(held.close)
        held.sock.sendall(request.encode())
        held.sock.settimeout(0.5)
        self.assertRaises(socket.timeout, held.sock.recv, 1)
        self.json_call('POST', '/_control/close-streams', {})
        held.sock.settimeout(5)
        self.assertEqual(held.sock.recv(1), b'')
        # A reset brings the stream back.
        self.call('POST', '/_control/reset')
        self.open_stream(self.sign_in())

    def test_server_changes_emit_events(self):
        token = self.sign_in()
        sock = self.open_stream(token)
        self.json_call('POST', '/api/phone/status', {'status': 'dnd', 'minutes': 5}, token)
        self.assertIn(b'event: status\n', sock.read_until(b'event: status\n'))
        # A read mark changes the unread counts every device of the user shows.
        self.json_call('POST', '/api/phone/inbox/read', {'conversation': 'conv-1'}, token)
        self.assertIn(b'event: inbox\n', sock.read_until(b'event: inbox\n'))
        sock.close()

    def test_conversations_come_newest_first(self):
        token = self.sign_in()

        def order():
            _, inbox = self.json_call('GET', '/api/phone/inbox/conversations', token=token)
            return [c['id'] for c in inbox['conversations']]
        # The sample's conversations were written in another order than their last messages.
        self.assertEqual(order(), ['conv-3', 'conv-1', 'conv-2'])
        self.json_call('POST', '/_control/inbox/message', {'conversation': 'conv-2', 'sender': 'mina', 'body': 'Hi'})
        self.assertEqual(order(), ['conv-2', 'conv-3', 'conv-1'])
        # One without messages yet counts from when it was started.
        _, started = self.json_call('POST', '/api/phone/inbox/conversations', {'usernames': ['nima']}, token)
        self.assertEqual(order(), [started['id'], 'conv-2', 'conv-3', 'conv-1'])


class EndingCalls(ServerTest):
    """A call on another device with an end: it leaves the list then, and the streams hear of it."""
    extra_args = ['--data', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'fixtures', 'ending_call.json')]
    open_stream = Events.open_stream

    def live_ids(self, token):
        return [c['id'] for c in self.json_call('GET', '/api/phone/calls', token=token)[1]['calls']]

    def test_a_call_with_an_end_leaves_the_list_and_the_streams_are_told(self):
        token = self.sign_in()
        stream = self.open_stream(token)
        status, calls = self.json_call('GET', '/api/phone/calls', token=token)
        self.assertEqual(status, 200)
        self.assertNotIn('endsAt', calls['calls'][0])
        self.assertEqual(self.live_ids(token), ['ends', 'stays'])
        self.assertIn(b'event: calls\n', stream.read_until(b'event: calls\n', timeout=30))
        self.assertEqual(self.live_ids(token), ['stays'])


class Kivoctl(ServerTest):
    @classmethod
    def setUpClass(cls):
        # Built with the tests (the test names its target): missing means a broken build.
        if not os.path.exists(KIVOCTL):
            raise RuntimeError('kivoctl is not built: ' + KIVOCTL)
        super().setUpClass()

    def ctl(self, *args, token=None, password=None, stdin=''):
        """Runs kivoctl once: secrets go in through the environment (or `stdin`), never as arguments."""
        env = {k: v for k, v in os.environ.items() if k not in ('KIVO_TOKEN', 'KIVO_PASSWORD')}
        if token is not None:
            env['KIVO_TOKEN'] = token
        if password is not None:
            env['KIVO_PASSWORD'] = password
        with tempfile.TemporaryDirectory() as data:
            done = subprocess.run([KIVOCTL, '--data-dir', data] + list(args), input=stdin, env=env,
                                  capture_output=True, text=True, timeout=30)
        lines = done.stdout.strip().splitlines()
        self.assertEqual(len(lines), 1, done.stdout + done.stderr)
        return done.returncode, json.loads(lines[0])

    def test_refuses_options_it_does_not_know(self):
        server = 'http://127.0.0.1:%d' % self.port
        cases = [
            (['normalize-server', 'kivo.example', '--bogus'], 'Unknown option --bogus for normalize-server; see kivoctl help.'),
            (['me', '--sever', server], 'Unknown option --sever for me; see kivoctl help.'),
            (['tr', 'Hello', '--language-code', 'fa'], 'Unknown option --language-code for tr; see kivoctl help.'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.assertEqual(self.ctl(*args, token='t'), (2, {'error': message, 'status': None}))
        # An option of another operation is unknown here too.
        self.assertEqual(self.ctl('normalize-server', 'k.example', '--room', 'x')[0], 2)
        # The shared options are known everywhere.
        self.assertEqual(self.ctl('normalize-server', 'k.example', '--language', 'fa'), (0, {'server': 'https://k.example'}))

    def test_takes_secrets_only_from_the_environment_or_stdin(self):
        server = 'http://127.0.0.1:%d' % self.port
        token = self.sign_in()
        for option in ('token', 'password', 'credential'):
            with self.subTest(option=option):
                rc, out = self.ctl('me', '--server', server, '--' + option, 'secret-value')
                self.assertEqual(rc, 2)
                self.assertIn('--%s is a secret and is not taken on the command line' % option, out['error'])
        self.assertEqual(self.ctl('me', '--server', server, token=token)[1]['username'], self.user)
        self.assertEqual(self.ctl('me', '--server', server, stdin=token + '\n')[1]['username'], self.user)
        self.assertEqual(self.ctl('me', '--server', server),
                         (2, {'error': 'No token: give it in KIVO_TOKEN or on the first line of stdin.', 'status': None}))

    def test_the_data_folder_is_private_whatever_existed(self):
        with tempfile.TemporaryDirectory() as parent:
            os.chmod(parent, 0o755)
            made = os.path.join(parent, 'new', 'kivo')
            wide = os.path.join(parent, 'wide')
            os.mkdir(wide)
            os.chmod(wide, 0o755)
            for folder in (made, wide):
                with self.subTest(folder=os.path.basename(folder)):
                    done = subprocess.run([KIVOCTL, '--data-dir', folder, 'normalize-server', 'kivo.example'],
                                          capture_output=True, text=True, timeout=30)
                    self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                    self.assertEqual(os.stat(folder).st_mode & 0o7777, 0o700)
            self.assertEqual(os.stat(os.path.join(parent, 'new')).st_mode & 0o7777, 0o700)
            self.assertEqual(os.stat(parent).st_mode & 0o7777, 0o755, 'a folder above is not ours')

    def test_address_operations(self):
        self.assertEqual(self.ctl('normalize-server', ' kivo.example:8443/admin '), (0, {'server': 'https://kivo.example:8443'}))
        self.assertEqual(self.ctl('normalize-server', 'https://'),
                         (1, {'error': 'That server address is not valid.', 'status': None}))
        self.assertEqual(self.ctl('normalize-server', 'http://kivo.example'),
                         (1, {'error': "Kivo connects to servers only over https, so that your sign-in is never sent in "
                                       "the clear. Use the server's https address.", 'status': None}))
        self.assertEqual(self.ctl('parse-link', 'kivo://provision?server=s&code=1+2'), (0, {'server': 's', 'code': '1 2'}))
        self.assertEqual(self.ctl('parse-link', 'kivo://provision?code=1'), (0, None))

    def test_endpoint_operations(self):
        server = 'http://127.0.0.1:%d' % self.port
        rc, signed_in = self.ctl('login', '--server', server, '--username', self.user, password=self.password)
        self.assertEqual(rc, 0)
        # Neither the token nor any password is printed.
        self.assertEqual(signed_in['tokenSet'], True)
        self.assertNotIn('token', signed_in)
        self.assertEqual(signed_in['profile']['lines'][0]['account']['passwordSet'], True)
        self.assertNotIn('password', signed_in['profile']['lines'][0]['account'])
        token = self.sign_in()
        rc, page = self.ctl('history', '--server', server, '--own', '101', '--offset', '5', token=token)
        self.assertEqual((rc, len(page['calls']), page['nextOffset']), (0, 3, None))
        rc, rooms = self.ctl('room', '--server', server, '--room', 'room-1', token=token)
        self.assertEqual((rc, rooms['id'], len(rooms['participants'])), (0, 'room-1', 2))
        self.assertEqual(self.ctl('room', '--server', server, '--room', 'gone', token=token),
                         (1, {'error': 'That conference room is over.', 'status': 404}))
        self.assertEqual(self.ctl('me', '--server', 'http://127.0.0.1:1', token=token)[1]['status'], None)

    def test_history_operations(self):
        server = 'http://127.0.0.1:%d' % self.port
        token = self.sign_in()
        rc, page = self.ctl('history', '--server', server, '--pages', '2', token=token)
        self.assertEqual((rc, len(page['calls']), page['nextOffset'], page['page']), (0, 8, None, 2))
        rc, page = self.ctl('caller-history', '+98 912 123 4567', '--server', server, token=token)
        self.assertEqual((rc, [c['id'] for c in page['calls']]), (0, ['1765000001.11', '1765000003.13']))
        self.assertEqual(self.ctl('caller-history', 'Anonymous', '--server', server, token=token),
                         (0, {'calls': [], 'nextOffset': None, 'page': 1}))
        rc, call = self.ctl('call-by-id', '1765000004.14', '--server', server, token=token)
        self.assertEqual((rc, call['id']), (0, '1765000004.14'))
        self.assertEqual(self.ctl('call-by-id', '1765000404.14', '--server', server, token=token), (0, None))
        self.assertEqual(self.ctl('call-by-id', '1765000004.14', '--server', server, token='wrong'),
                         (1, {'error': 'Sign in again.', 'status': 401}))

    def test_events_operation(self):
        server = 'http://127.0.0.1:%d' % self.port
        token = self.sign_in()
        with tempfile.TemporaryDirectory() as data:
            run = subprocess.Popen([KIVOCTL, '--data-dir', data, 'events', '--server', server, '--for', '3'],
                                   env=dict(os.environ, KIVO_TOKEN=token),
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            first = [json.loads(run.stdout.readline())]
            self.assertEqual(first, [{'event': 'connected'}])
            # A first connection made right at the start missed nothing: it raises no topic, so
            # "devices" is raised on its own.
            self.json_call('POST', '/_control/event', {'event': 'devices'})
            out, _ = run.communicate(timeout=30)
        lines = first + [json.loads(line) for line in out.strip().splitlines()]
        self.assertEqual(run.returncode, 0)
        self.assertIn({'event': 'devices'}, lines)
        self.assertIn({'raised': 'devices', 'count': 1}, lines)
        self.assertIn({'reload': 'signedInDevices', 'after': ['devices']}, lines)
        self.assertNotIn({'reload': 'history', 'after': ['devices']}, lines)
        self.assertFalse([l for l in lines if l.get('raised') == 'connected'], lines)
        self.assertEqual(lines[-1]['events'], 2)


if __name__ == '__main__':
    unittest.main()


class KivoctlAudio(ServerTest):
    GREETING = '/api/phone/voicemail-greetings/default/101/unavailable/audio'

    def ctl(self, *args, token=None):
        env = dict(os.environ)
        env.pop('KIVO_TOKEN', None)
        if token:
            env['KIVO_TOKEN'] = token
        done = subprocess.run([KIVOCTL] + list(args), capture_output=True, text=True, timeout=30, env=env,
                              stdin=subprocess.DEVNULL)
        lines = done.stdout.strip().splitlines()
        self.assertEqual(len(lines), 1, done.stdout + done.stderr)
        return done.returncode, json.loads(lines[0])

    def test_fetch_clip_downloads_once_into_a_private_folder(self):
        server = 'http://127.0.0.1:%d' % self.port
        token = self.sign_in()
        with tempfile.TemporaryDirectory() as tmp:
            cache = os.path.join(tmp, 'media')
            args = ['fetch-clip', 'greet/unavailable 1', '--server', server, '--path', self.GREETING, '--cache', cache]
            rc, first = self.ctl(*args, token=token)
            self.assertEqual((rc, first['downloaded']), (0, True))
            self.assertEqual(first['file'], os.path.join(cache, 'kivo-greet_002Funavailable_00201.wav'))
            self.assertEqual(os.stat(cache).st_mode & 0o777, 0o700)
            self.assertEqual(os.stat(first['file']).st_mode & 0o777, 0o600)
            self.assertEqual(self.ctl(*args, token=token), (0, dict(first, downloaded=False)))
            _, log = self.json_call('GET', '/_control/requests?path=' + self.GREETING)
            self.assertEqual(len(log['requests']), 1)
            self.assertEqual(self.ctl(*args)[0], 2)  # no token
            self.assertEqual(self.ctl('fetch-clip', 'other', '--server', server, '--path', self.GREETING + 'x',
                                      '--cache', cache, token=token)[1]['status'], 404)

    def test_relay_serves_its_address_until_it_stops(self):
        server = 'http://127.0.0.1:%d' % self.port
        env = dict(os.environ, KIVO_TOKEN=self.sign_in())
        run = subprocess.Popen([KIVOCTL, 'relay', '--server', server, '--path', self.GREETING, '--for', '3'],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=env)
        try:
            url = json.loads(run.stdout.readline())['url']
            m = re.match(r'http://127\.0\.0\.1:(\d+)(/[0-9a-z]{12}/.*)$', url)
            self.assertIsNotNone(m, url)
            conn = http.client.HTTPConnection('127.0.0.1', int(m.group(1)), timeout=10)
            conn.request('GET', m.group(2))
            reply = conn.getresponse()
            self.assertEqual((reply.status, reply.read()[:4]), (200, b'RIFF'))
            conn.close()
            out, _ = run.communicate(timeout=30)
            self.assertEqual((run.returncode, json.loads(out)), (0, {'closed': True}))
        finally:
            run.kill()
            run.wait()
            run.stdout.close()

    def test_play_sound_names_what_it_cannot_play(self):
        rc, out = self.ctl('play-sound', 'no_such_sound')
        self.assertEqual(rc, 1)
        self.assertIn('Could not play no_such_sound', out['error'])
        self.assertEqual(self.ctl('play-sound', 'ringtone:loud'), (1, {'error': 'Unknown ringtone: loud', 'status': None}))
