// Object folders: written and read back, by us and by Python, in the store
// and elsewhere, with versions loaded on demand and saves that never leave
// a half-written folder.
#include "app/Model/DataTable/DataSource/DSObject.h"
#include "platform/NotificationCenter/NotificationCenter.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Model/DataTable/DataSource/DataStoreTestSupport.h"

namespace {

using namespace datastore_test;
using platform::PropertyList;
using Strings = std::vector<std::string>;
using Numbers = std::vector<double>;

// Each test here writes an object folder, then checks it from another side: through plain file
// reads, a Python script, or a second DSObject opened from the same path. The recurring trick is
// to change the object in memory, or to empty the server's registry, before opening the folder, so
// that the answer has to come from the disk and not from the instance still held by the test.
class DSObjectTest : public StoreTest {
protected:
    // The two columns differ in length on purpose (three numbers, two strings), so a reader that
    // assumes one row count for the whole table would fail. The names and texts set here reappear
    // literally in the output expected from Python, so changing one means changing the other.
    std::shared_ptr<DSObject> madeObject() {
        auto element = DSElementTable::createWithColumns({Numbers{1, 2, 3}, Strings{"a", "b"}}, {"x", "t"});
        auto object = DSObject::createWithInstance(DSObjectInstanceSequence::createWith(element, nullptr), "");
        object->setName("Run 7");
        object->setShortInfo("three points");
        object->addParameter(PropertyList::dictionary(
            {{"Name", PropertyList::string("k")}, {"Type", PropertyList::integer(0)}, {"String", PropertyList::string("2")}}));
        return object;
    }
    // Counts "DSObjectChanged" of one object.
    int changes(const DSObject* object, const std::function<void()>& action) {
        int n = 0;
        auto& center = platform::NotificationCenter::defaultCenter();
        // The observer is bound to the one object, so notifications posted by other objects during
        // the action are not counted.
        const auto token = center.addObserver(this, DSObject::kChangedNotification, object, [&](auto&) { ++n; });
        action();
        // The callback holds a reference to the local counter, so it must be removed before this
        // function returns; a later notification would otherwise write to a variable that no
        // longer exists.
        center.removeObserver(token);
        return n;
    }
};

TEST_F(DSObjectTest, FolderWrittenElsewhereReadsBackHereAndInPython) {
    auto object = madeObject();
    const fs::path folder = ambrel_test::freshDir("objects") / "Run.dobject";
    ASSERT_TRUE(object->saveWithName(folder.string(), false));
    // The element's UUID is also the name of its folder. With false as the second argument of the
    // save, that folder lies inside the object folder, which makes the object complete on its own.
    const std::string element = object->latestVersion()->content()[0].uuid;
    EXPECT_TRUE(fs::exists(folder / element / "DataElement.plist"));

    // The script follows the chain of digests from the top: DataObject.sha256 covers
    // DataObject.plist, which records the digest of 0.plist, which records that of
    // DataElement.plist. The digest file is compared without stripping, so it must hold the bare
    // hex digits and no line end. The element's size equals the version's only because there is a
    // single element. A failed assertion ends the script before it prints, which the comparison
    // below then shows.
    const std::string script = R"(
import hashlib, os, plistlib, subprocess, sys
p = sys.argv[1]
def sha(*n): return hashlib.sha256(open(os.path.join(p, *n), 'rb').read()).hexdigest()
out = subprocess.run(['sha256sum', os.path.join(p, 'DataObject.plist')], capture_output=True, text=True).stdout
assert out.split()[0] == open(os.path.join(p, 'DataObject.sha256')).read()
o = plistlib.load(open(os.path.join(p, 'DataObject.plist'), 'rb'))
v = plistlib.load(open(os.path.join(p, '0.plist'), 'rb'))
assert o['Versions'][0]['SHA256'] == sha('0.plist') and o['Versions'][0]['Size'] == v['Size']
c = v['Content'][0]
assert c['SHA256'] == sha(c['Data'], 'DataElement.plist') and c['Size'] == v['Size']
print(o['Description'], '|', o['Short Info'], '|', o['Structure'], '|', o['Parameters'][0]['Name'], o['Type'])
)";
    EXPECT_EQ(python(script, {folder.string()}),
              "Run 7 | three points | [{'Name': 'x', 'Type': 'Binary'}, {'Name': 't', 'Type': 'String'}] | k Table\n");

