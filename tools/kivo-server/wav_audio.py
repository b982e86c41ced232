"""Small WAV files for the recordings, voicemail, greetings and feedback the server serves."""
import math
import struct


def tone(seconds=1.0, frequency=440.0, rate=8000, amplitude=0.4):
    """A mono 16-bit PCM sine tone as the bytes of a WAV file."""
    count = int(seconds * rate)
    samples = bytearray()
    for i in range(count):
        value = int(amplitude * 32767 * math.sin(2 * math.pi * frequency * i / rate))
        samples += struct.pack('<h', value)
    return header(len(samples), rate) + bytes(samples)


class LongTone:
    """A long mono 16-bit sine tone as a WAV file that is made piece by piece as it is sent,
    so a recording of hours costs no memory: one second of samples repeats (the frequency is
    a whole number of cycles per second, so the seams are clean)."""

    def __init__(self, seconds, frequency=440, rate=8000, amplitude=0.4):
        self.second = tone(1.0, frequency, rate, amplitude)[44:]
        self.data_size = len(self.second) * int(seconds)
        self.head = header(self.data_size, rate)

    def __len__(self):
        return len(self.head) + self.data_size

    def chunks(self, start, end, size=65536):
        """The bytes start..end (inclusive), in pieces of at most `size`."""
        pos = start
        while pos <= end:
            if pos < len(self.head):
                piece = self.head[pos:min(end + 1, len(self.head))]
            else:
                offset = (pos - len(self.head)) % len(self.second)
                piece = self.second[offset:offset + min(size, end + 1 - pos)]
            yield piece
            pos += len(piece)


def chunks(data, start, end):
    """The bytes start..end (inclusive) of a WAV file held whole (bytes) or made as it goes."""
    if isinstance(data, LongTone):
        yield from data.chunks(start, end)
    else:
        yield data[start:end + 1]


def header(data_size, rate=8000, channels=1, bits=16):
    """The 44-byte RIFF header of a PCM WAV file holding data_size bytes of samples."""
    block = channels * bits // 8
    return (b'RIFF' + struct.pack('<I', 36 + data_size) + b'WAVE'
            + b'fmt ' + struct.pack('<IHHIIHH', 16, 1, channels, rate, rate * block, block, bits)
            + b'data' + struct.pack('<I', data_size))


def parse_range(value, size):
    """(start, end) inclusive for a 'bytes=a-b' Range header, None when it is not satisfiable.

    Raises ValueError for a header that is not a single byte range."""
    if not value.startswith('bytes=') or ',' in value:
        raise ValueError(value)
    first, _, last = value[len('bytes='):].strip().partition('-')
    if first == '':
        if last == '':
            raise ValueError(value)
        length = int(last)
        if length <= 0:
            return None
        return max(0, size - length), size - 1
    start = int(first)
    end = int(last) if last else size - 1
    if start >= size or end < start:
        return None
    return start, min(end, size - 1)
