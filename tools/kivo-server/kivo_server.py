#!/usr/bin/env python3
"""The local Kivo server: the REST API with a sample organisation, audio files, a server-sent
event stream, and control endpoints for tests under /_control/ (see README.md).

Usage: python3 kivo_server.py [--host 127.0.0.1] [--port 0] [--data FILE] [--heartbeat SECONDS]
                              [--clock TIME]
On start it prints one line with the address and credentials to sign in with."""
import argparse
import base64
import json
import os
import queue
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import clock
import organisation
import routes
import wav_audio
from organisation import ApiError

HERE = os.path.dirname(os.path.abspath(__file__))
LOCK = threading.RLock()


class EventHub:
    """Server-sent events: a numbered history and one queue per open stream."""

    def __init__(self):
        self.next_id = 1
        self.history = []  # (id, event, data, username or None)
        self.streams = []  # (queue, username, device id)

    def emit(self, event, data='', username=None, device=None, event_id=None):
        with LOCK:
            if event_id is None:
                event_id = self.next_id
            self.next_id += 1
            entry = (str(event_id), event, data, username, device)
            self.history = (self.history + [entry])[-200:]
            for q, user, dev in self.streams:
                if (username is None or username == user) and (device is None or device == dev):
                    q.put(entry)
        return str(event_id)

    def close_streams(self, username=None):
        with LOCK:
            for q, user, _ in self.streams:
                if username is None or user == username:
                    q.put(None)

    def replay_after(self, last_id, username, device):
        if not last_id or not last_id.isdigit():
            return []
        return [e for e in self.history if e[0].isdigit() and int(e[0]) > int(last_id)
                and (e[3] is None or e[3] == username) and (e[4] is None or e[4] == device)]


class Control:
    """Test controls: the request log and scripted replies."""

    def __init__(self):
        self.log = []
        self.scripts = []

    def reset(self):
        self.log = []
        self.scripts = []

    def script_for(self, method, raw_path, path, query):
        for s in self.scripts:
            if s.get('path') not in (raw_path, path):
                continue
            if s.get('method') and s['method'].upper() != method:
                continue
            if any(query.get(k, [None])[0] != str(v) for k, v in s.get('query', {}).items()):
                continue
            times = s.get('times')
            if times is not None:
                if times <= 0:
                    continue
                s['times'] = times - 1
            return s
        return None