    // Opened while the object in memory has the same "VersionID": that object.
    DSServer::sharedServer().addObject(object);
    // The match is made by version identity and not by path, so a caller may get back an instance
    // that was never read from this folder.
    EXPECT_EQ(DSObject::objectWithURL(folder.string()), object);
    // After a change, the stored state as a new object.
    object->setName("Run 8");
    // The rename gave the object in memory a new version identity, so it no longer matches the
    // folder. The URL form of the path is accepted just like the plain one.
    auto stored = DSObject::objectWithURL("file://" + folder.string());
    ASSERT_TRUE(stored);
    ASSERT_NE(stored, object);
    // Two distinct instances now share one UUID, so the UUID alone does not tell which state is
    // held.
    EXPECT_EQ(stored->uuid(), object->uuid());
    EXPECT_EQ(stored->name(), "Run 7");
    EXPECT_EQ(stored->shortInfo(), "three points");
    EXPECT_EQ(stored->numberOfParameters(), 1);
    EXPECT_EQ(stored->structure()->columnNames(), (Strings{"x", "t"}));
    EXPECT_EQ(stored->numberOfVersions(), 1);
    EXPECT_FALSE(stored->savedInsideDataStore());
    auto version = stored->versionNumber(0);
    ASSERT_TRUE(version);
    // Asking again gives the same instance, so a change made through one pointer is seen through
    // the other.
    EXPECT_EQ(stored->versionNumber(0), version);
    EXPECT_FALSE(stored->versionNumber(1));
    EXPECT_FALSE(stored->versionNumber(-1));
    auto e = version->elementNumber(0);
    ASSERT_TRUE(e);
    EXPECT_EQ(*e->numbersForColumn("x"), (Numbers{1, 2, 3}));
    // An unknown version gives the largest 64-bit value and not 0, so a caller must check for it
    // before adding sizes up; adding even 1 would overflow.
    EXPECT_EQ(stored->sizeOfVersionNumber(5), INT64_MAX);
}

TEST_F(DSObjectTest, StoreWrittenByPythonOpensAndItsChangesAreSeen) {
    // One object in the store with two versions whose elements lie in the
    // element area, as another program writes them.
    const std::string script = R"(
import hashlib, os, plistlib, struct, sys
home, oid = sys.argv[1], sys.argv[2]
store = os.path.join(home, 'Data.datastorage')
def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    open(path, 'wb').write(data)
    return hashlib.sha256(data).hexdigest()
structure = [{'Name': 'v', 'Type': 'Binary'}]
versions = []
for n, eid in enumerate(['E0000000-0000-4000-8000-000000000000', 'E1000000-0000-4000-8000-000000000001']):
    ef = os.path.join(store, 'Elements', eid[:3], eid)
    nums = struct.pack('<2d', n, n + 0.5)
    d = {'UUID': eid, 'Type': 'Table', 'Created By': 'Py', 'Time': 1.0, 'Size': 16,
         'Structure': [{'Name': 'v', 'Rows': 2, 'File': '0.little', 'Type': 'Binary', 'Size': 16}],
         'Checksums': {'0.little': write(os.path.join(ef, '0.little'), nums)}}
    es = write(os.path.join(ef, 'DataElement.plist'), plistlib.dumps(d, fmt=plistlib.FMT_BINARY))
    write(os.path.join(ef, 'DataElement.sha256'), es.encode())
    ver = {'Type': 'Table', 'Structure': structure, 'Time': 100.0 + n, 'Size': 16,
           'Content': [{'Data': eid, 'SHA256': es, 'Size': 16, 'Description': 'step %d' % n}]}
    of = os.path.join(store, 'Objects', oid[:3], oid)
    versions.append({'SHA256': write(os.path.join(of, '%d.plist' % n), plistlib.dumps(ver)), 'Time': 100.0 + n, 'Size': 16})
o = {'Type': 'Table', 'Structure': structure, 'Versions': versions, 'UUID': oid, 'VersionID': sys.argv[3],
     'Created': 1.0, 'Modified': 2.0}
s = write(os.path.join(of, 'DataObject.plist'), plistlib.dumps(o))
write(os.path.join(of, 'DataObject.sha256'), s.encode())
)";
    // The first three characters, "ABC", name the bucket under Objects, and the script files each
    // element under Elements in the same way.
    const std::string id = "ABC00000-1111-4222-8333-444444444444";
    int status = 0;
    python(script, {home_.string(), id, "V1"}, &status);
    // The script prints nothing, so its exit status is the only sign that the store was written.
    ASSERT_EQ(status, 0);

    DSServer& server = DSServer::sharedServer();
    server.readInStorageContent();
    auto object = server.objectForID(id);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->savedInsideDataStore());
    // The script writes neither a name nor a description, and for an object in the store the
    // fallback is this fixed word, not the name of its folder.
    EXPECT_EQ(object->descriptionName(), "Untitled");
    EXPECT_EQ(object->numberOfVersions(), 2);
    auto latest = object->latestVersion();
    ASSERT_TRUE(latest);
    // The latest version is the last one in the list. The script numbers them from 0 and packs n
    // and n + 0.5, so the second has the description "step 1" and the values 1 and 1.5.
    EXPECT_EQ(latest->descriptionForElementAtIndex(0), "step 1");
    EXPECT_EQ(*latest->elementNumber(0)->numbersForColumn("v"), (Numbers{1, 1.5}));

    // An older loaded version may not change.
    auto older = object->versionNumber(0);
    ASSERT_TRUE(older);
    // Taken before the attempt, so that the comparison below shows that the refused change left
    // the version identity alone.
    const std::string versionID = object->versionUUID();
    older->setDescriptionForElementAtIndex("changed", 0);
    EXPECT_TRUE(received("Unexpected change.  Only the most recent version can change"));
    EXPECT_EQ(object->versionUUID(), versionID);

    // The change check: the same digest does nothing, a new one reloads.
    const std::string folder = server.locationOfDataObjectID(id).value();
    EXPECT_EQ(changes(object.get(), [&] { server.handleUpdateCheckFor(id, folder); }), 0);
    // Running the script again with "V2" changes only the VersionID, and with it the bytes and
    // digest of DataObject.plist. Version and element files come out the same, so the new digest
    // of the object is what sets off the reload.
    python(script, {home_.string(), id, "V2"}, &status);
    // The reload happens in the instance already handed out, with one notification, so holders of
    // the pointer need not fetch the object again.
    EXPECT_EQ(changes(object.get(), [&] { server.handleUpdateCheckFor(id, folder); }), 1);
    EXPECT_EQ(object->versionUUID(), "V2");
}

