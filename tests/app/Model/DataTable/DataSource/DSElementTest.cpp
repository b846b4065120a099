// Element folders: what outside tools read from ours, what ours make of
// damaged or hostile ones, and carrying an element into another folder.
#include <sys/stat.h>

#include <cmath>

#include "app/Model/DataTable/DataSource/DSElement.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Model/DataTable/DataSource/DataStoreTestSupport.h"

namespace {

using namespace datastore_test;
using platform::PropertyList;
using Strings = std::vector<std::string>;
using Numbers = std::vector<double>;

class DSElementTest : public StoreTest {};

// The columns differ in length on purpose, three numbers against two texts. The values include a
// negative, a very large number and a letter outside ASCII, so that signs, full precision and text
// encoding are all put to the test.
std::shared_ptr<DSElementTable> sample() {
    return DSElementTable::createWithColumns({Numbers{1.5, -2, 1e300}, Strings{"a", "β"}}, {"x", "label"});
}

// Two names on one file system with the same non-zero number are the same file, which is how the
// tests tell a hard link from a copy. A path that cannot be examined gives 0.
ino_t inode(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

TEST_F(DSElementTest, WrittenFolderIsWhatPythonReads) {
    auto element = sample();
    ASSERT_TRUE(element);
    // The table's row count is that of its longest column, while a single column reports its own
    // length.
    EXPECT_EQ(element->numberOfRows(), 3);
    EXPECT_EQ(element->numberOfRowsIn("label"), 2);
    const fs::path out = ambrel_test::freshDir("element-out");
    ASSERT_TRUE(element->saveIntoFolder(out.string()));
    const fs::path folder = out / element->uuid();
    // Three doubles of 8 bytes each, with no header or padding.
    EXPECT_EQ(fs::file_size(folder / "0.little"), 24u);
    // Only the column files count towards the size; the description and its digest are left out.
    EXPECT_EQ(element->totalSize(), 24u + fs::file_size(folder / "1.strings"));

    // The script uses none of the element code, so it would notice a mistake that the writer and
    // the reader share. It checks the digest of the description, the checksum of each file named
    // there, the sum of the sizes, and that the folder is named after the UUID. '<3d' reads the
    // numbers as little-endian whatever the machine.
    const std::string script = R"(
import hashlib, os, plistlib, struct, subprocess, sys
e = sys.argv[1]
def sha(name): return hashlib.sha256(open(os.path.join(e, name), 'rb').read()).hexdigest()
d = plistlib.load(open(os.path.join(e, 'DataElement.plist'), 'rb'))
out = subprocess.run(['sha256sum', os.path.join(e, 'DataElement.plist')], capture_output=True, text=True).stdout
assert out.split()[0] == open(os.path.join(e, 'DataElement.sha256')).read()
for name, s in d['Checksums'].items(): assert s == sha(name), name
assert d['Size'] == sum(r['Size'] for r in d['Structure'])
assert d['UUID'] == os.path.basename(e) and d['Type'] == 'Table'
print([(r['Name'], r['Rows'], r['File'], r['Type']) for r in d['Structure']])
print(struct.unpack('<3d', open(os.path.join(e, '0.little'), 'rb').read()))
print(plistlib.load(open(os.path.join(e, '1.strings'), 'rb')))
)";
    EXPECT_EQ(python(script, {folder.string()}),
              "[('x', 3, '0.little', 'Binary'), ('label', 2, '1.strings', 'String')]\n"
              "(1.5, -2.0, 1e+300)\n"
              "['a', 'β']\n");
    // The element's checksum is the digest of its description. As the description holds the
    // checksums of the column files, this one value covers their contents too.
    EXPECT_EQ(element->checksum(), fileText(folder / "DataElement.sha256"));

    // Read back from the folder.
    auto back = DSElementTable::createWithURL(DSLocation::folder(folder.string()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uuid(), element->uuid());
    EXPECT_EQ(back->columnNames(), (Strings{"x", "label"}));
    ASSERT_TRUE(back->numbersForColumn("x"));
    EXPECT_EQ(*back->numbersForColumn("x"), (Numbers{1.5, -2, 1e300}));
    ASSERT_TRUE(back->stringsForColumn("label"));
    EXPECT_EQ(*back->stringsForColumn("label"), (Strings{"a", "β"}));
    // Asked for the wrong kind, or an unknown name: nothing.
    EXPECT_FALSE(back->stringsForColumn("x"));
    // Lookups by name report a miss with an empty result, so callers must test it before they
    // dereference it.
    EXPECT_FALSE(back->numbersForColumn("nope"));
    EXPECT_FALSE(back->typeFor("nope"));
    EXPECT_FALSE(back->tableStructure()->containsBinaryColumn("label"));
    EXPECT_TRUE(back->tableStructure()->containsStringColumn("label"));
}

TEST_F(DSElementTest, ColumnsThatDoNotFitAreRefused) {
    // Each column needs a name of its own: one column with two names is refused, and so is a name
    // used twice, since columns are looked up by name.
    EXPECT_FALSE(DSElementTable::createWithColumns({Numbers{1}}, {"a", "b"}));
    EXPECT_TRUE(received("incompatible sizes (col and names)"));
    EXPECT_FALSE(DSElementTable::createWithColumns({Numbers{1}, Strings{"t"}}, {"a", "a"}));
    EXPECT_TRUE(received("Repeated name - a"));

    // No columns at all is still a valid element. It can be saved, but its folder then holds just
    // the description and its digest.
    auto empty = DSElementTable::createWithColumns({}, {});
    ASSERT_TRUE(empty);
    const fs::path out = ambrel_test::freshDir("empty-element");
    ASSERT_TRUE(empty->saveIntoFolder(out.string()));
    EXPECT_EQ(empty->numberOfRows(), 0);
    EXPECT_EQ(empty->totalSize(), 0u);
    size_t files = 0;
    for (const auto& e : fs::directory_iterator(out / empty->uuid())) files += e.path().extension() != ".plist" &&
                                                                                e.path().extension() != ".sha256";
    EXPECT_EQ(files, 0u);
}

// A folder written by Python as a stranger would: its description and
// column files spelled out here so that each case changes one thing.
struct Written {
    // The last part of this path is the UUID, which the description repeats.
    fs::path folder;
    std::string uuid = "0A1B2C3D-0000-4000-8000-00000000ABCD";
};

// `patch` changes the description, `after` the files once their checksums are taken.
Written writeByPython(const std::string& patch, const std::string& after = "") {
    Written w;
    // The script creates the element's folder with os.makedirs, which fails if the folder is
    // already there, so each call needs a directory that has been cleared.
    w.folder = ambrel_test::freshDir("py-element") / w.uuid;
    // The order of the steps decides what a case tests. A change made by `patch` comes before the
    // checksums are taken, so the files still match them; a change to a file by `after` comes
    // later and breaks the match. The digest of the description is computed last, from the final
    // text, so a bad field in it is never hidden behind a wrong digest.
    const std::string script = R"(
import hashlib, os, plistlib, struct, sys
e, uuid, patch, after = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
os.makedirs(e)
nums = struct.pack('<4d', 1.0, 2.0, 3.0, float('nan'))
texts = plistlib.dumps(['p', 'q'], fmt=plistlib.FMT_BINARY)
files = {'0.little': nums, '1.strings': texts}
d = {'UUID': uuid, 'Type': 'Table', 'Created By': 'Py', 'Time': 1.0e9,
     'Structure': [{'Name': 'n', 'Rows': 4, 'File': '0.little', 'Type': 'Binary'},
                   {'Name': 's', 'Rows': 2, 'File': '1.strings', 'Type': 'String'}]}
exec(patch)
d['Checksums'] = {k: hashlib.sha256(v).hexdigest() for k, v in files.items()}
exec(after)
for k, v in files.items(): open(os.path.join(e, k), 'wb').write(v)
b = plistlib.dumps(d, fmt=plistlib.FMT_XML)
open(os.path.join(e, 'DataElement.plist'), 'wb').write(b)
open(os.path.join(e, 'DataElement.sha256'), 'w').write(hashlib.sha256(b).hexdigest())
)";
    int status = 0;
    python(script, {w.folder.string(), w.uuid, patch, after}, &status);
    // A mistake in a patch would leave no proper folder, and a test that expects a refusal could
    // then pass for the wrong reason.
    EXPECT_EQ(status, 0);
    return w;
}

TEST_F(DSElementTest, ElementWrittenByPythonIsRead) {
    // With nothing patched the folder is accepted without a message, which shows that the refusals
    // in the tests below come from their patches.
    const Written w = writeByPython("");
    auto element = DSElementTable::createWithURL(DSLocation::folder(w.folder.string()));
    ASSERT_TRUE(element);
    EXPECT_EQ(element->creator(), "Py");
    auto n = element->numbersForColumn("n");
    ASSERT_TRUE(n);
    ASSERT_EQ(n->size(), 4u);
    EXPECT_EQ((*n)[2], 3.0);
    // NaN is not equal to itself, so comparing the whole vector would fail even when the value was
    // read correctly.
    EXPECT_TRUE(std::isnan((*n)[3]));
    EXPECT_EQ(*element->stringsForColumn("s"), (Strings{"p", "q"}));
    EXPECT_TRUE(messages().empty());
}

TEST_F(DSElementTest, DamagedOrHostileElementsGiveAMessageAndNoElement) {
    // Each patch spoils one field. The second UUID has the right length and differs only in its
    // last character, a slash, so checking the length is not enough. The file names cover a path
    // that leads out of the folder and a file that belongs to the other column. The rest have a
    // structure or a type of the wrong form.
    struct Case {
        const char* patch;
        const char* message;
    } cases[] = {
        {"d['UUID'] = '../../etc'", "The data element has no valid UUID"},
        {"d['UUID'] = '0A1B2C3D-0000-4000-8000-00000000ABC/'", "The data element has no valid UUID"},
        {"d['Structure'][0]['File'] = '../../../x.little'", "The data element 0A1B2C3D-0000-4000-8000-00000000ABCD is refused"},
        {"d['Structure'][0]['File'] = '1.strings'", "The data element 0A1B2C3D-0000-4000-8000-00000000ABCD is refused"},
        {"d['Structure'][1]['File'] = '0.little'", "The data element 0A1B2C3D-0000-4000-8000-00000000ABCD is refused"},
        {"d['Structure'][1] = 'oops'", "Invalid format for structure, column 1 has no name or type"},
        {"d['Type'] = 'Graph'", "Invalid format for structure, unexpected type Graph"},
        {"d['Structure'] = 5", "Invalid format for structure (no list of columns)"},
    };
    for (const Case& c : cases) {
        VQMessageCenter::resetForTesting();
        const Written w = writeByPython(c.patch);
        EXPECT_FALSE(DSElementTable::createWithURL(DSLocation::folder(w.folder.string()))) << c.patch;
        EXPECT_TRUE(receivedStartingWith(c.message)) << c.patch;
    }
    // A type other than "Table" is also an unknown data type.
    EXPECT_TRUE(received("Unknown data type"));

    VQMessageCenter::resetForTesting();
    const Written damaged = writeByPython("");
    // The text starts with the mark of a binary property list, but nothing usable follows. It also
    // no longer matches the digest written beside it.
    writeFile(damaged.folder / "DataElement.plist", "bplist00\xff\xff");
    EXPECT_FALSE(DSElementTable::createWithURL(DSLocation::folder(damaged.folder.string())));
    EXPECT_TRUE(receivedStartingWith("The data element"));
}

TEST_F(DSElementTest, ColumnFilesThatDisagreeGiveNoValues) {
    // A short number file keeps its whole values, with a message.
    Written w = writeByPython("files['0.little'] = files['0.little'][:20]");
    // The cut to 20 bytes leaves two whole doubles and 4 spare bytes, while the description
    // promises 4 rows. It was made before the checksums were taken, so it is the length that
    // disagrees and not the checksum.
    auto element = DSElementTable::createWithURL(DSLocation::folder(w.folder.string()));
    ASSERT_TRUE(element);
    ASSERT_TRUE(element->numbersForColumn("n"));
    EXPECT_EQ(*element->numbersForColumn("n"), (Numbers{1, 2}));
    EXPECT_TRUE(receivedStartingWith("The column file \"0.little\""));

    // A column file that is not what its checksum names gives nothing.
    VQMessageCenter::resetForTesting();
    w = writeByPython("");
    writeFile(w.folder / "1.strings", fileText(w.folder / "1.strings") + " ");
    element = DSElementTable::createWithURL(DSLocation::folder(w.folder.string()));
    // The description is intact, so the element itself loads. The damage shows only when the
    // column is asked for.
    ASSERT_TRUE(element);
    EXPECT_FALSE(element->stringsForColumn("s"));
    EXPECT_TRUE(receivedStartingWith("The column file \"1.strings\""));

    // A column file that is a link out of the folder is not read.
    VQMessageCenter::resetForTesting();
    w = writeByPython("");
    const fs::path outside = w.folder.parent_path() / "secret";
    // The file outside has the same bytes, so its checksum would match. The column must stay
    // unread because it is a link, not because of its contents.
    fs::copy_file(w.folder / "0.little", outside);
    fs::remove(w.folder / "0.little");
    fs::create_symlink(outside, w.folder / "0.little");
    element = DSElementTable::createWithURL(DSLocation::folder(w.folder.string()));
    ASSERT_TRUE(element);
    ASSERT_TRUE(element->numbersForColumn("n"));
    // Here the result is there but holds no values, unlike the checksum mismatch above, which
    // gives no result at all.
    EXPECT_TRUE(element->numbersForColumn("n")->empty());
}

TEST_F(DSElementTest, CarriedElementIsHardLinkedAndAnExistingFolderIsKept) {
    const Written w = writeByPython("");
    auto element = DSElementTable::createWithURL(DSLocation::folder(w.folder.string()));
    ASSERT_TRUE(element);
    const fs::path target = ambrel_test::freshDir("carry");
    ASSERT_TRUE(element->saveIntoFolder(target.string()));
    // Equal inode numbers show that the files were linked and not copied, so both folders share
    // the same data on disk.
    for (const char* name : {"0.little", "1.strings", "DataElement.plist"})
        EXPECT_EQ(inode(target / w.uuid / name), inode(w.folder / name)) << name;

    // Once there, the folder is not written again.
    const auto before = fs::last_write_time(target / w.uuid / "DataElement.plist");
    auto fresh = sample();
    ASSERT_TRUE(fresh->saveIntoFolder(target.string()));
    // Saving again into a folder that already holds the element counts as success, not as a
    // conflict.
    ASSERT_TRUE(fresh->saveIntoFolder(target.string()));
    EXPECT_EQ(fs::last_write_time(target / w.uuid / "DataElement.plist"), before);
}

TEST_F(DSElementTest, FailedWriteIsReportedAndLeavesNoFolder) {
    // 100,000 numbers do not fit under the limit.
    auto element = DSElementTable::createWithColumns({Numbers(100000, 1.0)}, {"big"});
    const fs::path target = ambrel_test::freshDir("full-disk");
    // The numbers need 800,000 bytes. A failed save must return false, report the error and leave
    // the element without a checksum, so that it cannot pass for a written one.
    EXPECT_TRUE(withFileSizeLimit([&] {
        return !element->saveIntoFolder(target.string()) && received("Write error") && !element->checksum();
    }));
    EXPECT_FALSE(fs::exists(target / element->uuid()));
    // Nothing else may be left either, such as a partly written folder under another name.
    EXPECT_TRUE(fs::is_empty(target));
}

TEST_F(DSElementTest, PuttingIntoTheStoreUsesItsBucket) {
    auto element = sample();
    ASSERT_TRUE(element->makeSureItIsInStore());
    // The bucket is named after the first three characters of the UUID: one that starts with 0A1B
    // goes under "0A1".
    const fs::path folder = home_ / "Data.datastorage" / "Elements" / element->uuid().substr(0, 3) / element->uuid();
    EXPECT_TRUE(fs::exists(folder / "DataElement.sha256"));
    EXPECT_TRUE(element->savedInStore());

    // Without the store's areas the bucket cannot be made: reported.
    fs::remove_all(home_ / "Data.datastorage");
    // A new element is needed here, because the first one is already marked as saved.
    auto other = sample();
    EXPECT_FALSE(other->makeSureItIsInStore());
    EXPECT_TRUE(received("Write error"));
    // A failed attempt must not set the mark, or the element would be taken for stored when no
    // folder exists.
    EXPECT_FALSE(other->savedInStore());
}

}  // namespace
