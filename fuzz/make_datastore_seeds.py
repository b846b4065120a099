#!/usr/bin/python3
"""Seeds for dataelement_fuzz and dataobject_fuzz: folder images whose parts
are cut at "@@FILE@@" (fuzz/FuzzFolder.h)."""
import hashlib, os, plistlib, struct

here = os.path.dirname(os.path.abspath(__file__))
CUT = b'@@FILE@@'
UUID = '0A1B2C3D-0000-4000-8000-00000000ABCD'


def put(target, name, parts):
    folder = os.path.join(here, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    open(os.path.join(folder, name), 'wb').write(CUT.join(parts))


def element(columns, fmt=plistlib.FMT_BINARY, **extra):
    files, structure, sums = [], [], {}
    for i, (name, kind, data) in enumerate(columns):
        if kind == 'Binary':
            body, rows = struct.pack('<%dd' % len(data), *data), len(data)
            file = '%d.little' % i
        else:
            body, rows = plistlib.dumps(data, fmt=plistlib.FMT_BINARY), len(data)
            file = '%d.strings' % i
        files.append(body)
        sums[file] = hashlib.sha256(body).hexdigest()
        structure.append({'Name': name, 'Rows': rows, 'File': file, 'Type': kind, 'Size': len(body)})
    d = {'UUID': UUID, 'Type': 'Table', 'Created By': 'seed', 'Time': 1.0e9, 'Structure': structure,
         'Checksums': sums, 'Size': sum(map(len, files))}
    d.update(extra)
    return [plistlib.dumps(d, fmt=fmt)] + files


put('dataelement_fuzz', 'numbers-and-texts', element([('x', 'Binary', [1.5, float('nan'), -3]), ('t', 'String', ['a', 'b'])]))
put('dataelement_fuzz', 'xml-date-column', element([('d', 'Date', ['2024-01-02'])], fmt=plistlib.FMT_XML))
put('dataelement_fuzz', 'empty', element([]))
short = element([('x', 'Binary', [1.0, 2.0])])
short[1] = short[1][:11]
put('dataelement_fuzz', 'short-numbers', short)
put('dataelement_fuzz', 'hostile-file', [plistlib.dumps({'UUID': UUID, 'Type': 'Table', 'Structure': [
    {'Name': 'x', 'Rows': 1, 'File': '../0.little', 'Type': 'Binary'}]})])


def obj(versions, **extra):
    records = [{'SHA256': hashlib.sha256(v).hexdigest(), 'Time': 1.0, 'Size': 0} for v in versions]
    o = {'Type': 'Table', 'Structure': [{'Name': 'x', 'Type': 'Binary'}], 'Versions': records,
         'UUID': 'ABC00000-1111-4222-8333-444444444444', 'VersionID': 'V1', 'Created': 1.0, 'Modified': 2.0}
    o.update(extra)
    return [plistlib.dumps(o, fmt=plistlib.FMT_BINARY)] + versions


empty_version = plistlib.dumps({'Type': 'Table', 'Structure': [{'Name': 'x', 'Type': 'Binary'}], 'Time': 1.0,
                                'Content': [], 'Size': 0}, fmt=plistlib.FMT_BINARY)
one_element = plistlib.dumps({'Type': 'Table', 'Structure': [], 'Time': 2.0, 'Size': 16,
                              'Content': [{'Data': UUID, 'SHA256': '0' * 64, 'Size': 16, 'Description': 'd'}]})
put('dataobject_fuzz', 'two-versions', obj([empty_version, empty_version], Description='name',
                                            **{'Short Info': 'info', 'Parameters': [{'Name': 'k', 'Type': 0, 'String': '1'}]}))
put('dataobject_fuzz', 'missing-element', obj([one_element]))
put('dataobject_fuzz', 'no-versions', obj([]))
put('dataobject_fuzz', 'hostile-uuid', obj([], UUID='../../x'))