TEST_F(DSObjectTest, SavingIntoTheStoreAndReadingBackInPython) {
    auto object = madeObject();
    const std::string folder = DSServer::sharedServer().locationOfDataObjectID(object->uuid()).value();
    // With true as the second argument the elements go to the store's shared Elements area instead
    // of into the object folder.
    ASSERT_TRUE(object->saveWithName(folder, true));
    const std::string element = object->latestVersion()->content()[0].uuid;
    const std::string script = R"(
import os, plistlib, struct, sys
store, oid, eid = sys.argv[1:4]
o = plistlib.load(open(os.path.join(store, 'Objects', oid[:3], oid, 'DataObject.plist'), 'rb'))
e = os.path.join(store, 'Elements', eid[:3], eid)
print(o['UUID'] == oid, os.path.isdir(os.path.join(store, 'Objects', oid[:3], oid, eid)))
print(struct.unpack('<3d', open(os.path.join(e, '0.little'), 'rb').read()))
)";
    // "True False" means that the UUID matches and that the object folder has no subfolder for the
    // element. The numbers of column 0 are then read from the element area, as three little-endian
    // doubles in 0.little.
    EXPECT_EQ(python(script, {(home_ / "Data.datastorage").string(), object->uuid(), element}),
              "True False\n(1.0, 2.0, 3.0)\n");
}