class Handler(BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    server_version = 'KivoServer/1.0'

    def date_time_string(self, timestamp=None):
        # The Date header follows the server's own clock, which tests may set.
        return super().date_time_string(clock.now() if timestamp is None else timestamp)

    def log_message(self, fmt, *args):
        if self.server.verbose:
            sys.stderr.write('kivo-server: ' + (fmt % args) + '\n')

    # ------------------------------------------------------------ plumbing

    def do_GET(self):
        self.dispatch('GET')

    def do_POST(self):
        self.dispatch('POST')

    def do_HEAD(self):
        self.dispatch('HEAD')

    def do_PUT(self):
        self.dispatch('PUT')

    def do_DELETE(self):
        self.dispatch('DELETE')

    def read_body(self):
        length = int(self.headers.get('Content-Length') or 0)
        return self.rfile.read(length) if length > 0 else b''

    def send(self, status, body=b'', content_type='application/json', headers=()):
        self.send_response(status)
        if content_type:
            self.send_header('Content-Type', content_type)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if body and self.command != 'HEAD':
            self.wfile.write(body)

    def send_json(self, status, obj):
        self.send(status, json.dumps(obj, ensure_ascii=False).encode('utf-8'))

    def dispatch(self, method):
        split = urllib.parse.urlsplit(self.path)
        raw_path = split.path
        segments = [urllib.parse.unquote(s) for s in raw_path.split('/')[1:]]
        path = '/' + '/'.join(segments)
        query = urllib.parse.parse_qs(split.query, keep_blank_values=True)
        body = self.read_body()
        server = self.server
        if segments and segments[0] == '_control':
            return self.control(method, segments[1:], query, body)
        with LOCK:
            server.control.log.append({
                'method': method, 'path': raw_path, 'query': split.query,
                'params': query, 'headers': [[k, v] for k, v in self.headers.items()],
                'body': body.decode('utf-8', 'replace'), 'bodyBase64': base64.b64encode(body).decode('ascii'),
                'time': clock.now()})
            script = server.control.script_for(method, raw_path, path, query)
        if script is not None:
            return self.scripted(script)
        try:
            self.route(method, segments, query, body)
        except ApiError as e:
            self.send_json(e.status, {'error': e.message})
        except (ValueError, KeyError, TypeError) as e:
            self.send_json(400, {'error': 'Bad request: %s' % e})

    def scripted(self, s):
        time.sleep(float(s.get('delay', 0)))
        if s.get('close'):
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        if 'json' in s:
            body = json.dumps(s['json']).encode('utf-8')
        elif 'bodyBase64' in s:
            body = base64.b64decode(s['bodyBase64'])
        else:
            body = str(s.get('body', '')).encode('utf-8')
        status = int(s.get('status', 200))
        content_type = s.get('contentType', 'application/json')
        self.send_response(status)
        if content_type:
            self.send_header('Content-Type', content_type)
        for name, value in s.get('headers', {}).items():
            self.send_header(name, value)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        stall = float(s.get('stall', 0))
        if stall > 0:
            half = max(1, len(body) // 2)
            self.wfile.write(body[:half])
            self.wfile.flush()
            time.sleep(stall)
            body = body[half:]
        try:
            self.wfile.write(body)
        except OSError:
            self.close_connection = True

    # ------------------------------------------------------------ controls

    def control(self, method, segments, query, body):
        server = self.server
        data = json.loads(body.decode('utf-8')) if body else {}
        name = '/'.join(segments)
        with LOCK:
            if name == 'requests' and method == 'GET':
                path = query.get('path', [None])[0]
                log = [r for r in server.control.log if path is None or r['path'] == path]
                return self.send_json(200, {'requests': log})
            if name == 'requests/clear' and method == 'POST':
                server.control.log = []
                return self.send_json(200, {})
            if name == 'script' and method == 'POST':
                for s in data if isinstance(data, list) else [data]:
                    server.control.scripts.insert(0, dict(s))
                return self.send_json(200, {})
            if name == 'reset' and method == 'POST':
                server.control.reset()
                server.org.reset()
                server.stream_mode = {'mode': 'normal'}
                server.events.close_streams()
                return self.send_json(200, {})
            if name == 'stream' and method == 'POST':
                mode = data.get('mode', 'normal')
                if mode not in ('normal', 'hold', 'status'):
                    return self.send_json(400, {'error': 'mode must be normal, hold or status'})
                server.stream_mode = {'mode': mode, 'status': int(data.get('status', 503))}
                return self.send_json(200, {})
            if name == 'history' and method == 'POST':
                return self.send_json(200, {'id': server.org.add_history(data)['id']})
            if name == 'inbox/message' and method == 'POST':
                try:
                    reply = server.org.deliver_message(data)
                except ApiError as e:
                    return self.send_json(e.status, {'error': e.message})
                server.events.emit('inbox')
                return self.send_json(200, reply)
        if name == 'event' and method == 'POST':
            payload = data.get('data', '')
            if not isinstance(payload, str):
                payload = json.dumps(payload)
            event_id = server.events.emit(data.get('event', 'message'), payload, data.get('username'),
                                          None, data.get('id'))
            return self.send_json(200, {'id': event_id})
        if name == 'close-streams' and method == 'POST':
            server.events.close_streams(data.get('username'))
            return self.send_json(200, {})
        self.send_json(404, {'error': 'Unknown control %s %s' % (method, name)})

    # ------------------------------------------------------------ the API

    def route(self, method, seg, query, raw_body):
        org = self.server.org
        if len(seg) < 2 or seg[0] != 'api' or seg[1] != 'phone':
            raise ApiError(404, 'Not found.')
        seg = seg[2:]
        if method == 'HEAD':
            method = 'GET'  # answered like GET, without the body
        body = {}
        if method == 'POST' and raw_body and self.headers.get('Content-Type', '').startswith('application/json'):
            body = json.loads(raw_body.decode('utf-8'))
            if not isinstance(body, dict):
                raise ApiError(400, 'The body must be a JSON object.')
        key = (method, tuple(seg))
        client_ip = self.client_address[0]
        with LOCK:
            if key in (('POST', ('login',)), ('POST', ('provision',))):
                reply = org.login(body, client_ip) if key[1] == ('login',) else org.provision(body, client_ip)
                # The user's other devices list the new one.
                self.server.events.emit('devices', username=reply['user']['username'])
                return self.send_json(200, reply)
            if method == 'GET' and len(seg) == 2 and seg[0] == 'avatars':
                png = org.avatars.get(seg[1])
                if png is None:
                    raise ApiError(404, 'No picture.')
                return self.send(200, png, 'image/png')
            username, device_id = org.session(self.headers.get('Authorization'))
        if key == ('GET', ('events',)):
            return self.event_stream(username, device_id)
        with LOCK:
            result = routes.answer(self.server.org, self.server.events, method, seg, query, body, raw_body,
                                   username, device_id)
        if isinstance(result, tuple):  # audio
            return self.audio(*result)
        self.send_json(200, result)

    def audio(self, kind, *parts):
        with LOCK:
            data = self.server.org.audio_for(kind, parts)
        size = len(data)
        headers = [('Accept-Ranges', 'bytes')]
        status, start, end = 200, 0, size - 1
        header = self.headers.get('Range')
        if header:
            try:
                span = wav_audio.parse_range(header, size)
            except ValueError:
                span = (0, size - 1)
            if span is None:
                return self.send(416, b'', 'audio/wav', headers + [('Content-Range', 'bytes */%d' % size)])
            start, end = span
            status = 206
            headers.append(('Content-Range', 'bytes %d-%d/%d' % (start, end, size)))
        self.send_response(status)
        self.send_header('Content-Type', 'audio/wav')
        for name, value in headers:
            self.send_header(name, value)
        self.send_header('Content-Length', str(end + 1 - start))
        self.end_headers()
        if self.command == 'HEAD':
            return
        try:
            for piece in wav_audio.chunks(data, start, end):
                self.wfile.write(piece)
        except OSError:
            self.close_connection = True  # the player went away

    def event_stream(self, username, device_id):
        hub = self.server.events
        q = queue.Queue()
        with LOCK:
            mode = dict(self.server.stream_mode)
            if mode['mode'] == 'status':
                return self.send_json(mode['status'], {'error': 'The event stream is unavailable.'})
            backlog = hub.replay_after(self.headers.get('Last-Event-ID'), username, device_id)
            hub.streams.append((q, username, device_id))
        self.close_connection = True
        if mode['mode'] == 'hold':
            # A connection that went dead on the way: accepted, then silence until closed.
            try:
                while q.get() is not None:
                    pass
            finally:
                with LOCK:
                    hub.streams = [s for s in hub.streams if s[0] is not q]
            return
        try:
            self.send_response(200)
            self.send_header('Content-Type', 'text/event-stream')
            self.send_header('Cache-Control', 'no-cache')
            self.send_header('Connection', 'close')
            self.end_headers()
            self.wfile.write(b': connected\n\n')
            self.wfile.flush()
            for entry in backlog:
                q.put(entry)
            while True:
                try:
                    entry = q.get(timeout=self.server.heartbeat)
                except queue.Empty:
                    self.wfile.write(b': heartbeat\n\n')
                    self.wfile.flush()
                    continue
                if entry is None:
                    break
                event_id, event, data = entry[0], entry[1], entry[2]
                lines = ['id: %s' % event_id, 'event: %s' % event]
                lines += ['data: %s' % line for line in (data.split('\n') if data else [''])]
                self.wfile.write(('\n'.join(lines) + '\n\n').encode('utf-8'))
                self.wfile.flush()
        except OSError:
            pass
        finally:
            with LOCK:
                hub.streams = [s for s in hub.streams if s[0] is not q]


class KivoServer(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, data, heartbeat, verbose):
        if ':' in address[0]:
            self.address_family = socket.AF_INET6
        super().__init__(address, Handler)
        self.control = Control()
        self.events = EventHub()
        self.stream_mode = {'mode': 'normal'}
        self.heartbeat = heartbeat
        self.verbose = verbose
        self.scheme = 'http'
        self.org = organisation.Organisation(data, self.address)

    def address(self):
        host, port = self.server_address[:2]
        if ':' in host:
            host = '[%s]' % host
        return '%s://%s:%d' % (self.scheme, host, port)


def watch_live_calls(server, every=0.5):
    """Tells the event streams when the list of calls on other devices changes by itself (a
    call reaching its `endsAt`), as a real server does when such a call ends."""
    shown = None
    while True:
        with LOCK:
            ids = [c.get('id') for c in server.org.live_call_list()['calls']]
        if shown is not None and ids != shown:
            server.events.emit('calls')
        shown = ids
        time.sleep(every)


def main():
    parser = argparse.ArgumentParser(description='The local Kivo server.')
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8480, help='0 picks a free port')
    parser.add_argument('--data', default=os.path.join(HERE, 'sample_data.json'))
    parser.add_argument('--heartbeat', type=float, default=15.0, help='seconds between event-stream comments')
    parser.add_argument('--verbose', action='store_true', help='log every request to stderr')
    parser.add_argument('--tls-cert', help='serve https with this certificate (PEM)')
    parser.add_argument('--tls-key', help='the private key of --tls-cert (PEM)')
    parser.add_argument('--clock', help='start the clock at this time (seconds since 1970 or ISO 8601 with a zone)')
    args = parser.parse_args()
    if args.clock:
        try:
            clock.start_at(args.clock)
        except ValueError as e:
            parser.error('--clock: %s' % e)
    # Plain http with sample passwords: never reachable from other machines.
    if args.host not in ('127.0.0.1', '::1', 'localhost') and not args.host.startswith('127.'):
        parser.error('--host must be a loopback address')

    server = KivoServer((args.host, args.port), organisation.load(args.data), args.heartbeat, args.verbose)
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
        server.scheme = 'https'
    threading.Thread(target=watch_live_calls, args=(server,), daemon=True).start()
    user, password, code = server.org.first_credentials()
    # The clock's reading goes last, so readers of the address need not know it: a test that set
    # the clock learns from it where the clock stands, however long this start took.
    print('Kivo server at %s  user: %s  password: %s  code: %s  clock: %.3f'
          % (server.address(), user, password, code, clock.now()), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == '__main__':
    main()
