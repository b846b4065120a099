#!/usr/bin/python3
"""Writes the MATLAB version 4 fixtures of the data-file tests.

scipy.mat   written by scipy: every element type, a text, a scalar, a complex matrix.
bigendian.mat  the same numbers as scipy.mat, byte for byte big-endian (written here by hand,
            since scipy writes the machine's order only), with its complex matrix.
sparse.mat  a dense matrix, then a sparse one (the scan stops there), then a dense one.
"""
import os
import struct

import numpy as np
import scipy.io
import scipy.sparse

here = os.path.dirname(os.path.abspath(__file__))

values = {
    'd': np.array([[1.5, 2.0, -3.25], [4.0, 5.0, 6.0]]),
    'f': np.float32([[1, 2, 3]]),
    'i': np.int32([[-5, 6, 2147483647]]),
    'sh': np.int16([[-3, 4]]),
    'u16': np.uint16([[65535, 1]]),
    'u8': np.uint8([[1, 255]]),
    'x': 7.0,
    's': 'hello world',
    'c': np.array([[1 + 2j, 3 - 1j]]),
}
scipy.io.savemat(os.path.join(here, 'scipy.mat'), values, format='4')

codes = {np.dtype('float64'): (0, 'd'), np.dtype('float32'): (10, 'f'), np.dtype('int32'): (20, 'i'),
         np.dtype('int16'): (30, 'h'), np.dtype('uint16'): (40, 'H'), np.dtype('uint8'): (50, 'B')}


def matrix(name, a, text=False, imaginary=None):
    a = np.atleast_2d(a)
    code, fmt = codes[a.dtype]
    header = struct.pack('>5i', 1000 + code + (1 if text else 0), a.shape[0], a.shape[1],
                         1 if imaginary is not None else 0, len(name) + 1)
    data = struct.pack('>%d%s' % (a.size, fmt), *a.flatten(order='F'))
    if imaginary is not None:
        data += struct.pack('>%d%s' % (a.size, fmt), *np.atleast_2d(imaginary).flatten(order='F'))
    return header + name.encode() + b'\0' + data


with open(os.path.join(here, 'bigendian.mat'), 'wb') as out:
    for name in ('d', 'f', 'i', 'sh', 'u16', 'u8'):
        out.write(matrix(name, values[name]))
    out.write(matrix('x', np.array([[7.0]])))
    out.write(matrix('s', np.frombuffer(b'hello world', dtype=np.uint8), text=True))
    out.write(matrix('c', np.array([[1.0, 3.0]]), imaginary=np.array([[2.0, -1.0]])))

scipy.io.savemat(os.path.join(here, 'sparse.mat'),
                 {'before': np.array([[1.0, 2.0]]), 'sp': scipy.sparse.csc_matrix(np.eye(3)),
                  'after': np.array([[3.0]])}, format='4')