TEST_F(DSObjectTest, SaveThatCannotLoadEveryVersionLeavesTheOldFolderWhole) {
    auto object = madeObject();
    const fs::path folder = ambrel_test::freshDir("keep") / "Keep.dobject";
    ASSERT_TRUE(object->saveWithName(folder.string(), false));
    const std::string before = fileText(folder / "DataObject.plist");

    // Opened again, its version file gone: nothing may be written, as the
    // new folder would list no version.
    object->setName("changed");
    auto reopened = DSObject::objectWithURL(folder.string());
    ASSERT_TRUE(reopened);
    // Opening the object did not load its version, so the save still depends on this file.
    // Removing it only now lets the opening succeed and the save fail.
    fs::remove(folder / "0.plist");
    EXPECT_FALSE(reopened->saveWithName(folder.string(), false));
    EXPECT_TRUE(received("Write error"));
    EXPECT_EQ(fileText(folder / "DataObject.plist"), before);

    // A save that fails part-way (the disk fills) keeps the old folder too.
    auto big = DSObject::createWithInstance(
        DSObjectInstanceSequence::createWith(DSElementTable::createWithColumns({Numbers(100000, 2.0)}, {"x"}), nullptr),
        "");
    // The column alone needs 100000 × 8 = 800000 bytes, so the failure comes while data is being
    // written and not before the save begins.
    EXPECT_TRUE(withFileSizeLimit([&] { return !big->saveWithName(folder.string(), false) && received("Write error"); }));
    EXPECT_EQ(fileText(folder / "DataObject.plist"), before);

    // A name that no property list can hold is refused, not written as an
    // empty "DataObject.plist" with the digest of no bytes.
    VQMessageCenter::resetForTesting();
    // The byte 0xFF cannot occur in UTF-8 text, so the name has no valid form in a property list.
    object->setName("bad \xff name");
    EXPECT_FALSE(object->saveWithName(folder.string(), false));
    // The messages were cleared just above, so this one must come from the refused name and not
    // from the two earlier failures.
    EXPECT_TRUE(received("Write error"));
    EXPECT_EQ(fileText(folder / "DataObject.plist"), before);
}

TEST_F(DSObjectTest, ResavingInPlaceCarriesTheElementsAndReplacesTheFolder) {
    auto object = madeObject();
    const fs::path folder = ambrel_test::freshDir("inplace") / "In.dobject";
    ASSERT_TRUE(object->saveWithName(folder.string(), false));
    // A file that belongs to no object shows whether the save swaps the whole folder or merely
    // writes its own files into the old one.
    writeFile(folder / "stale.txt", "left from before");
    auto reopened = DSObject::objectWithURL(folder.string());
    ASSERT_TRUE(reopened);
    reopened->setName("renamed");
    // Here the folder being replaced is also the one the elements are stored in, so they have to
    // be carried over before the old folder goes.
    ASSERT_TRUE(reopened->saveWithName(folder.string(), false));
    EXPECT_FALSE(fs::exists(folder / "stale.txt"));
    // With the registry emptied, the next opening has to read the files just written.
    DSServer::sharedServer().resetForTesting();
    auto again = DSObject::objectWithURL(folder.string());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->name(), "renamed");
    EXPECT_EQ(again->descriptionName(), "renamed");
    auto e = again->latestVersion()->elementNumber(0);
    ASSERT_TRUE(e);
    // Reading a column goes down to the element's own data files, so this fails if the save kept
    // the property lists but lost the elements.
    EXPECT_EQ(*e->stringsForColumn("t"), (Strings{"a", "b"}));
}

TEST_F(DSObjectTest, ReplacingAnElementKeepsOnlyItsDescription) {
    auto object = madeObject();
    auto version = object->latestVersion();
    version->setDescriptionForElementAtIndex("first", 0);
    const fs::path folder = ambrel_test::freshDir("replace") / "R.dobject";
    ASSERT_TRUE(object->saveWithName(folder.string(), false));
    // Both pointers must go, since either would keep the first version, and through it the
    // element, in memory; the last check of this test would then fail.
    version.reset();
    object.reset();  // its version no longer uses the element
    auto stored = DSObject::objectWithURL(folder.string());
    auto v = stored->latestVersion();
    // A version read from a file brings along the recorded digest of its element. This makes sure
    // there is something to be cleared by the replacement.
    ASSERT_TRUE(v->content()[0].sha256);
    // Copied as a string, because the entry in the content list is overwritten by the replacement.
    const std::string old = v->content()[0].uuid;
    const std::string id = stored->versionUUID();
    auto replacement = DSElementTable::createWithColumns({Numbers{9}, Strings{"z"}}, {"x", "t"});
    EXPECT_EQ(changes(stored.get(), [&] { v->replaceElement(replacement, 0); }), 1);
    EXPECT_NE(stored->versionUUID(), id);
    EXPECT_EQ(v->content()[0].uuid, replacement->uuid());
    // Digest and size describe the files of the old element. Left in place, they would be taken
    // for those of the replacement, which has not been written yet.
    EXPECT_FALSE(v->content()[0].sha256);
    EXPECT_FALSE(v->content()[0].size);
    EXPECT_EQ(v->content()[0].description, "first");
    // The element given up by its only version leaves memory.
    EXPECT_FALSE(DSServer::sharedServer().elementForID(old));
}

