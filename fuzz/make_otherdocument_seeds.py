#!/usr/bin/python3
"""Writes the seed corpora of cricketgraph_fuzz, plotdocument_fuzz and qif_fuzz."""
import os
import plistlib
import struct
import sys
from plistlib import UID

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def out(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def ext(x):
    return np.longdouble(x).tobytes()[:10][::-1]


def field(name, kind):
    attributes = bytearray(12)
    struct.pack_into('>H', attributes, 4, kind)
    return b't' + struct.pack('b', len(name)) + name + bytes(attributes)


def record(type_, name, order, A=0, B=0, C=0):
    r = bytearray(156)
    r[0] = 0x30
    r[9] = type_
    struct.pack_into('>III', r, 10, A, B, C)
    r[37:37 + len(name)] = name
    struct.pack_into('>H', r, 154, order)
    return bytes(r)


def cricket():
    text = b'\x2A\x0D' + field(b'a', 2) + b'\t' + field(b'b', 1) + b'\r' + b'1\t2\r3\tx\r'
    out('cricketgraph_fuzz', 'text-form', text)
    columns = b'\x00\x03\x2A\x0D' + field(b'x', 2) + b'\t' + field(b'n', 1) + b'\r'
    columns += b'\x03\x00\x01' + ext(1) + b'\x01' + ext(2) + b'\x04' + ext(4) + b'\x03\x00\x09' + ext(5) + b'\x02'
    columns += b'\x03\x00\x04' + b'\x01a\x01' + b'\x02bc\x02'
    out('cricketgraph_fuzz', 'column-form', columns)
    missing = struct.pack('>HQ', 0x7FFF, 0xC00C000000000000)
    numbers = [ext(1.5), missing, ext(-np.inf), ext(-0.0)]
    three = b'\x00\x00' + bytes(30) + b'\xff\xff' + b'Column' + bytes(113)
    three += record(0x31, b'speed', 2, A=10 * (len(numbers) + 1)) + bytes(10) + b''.join(numbers) + bytes(2 + 302)
    pool = b'\x00abc\x00de\x00'
    three += record(0x34, b'label', 1, B=16, C=len(pool)) + bytes(4) + struct.pack('>III', 1, 5, 0) + pool
    three += bytes(2 + 302) + b'\xee' * 40
    out('cricketgraph_fuzz', 'version-three', three)
    out('cricketgraph_fuzz', 'version-three-cut', three[:len(three) - 380])
    out('cricketgraph_fuzz', 'negative-name', b'\x2A\x0D' + b't\xfd' + b'abc' + bytes(12) + b'\r1\r')


class Archive:
    def __init__(self):
        self.objects = ['$null']

    def add(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)

    def cls(self, name):
        return self.add({'$classname': name, '$classes': [name, 'NSObject']})

    def buffer(self, x, y, comment=None, big=None):
        order = '>' if big == 1 else '<'
        d = {'$class': self.cls('DataBuffer'),
             'X': self.add(struct.pack(order + 'd' * len(x), *x)),
             'Y': self.add(struct.pack(order + 'd' * len(y), *y))}
        if comment is not None:
            d['comment'] = self.add(comment)
        if big is not None:
            d['byteorder'] = big
        return self.add(d)

    def array(self, members):
        return self.add({'$class': self.cls('NSMutableArray'), 'NS.objects': members})

    def dump(self, top):
        return plistlib.dumps({'$archiver': 'NSKeyedArchiver', '$version': 100000, '$objects': self.objects,
                               '$top': top}, fmt=plistlib.FMT_BINARY)


def plot():
    a = Archive()
    a_sets = [a.buffer([1, 2], [3, 4], comment='abc'), a.buffer([5], [6], big=1)]
    out('plotdocument_fuzz', 'one-view', a.dump({'buffer': a.array(a_sets)}))
    b = Archive()
    first = b.add({'$class': b.cls('PlotDocument'), 'buffer': b.array([b.buffer([1], [2])])})
    out('plotdocument_fuzz', 'two-views', b.dump({'subviews': 2, 'subview0': first, 'subview1': first}))
    c = Archive()
    loop = c.add({'$class': UID(1), 'NS.objects': [UID(1)]})
    out('plotdocument_fuzz', 'dangling', c.dump({'buffer': loop, 'subview0': UID(99)}))


def qif():
    out('qif_fuzz', 'bank', b'!Type:Bank\nD1/2/24\nPShop\nT-1,234.50\n^\nD1/3/24\nT7\nD9\n^\n')
    out('qif_fuzz', 'crlf-unended', b'!Type:Bank\r\nD3/4/24\r\nPCaf\xe9\r\n')
    out('qif_fuzz', 'utf16', '!Type:Bank\nPx\n^\n'.encode('utf-16'))
    # Headers alone, of an unknown kind and of a list: no transaction, so no
    # column (the target once expected three columns of every file).
    out('qif_fuzz', 'lists-after-an-unknown-header', b'!Type!type:bankCaf\xe9\r!type:cat\n')


if __name__ == '__main__':
    cricket()
    plot()
    qif()
    sys.exit(0)
