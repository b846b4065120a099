/*
 * Turns keyed archives into number columns and checks their headers, values and masks. One run of
 * the embedded Python script writes two archives: a binary one at the path it is given, holding a
 * single list of data sets, and an XML one beside it with ".views" added, holding three subviews.
 * The Folder fixture empties its directory for each test, so both tests that read files run the
 * script again. The last test needs no file and hands bytes straight to KRConvertPlotBytes.
 */
#include <gtest/gtest.h>

#include "app/Model/DataTable/OtherDocuments/KRConvertPlotDocument.h"
#include "tests/app/Model/DataTable/OtherDocuments/OtherDocumentsTestSupport.h"

using other_documents_test::Folder;
using other_documents_test::numbers;

namespace {

// Writes keyed archives as the platform's archiver lays them out, with
// plistlib's UIDs: objects in "$objects", references from "$top".
const char* kArchive = R"PY(
import plistlib, struct, sys
from plistlib import UID

class Archive:
    def __init__(self):
        self.objects = ['$null']
    def add(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)
    def cls(self, name):
        return self.add({'$classname': name, '$classes': [name, 'NSObject']})
    def data(self, values, big=False):
        return self.add(struct.pack(('>' if big else '<') + 'd' * len(values), *values))
    def buffer(self, x, y, ey=None, ex=None, comment=None, big=None, raw_x=None):
        d = {'$class': self.cls('DataBuffer'), 'Y': self.data(y, big == 1)}
        d['X'] = self.add(raw_x) if raw_x is not None else self.data(x, big == 1)
        if ex is not None: d['EX'] = self.data(ex, big == 1)
        if ey is not None: d['EY'] = self.data(ey, big == 1)
        if comment is not None: d['comment'] = self.add(comment)
        if big is not None: d['byteorder'] = big
        return self.add(d)
    def array(self, members):
        return self.add({'$class': self.cls('NSMutableArray'), 'NS.objects': members})
    def write(self, top, path, fmt):
        archive = {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$objects': self.objects, '$top': top}
        if fmt == plistlib.FMT_XML:
            # The XML form writes a reference as a dictionary {"CF$UID": n}.
            def xml(v):
                if isinstance(v, UID): return {'CF$UID': v.data}
                if isinstance(v, dict): return {k: xml(x) for k, x in v.items()}
                if isinstance(v, list): return [xml(x) for x in v]
                return v
            archive = xml(archive)
        with open(path, 'wb') as f:
            plistlib.dump(archive, f, fmt=fmt)

a = Archive()
sets = [a.buffer([1, 2], [3, 4], ey=[0.1, 0.2], comment='abc'),
        a.buffer([5], [6], comment=''),
        a.buffer([7], [8], big=1),
        a.add({'$class': a.cls('DataBuffer'), 'Y': a.data([9])}),
        a.buffer(None, [1, 2, 3], raw_x=b'\x00' * 20)]
a.write({'buffer': a.array(sets)}, sys.argv[1], plistlib.FMT_BINARY)

b = Archive()
first = b.add({'$class': b.cls('PlotDocument'), 'buffer': b.array([b.buffer([1], [2], comment='one')])})
second = b.add({'$class': b.cls('PlotDocument'), 'buffer': b.array([b.buffer([3], [4])])})
odd = b.add({'$class': b.cls('Unknown'), 'buffer': b.array([])})
b.write({'subviews': 3, 'subview0': first, 'subview1': odd, 'subview2': second}, sys.argv[1] + '.views', plistlib.FMT_XML)
)PY";

}  // namespace

TEST_F(Folder, DataSetsOfOneViewBecomeNamedNumberColumns) {
    // run() captures standard output and standard error together, so an empty answer means the
    // script finished without a traceback. ASSERT stops here, since the steps below need the file.
    ASSERT_EQ(python(kArchive, path("one.plot")), "");
    std::string why;
    auto r = KRConvertPlotDocument(path("one.plot"), &why);
    ASSERT_TRUE(r) << why;
    // Data sets without a comment, or with an empty one, are named by number, and the number
    // counts the sets kept, not their place in the archive: the fifth set becomes "4" because the
    // fourth was dropped. An error column appears just where the set has one.
    EXPECT_TRUE(r->binary);
    // The fourth data set has no X and is left out; a 20-byte block gives two values.
    EXPECT_EQ(r->headers, (std::vector<std::string>{"abc X", "abc Y", "abc Y Error", "2 X", "2 Y", "3 X", "3 Y",
                                                    "4 X", "4 Y"}));
    EXPECT_EQ(numbers(*r, 0), (std::vector<double>{1, 2}));
    // Column 2 is the Y error of "abc". It pushes the later sets along by one, so "3 X" is column
    // 5 and "4 X" is column 7.
    EXPECT_EQ(numbers(*r, 2), (std::vector<double>{0.1, 0.2}));
    // "byteorder" 1: big-endian values.
    EXPECT_EQ(numbers(*r, 5), std::vector<double>{7});
    EXPECT_EQ(numbers(*r, 6), std::vector<double>{8});
    // Two doubles take 16 of the 20 bytes, and the 4 left over make no value. The Y block of this
    // set has three values, so X and Y need not be equally long.
    EXPECT_EQ(numbers(*r, 7), (std::vector<double>{0, 0}));
    EXPECT_EQ(r->masks[1], (std::vector<uint8_t>{1, 1}));
}

// The script adds ".views" to its argument by itself, so it is run with "one.plot" although only
// the second file is read here.
TEST_F(Folder, SeveralViewsNumberTheirColumnsAndSkipWhatIsNoView) {
    ASSERT_EQ(python(kArchive, path("one.plot")), "");
    auto r = KRConvertPlotDocument(path("one.plot.views"));
    ASSERT_TRUE(r);
    // The middle subview has the class "Unknown" and uses up no number, so subview2 is "(2)".
    // Numbering of unnamed data sets starts again in each view, hence "(2)1" and not "(2)2".
    EXPECT_EQ(r->headers, (std::vector<std::string>{"(1)one X", "(1)one Y", "(2)1 X", "(2)1 Y"}));
    EXPECT_EQ(numbers(*r, 3), std::vector<double>{4});
}

// Refusal means a false result together with a reason. It differs from an archive that can be read
// but holds no data, which gives a result without columns.
TEST_F(Folder, WhatIsNoKeyedArchiveIsRefused) {
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "not an archive"},
        {"a property list without objects", "<plist><dict><key>$top</key><dict/></dict></plist>"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(KRConvertPlotBytes(c.bytes, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    // References outside the table read as missing values.
    auto dangling = KRConvertPlotBytes(
        "<plist><dict><key>$objects</key><array><string>$null</string></array>"
        "<key>$top</key><dict><key>buffer</key><dict><key>CF$UID</key><integer>7</integer></dict></dict>"
        "</dict></plist>");
    // The object table has one entry, so reference 7 points past its end. The archive still
    // converts, and its missing buffer simply yields no columns.
    ASSERT_TRUE(dangling);
    EXPECT_TRUE(dangling->columns.empty());
}