TEST_F(DSObjectTest, DamagedObjectsGiveNoObject) {
    auto object = madeObject();
    const fs::path folder = ambrel_test::freshDir("damaged") / "D.dobject";
    ASSERT_TRUE(object->saveWithName(folder.string(), false));
    const std::string good = fileText(folder / "DataObject.plist");

    // A digest that does not name the file.
    writeFile(folder / "DataObject.sha256", std::string(64, '0'));
    EXPECT_FALSE(DSObject::objectWithURL(folder.string()));
    EXPECT_TRUE(receivedStartingWith("The data object"));
    // Without a digest file the object is still read, so the following cases are refused for their
    // content and not for a digest mismatch.
    fs::remove(folder / "DataObject.sha256");
    // Damaged bytes; a "UUID" that would name a folder outside the store.
    writeFile(folder / "DataObject.plist", good.substr(0, good.size() / 2));
    EXPECT_FALSE(DSObject::objectWithURL(folder.string()));
    auto content = platform::PropertyListCodec::fromData(good.data(), good.size()).value();
    content.set("UUID", PropertyList::string("../../Elsewhere"));
    platform::PropertyListCodec::writeFile(folder / "DataObject.plist", content);
    EXPECT_FALSE(DSObject::objectWithURL(folder.string()));
    EXPECT_TRUE(received("The data object has no valid UUID"));

    // A version file that differs from its recorded digest, or lists an
    // element by something that is not a UUID.
    VQMessageCenter::resetForTesting();
    // The object in memory was not touched by the damage, so saving it again puts a whole folder
    // back for the next case.
    ASSERT_TRUE(object->saveWithName(folder.string(), false));
    auto v = platform::PropertyListCodec::readFile(folder / "0.plist").value();
    // This one edit damages the file in two ways: the entry is no UUID, and the bytes no longer
    // match the digest recorded in DataObject.plist.
    v.get("Content")->mutableArray()->at(0).set("Data", PropertyList::string("../../../etc"));
    platform::PropertyListCodec::writeFile(folder / "0.plist", v, platform::PropertyListCodec::Format::Binary);
    DSServer::sharedServer().resetForTesting();
    auto opened = DSObject::objectWithURL(folder.string());
    // The object itself still opens, because version files are read only on demand. The damage
    // shows up at the first request for the version, as a null result and a message, so callers
    // must check that result too.
    ASSERT_TRUE(opened);
    EXPECT_FALSE(opened->latestVersion());
    EXPECT_TRUE(receivedStartingWith("The version \"0.plist\""));
}

TEST_F(DSObjectTest, NamesParametersAndChanges) {
    auto object = madeObject();
    const fs::path folder = ambrel_test::freshDir("names") / "My Data.dobject";
    // An object without columns, name or parameters is the smallest case, and it can still be
    // saved and opened.
    auto bare = DSObject::createWithInstance(
        DSObjectInstanceSequence::createWith(DSElementTable::createWithColumns({}, {}), nullptr), "");
    ASSERT_TRUE(bare->saveWithName(folder.string(), false));
    auto opened = DSObject::objectWithURL(folder.string());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->name(), "");
    // The stored name stays empty; only the name for display is taken from the folder, without its
    // ".dobject" ending.
    EXPECT_EQ(opened->descriptionName(), "My Data");

    EXPECT_EQ(changes(object.get(), [&] { object->setName("x"); }), 1);
    // The object has one parameter, number 0. A number beyond it gives an empty dictionary and a
    // message, so the result can be used without a null check.
    EXPECT_EQ(object->parameterNumber(3).entries().size(), 0u);
    EXPECT_TRUE(received("parameter number out of bounds"));
    const std::string id = object->versionUUID();
    // Number 1 is just past the only parameter. The call must change nothing, and the unchanged
    // version identity shows that it was not counted as a change.
    object->changeParameter(1, PropertyList::dictionary());
    EXPECT_EQ(object->versionUUID(), id);
    EXPECT_FALSE(DSObject::createWithInstance(nullptr, ""));
    EXPECT_FALSE(DSObjectInstanceSequence::createWith(nullptr, nullptr));
}

}  // namespace
