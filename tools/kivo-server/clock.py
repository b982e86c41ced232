"""The server's clock: the real time, or one that starts at a given moment and runs on from
there (`--clock`), so tests see the same dates and days whenever they run."""
import datetime
import time

_offset = 0.0


def now():
    return time.time() + _offset


def start_at(moment):
    """Sets the clock to `moment` (seconds since 1970, or an ISO 8601 time with its zone)."""
    global _offset
    _offset = parse(moment) - time.time()


def parse(text):
    try:
        return float(text)
    except ValueError:
        pass
    value = datetime.datetime.fromisoformat(text.replace('Z', '+00:00'))
    if value.tzinfo is None:
        raise ValueError('a time without its zone: %s' % text)
    return value.timestamp()
