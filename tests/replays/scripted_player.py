#!/usr/bin/env python3
"""Writes the inputs of the scripted player as a replay file (docs/replay-format.md) that holds
no checks and no report: `skylock --headless --replay THIS --record OUT` plays them and records
what they do. The player taps PLAY, drags the view about, pauses, switches the sound off,
resumes, drags again, pauses and restarts the level, then plays on. Positions are the buttons'
on the default 540x960 screen, in pixels from the bottom-left.

Usage: scripted_player.py OUT
"""
import sys
import zlib

PLAY = (270, 550)
PAUSE = (482, 904)
RESUME = (270, 582)
RESTART = (270, 477)
SOUND = (270, 282)


def varint(n):
    out = bytearray()
    while n >= 0x80:
        out.append((n & 0x7F) | 0x80)
        n >>= 7
    out.append(n)
    return bytes(out)


def zigzag(n):
    return (n << 1) if n >= 0 else ((-n << 1) - 1)


def text(s):
    b = s.encode()
    return varint(len(b)) + b


class Stream:
    DOWN, MOVE, UP, END = 3, 4, 5, 12  # whole-pixel pointer kinds, and the end mark

    def __init__(self):
        self.bytes = bytearray()
        self.frame = 0
        self.at = (0, 0)

    def tag(self, kind, frame):
        advance = frame - self.frame
        assert advance >= 0
        self.frame = frame
        if advance < 7:
            self.bytes.append(0x80 | (advance << 4) | kind)
        else:
            self.bytes.append(0x80 | (7 << 4) | kind)
            self.bytes += varint(advance)

    def pointer(self, kind, frame, x, y):
        self.tag(kind, frame)
        self.bytes += varint(0) + varint(zigzag(x - self.at[0])) + varint(zigzag(y - self.at[1]))
        self.at = (x, y)

    def tap(self, frame, where):
        self.pointer(self.DOWN, frame, *where)
        self.pointer(self.UP, frame + 3, *where)

    def drag(self, frame, start, steps):
        x, y = start
        self.pointer(self.DOWN, frame, x, y)
        for i, (dx, dy) in enumerate(steps):
            x, y = x + dx, y + dy
            self.pointer(self.MOVE, frame + 1 + i, x, y)
        self.pointer(self.UP, frame + 1 + len(steps), x, y)
        return frame + 1 + len(steps)


def main():
    s = Stream()
    s.tap(60, PLAY)
    s.drag(120, (270, 300), [(3, 1)] * 40 + [(1, 4)] * 40)
    s.drag(230, (300, 350), [(-4, -2)] * 60)
    s.tap(330, PAUSE)
    s.tap(400, SOUND)
    s.tap(440, RESUME)
    s.drag(500, (200, 250), [(2, -3)] * 50 + [(-1, 2)] * 30)
    s.tap(620, PAUSE)
    s.tap(700, RESTART)
    s.tap(800, PLAY)
    s.drag(860, (270, 300), [(-3, 2)] * 70 + [(4, 0)] * 50)
    s.tag(Stream.END, 1500)

    body = b"skylock replay\n" + varint(1)
    body += text("scripted player")
    body += bytes([1]) + varint(5)  # seed 5
    body += text("Game")
    body += text("scripted player (tests/replays/scripted_player.py)")
    body += varint(540) + varint(960)
    body += varint(0)  # no checks
    body += varint(0)  # no save files: a new player
    body += varint(len(s.bytes)) + bytes(s.bytes)
    body += varint(0)  # no report
    body += zlib.crc32(body).to_bytes(4, "little")
    with open(sys.argv[1], "wb") as f:
        f.write(body)


if __name__ == "__main__":
    main()
