#!/usr/bin/python3
"""Writes the seed corpora of ascii_fuzz, matlab_fuzz, netcdf_fuzz and textviewer_fuzz.

The MATLAB seeds are the test fixtures (scipy's file, its big-endian twin, a
sparse matrix) plus a half-written copy and one with a 3D companion; the
netCDF seeds are one small description made by ncgen in the classic, 64-bit
offset and 64-bit data formats (netCDF-4 is not fuzzed, see fuzz/README.md).
"""
import os
import shutil
import subprocess
import struct

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(here)


def corpus(name):
    path = os.path.join(here, 'corpus', name)
    os.makedirs(path, exist_ok=True)
    return path


def write(folder, name, data):
    with open(os.path.join(folder, name), 'wb') as out:
        out.write(data if isinstance(data, bytes) else data.encode())


ascii_ = corpus('ascii_fuzz')
write(ascii_, 'all-kinds.qxascii',
      'x\nReal\n2 3 1\n1 2 3\n4 5 6\n*\ncount\nInteger\n3 1 1\n7 -8 9\n*\n'
      'a _ b\nNumber\n2.5D-3\nlabel\nString\n  hello  \nempty\nReal\n0 -2 4\n*\n')
write(ascii_, 'crlf.qxascii', 'a\r\nString\r\none\r\nb\r\nReal\r\n1 1 1\r\n4\r\n*\r\nc\r\nNumber\r\n1\r\n')
write(ascii_, 'structure.qxascii',
      'Seq_V\nString\nGroup\nSeqInfo_V_N\nNumber\n2\nSeqInfo_V_1N\nString\nscale\nSeqInfo_V_1T\nString\nReal Number\n'
      'SeqInfo_V_2N\nString\nruns\nSeqInfo_V_2T\nString\nSeries\nSeqInfo_V_2T_type\nString\nArray\n')
write(ascii_, 'huge-sizes.qxascii', 'h\nReal\n2000000000 2000000000 2000000000\n1 2\n*\n')

matlab = corpus('matlab_fuzz')
fixtures = os.path.join(root, 'tests', 'data', 'shared', 'matlab')
for name in ('scipy.mat', 'bigendian.mat', 'sparse.mat'):
    shutil.copy(os.path.join(fixtures, name), os.path.join(matlab, name))
with open(os.path.join(fixtures, 'scipy.mat'), 'rb') as f:
    whole = f.read()
write(matlab, 'half-written.mat', whole[:len(whole) - 5])


def matrix(name, code, m, n, values, fmt):
    data = struct.pack('<%d%s' % (len(values), fmt), *values)
    return struct.pack('<5i', code, m, n, 0, len(name) + 1) + name.encode() + b'\0' + data


write(matlab, 'cube.mat', matrix('X_3D', 20, 1, 1, [2], 'i') + matrix('X', 0, 4, 2, list(range(8)), 'd'))

netcdf = corpus('netcdf_fuzz')
cdl = '''netcdf seed {
dimensions:
  time = UNLIMITED ;
  lat = 2 ;
  lon = 3 ;
variables:
  double time(time) ;
  float lat(lat) ;
  float temp(time, lat, lon) ;
    temp:long_name = "Temperature" ;
    temp:scale = 2.5 ;
  short grid(lat, lon) ;
  char label(lon) ;
  double scalar ;
  :title = "seed" ;
data:
  time = 0, 1 ;
  lat = 10, 20 ;
  temp = 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 ;
  grid = -1, 2, 3, 4, 5, 6 ;
  label = "abc" ;
  scalar = 42 ;
}
'''
source = os.path.join(netcdf, 'seed.cdl')
write(netcdf, 'seed.cdl', cdl)
for kind, name in ((1, 'classic.nc'), (2, 'offset64.nc'), (5, 'data64.nc')):
    subprocess.run(['/usr/bin/ncgen', '-k', str(kind), '-o', os.path.join(netcdf, name), source], check=True)
os.remove(source)

viewer = corpus('textviewer_fuzz')
write(viewer, 'breaks.txt', 'a\r\nb\n\nc\rd\n\re')
write(viewer, 'macroman.txt', b'd\xe9j\xe0\nnext\n')
write(viewer, 'document.rtf',
      '{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}{\\*\\expandedcolortbl;;}First\\par Caf\\\'e9 \\u8364? {\\info x}end}')
