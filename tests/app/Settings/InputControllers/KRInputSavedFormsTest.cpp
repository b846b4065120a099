// The saved forms of the date, fill, font, line-style, row mask, variable,
// marker-scheme, file, slider, rotation, dynamic-menu and segmented inputs: written as an XML property list, Python's
// plistlib reads every key with the kind and value we wrote, and the list
// read back restores an input that saves exactly the same list again. The
// restored input then read from nothing (its owner's list lacks its key)
// keeps what it holds and says nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>

#include "app/Settings/InputControllers/KRColumnSelectorController.h"
#include "app/Settings/InputControllers/KRDateInputController.h"
#include "app/Settings/InputControllers/KRDynamicMenuInputController.h"
#include "app/Settings/InputControllers/KRFileInputController.h"
#include "app/Settings/InputControllers/KRFillStyleInputController.h"
#include "app/Settings/InputControllers/KRFontInputController.h"
#include "app/Settings/InputControllers/KRLineStyleInputController.h"
#include "app/Settings/InputControllers/KRMarkerSchemeInputController.h"
#include "app/Settings/InputControllers/KRMaskInputController.h"
#include "app/Settings/InputControllers/KRMaskInputControllerSingleEntry.h"
#include "app/Settings/InputControllers/KRMenuInputController.h"
#include "app/Settings/InputControllers/KRNumberInputController.h"
#include "app/Settings/InputControllers/KRTextInputController.h"
#include "shared/Support/Misc/Container/VQCharacterArrayContainer.h"
#include "app/Settings/InputControllers/KRNumberSliderInputController.h"
#include "app/Settings/InputControllers/KRRotationInputController.h"
#include "app/Settings/InputControllers/KRYAxisSelectorController.h"
#include "app/Settings/InputControllers/KRSegmentedInputController.h"
#include "app/Settings/InputControllers/KRVariableSelectorController.h"
#include "platform/PropertyList/PropertyListCodec.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"
#include "tests/app/Settings/InputControllers/StyleTestSupport.h"
#include "tests/support/TestSupport.h"

namespace {

// One text per value, the same in C++ and in Python: kind, then value;
// dictionaries with their keys in code-point order.
std::string show(const platform::PropertyList& v) {
    // Shared scratch space for the number and hex cases. A double in 17 significant digits needs
    // at most 24 characters. std::to_chars writes no terminating zero, so the strings are built
    // from the start and the returned end.
    char number[64];
    switch (v.kind()) {
    // Booleans get a tag of their own, so a true that comes back as the integer 1 shows as "int:1"
    // against "bool:1".
    case platform::PropertyList::Kind::Boolean: return v.asBool() ? "bool:1" : "bool:0";
    case platform::PropertyList::Kind::Integer: return "int:" + std::to_string(v.asInteger());
    // Numbers as Python's "%.17g" and "%.3f" print them, whatever the locale.
    case platform::PropertyList::Kind::Real: {
        // Seventeen significant digits tell any two doubles apart, so equal text here means an
        // equal value, not just a close one.
        auto end = std::to_chars(number, number + sizeof number, v.asReal(), std::chars_format::general, 17).ptr;
        return "real:" + std::string(number, end);
    }
    case platform::PropertyList::Kind::Date: {
        // The value is in seconds, and the Python side counts them from the start of 2001; three
        // decimals on both sides make the texts comparable.
        auto end = std::to_chars(number, number + sizeof number, v.asDate(), std::chars_format::fixed, 3).ptr;
        return "date:" + std::string(number, end);
    }
    case platform::PropertyList::Kind::Data: {
        std::string hex;
        for (uint8_t b : v.asData()) {
            // Two digits for each byte, with a leading zero, as Python's hex() writes them.
            std::snprintf(number, sizeof number, "%02x", b);
            hex += number;
        }
        return "data:" + hex;
    }
    // The length is in bytes of UTF-8, which is why the script encodes before it counts. "beta"
    // becomes "str:4:beta"; a letter such as ü counts as two. The length also keeps a string with
    // commas or brackets in it from being taken for structure.
    case platform::PropertyList::Kind::String: return "str:" + std::to_string(v.asString().size()) + ":" + v.asString();
    case platform::PropertyList::Kind::Array: {
        std::string out = "[";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + show(*v.at(i));
        return out + "]";
    }
    case platform::PropertyList::Kind::Dictionary: {
        auto keys = v.keys();
        // Strings compare byte by byte, which for UTF-8 gives code-point order, the same order
        // Python's sorted() uses. The order in which the keys were stored therefore plays no part.
        std::sort(keys.begin(), keys.end());
        std::string out = "{";
        for (size_t i = 0; i < keys.size(); ++i) out += (i ? "," : "") + keys[i] + "=" + show(*v.get(keys[i]));
        return out + "}";
    }
    // None has no spelling in the script, so a none that reached a saved file could not match by
    // accident.
    case platform::PropertyList::Kind::None: break;
    }
    return "none";
}

// The Python twin of show(); a change to one has to be made in the other. It tests for bool before
// int because Python's bool is a subclass of int and True would otherwise print as "int:1". One
// line is printed for each path, in the order given.
const char* kShow = R"PY(
import datetime, plistlib, sys
def show(v):
    if isinstance(v, bool): return 'bool:1' if v else 'bool:0'
    if isinstance(v, int): return 'int:%d' % v
    if isinstance(v, float): return 'real:%.17g' % v
    if isinstance(v, datetime.datetime):
        return 'date:%.3f' % (v - datetime.datetime(2001, 1, 1)).total_seconds()
    if isinstance(v, bytes): return 'data:' + v.hex()
    if isinstance(v, str): return 'str:%d:%s' % (len(v.encode()), v)
    if isinstance(v, list): return '[' + ','.join(show(x) for x in v) + ']'
    if isinstance(v, dict): return '{' + ','.join(k + '=' + show(v[k]) for k in sorted(v)) + '}'
    return 'unknown:' + type(v).__name__
for path in sys.argv[1:]:
    with open(path, 'rb') as f:
        print(show(plistlib.load(f)))
)PY";

// One input to check: what it saves, and a fresh input to restore into.
struct SavedForm {
    std::string name;
    // Called when the check runs, not when the case is listed, so changes made to the input in
    // between are part of what is saved.
    std::function<platform::PropertyList()> save;
    // Gets the list as parsed back from the file, loads it into a newly made input and returns
    // what that input saves.
    std::function<platform::PropertyList(const platform::PropertyList&)> restoreAndSaveAgain;
    std::vector<std::string> keys;  // what the saved dictionary must hold; empty for other kinds
};

// Writes every case as XML, has plistlib read them all in one run, and
// restores each from the XML text.
void checkSavedForms(const std::vector<SavedForm>& cases) {
    const auto dir = ambrel_test::freshDir("input-saved-forms");
    std::vector<platform::PropertyList> saved;
    std::string files, expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        saved.push_back(cases[i].save());
        const auto path = dir / (std::to_string(i) + ".plist");
        // The files are named by index, since case names may hold spaces. The stream is a
        // temporary that closes at the end of this statement, so the file is complete before
        // Python reads it.
        std::ofstream(path, std::ios::binary) << platform::PropertyListCodec::toXML(saved.back());
        files += " '" + path.string() + "'";
        // Built in the same order as the list of paths, with the newline that Python's print adds,
        // so the whole output can be compared at once.
        expected += show(saved.back()) + "\n";
    }
    std::ofstream(dir / "show.py") << kShow;
    auto python = ambrel_test::run("/usr/bin/python3 '" + (dir / "show.py").string() + "'" + files);
    // On a failure the script's own output is shown. The assertion also leaves this function,
    // because comparing or restoring further would tell nothing more.
    ASSERT_EQ(python.status, 0) << python.output;
    EXPECT_EQ(python.output, expected);

    for (size_t i = 0; i < cases.size(); ++i) {
        // Names the case in a failure message, as the loop runs the same checks for every input.
        SCOPED_TRACE(cases[i].name);
        const platform::PropertyList& stored = saved[i];
        for (const auto& key : cases[i].keys) EXPECT_TRUE(stored.contains(key)) << key << " in " << show(stored);
        std::ifstream in(dir / (std::to_string(i) + ".plist"), std::ios::binary);
        // A default-made iterator marks the end of the stream, so this reads the file to its end.
        const std::string xml((std::istreambuf_iterator<char>(in)), {});
        auto back = platform::PropertyListCodec::fromXML(xml);
        ASSERT_TRUE(back);
        // Two separate steps: first the XML text must give back the list that was written, then an
        // input restored from it must save that list again. A failure in the first points to the
        // codec, in the second to the input.
        EXPECT_EQ(show(*back), show(stored));
        EXPECT_EQ(show(cases[i].restoreAndSaveAgain(*back)), show(stored));
    }
}

// The input read from nothing, as its owner reads it when the stored list
// lacks its key: it keeps its value and says nothing.
void expectKeptWithoutAValue(KRInputController& input) {
    const platform::PropertyList before = input.propertyList(platform::PropertyList());
    // Counted after the first save, so messages from that save do not matter; the restore from
    // nothing and the save after it must both stay silent.
    const size_t messages = app_test::messages().size();
    input.setFromPropertyList(platform::PropertyList());
    EXPECT_EQ(show(input.propertyList(platform::PropertyList())), show(before));
    EXPECT_EQ(app_test::messages().size(), messages);
}

// A variable of one result type.
class TypedVariable : public KRVariable {
public:
    // Answers the same text for its type and its return type, so it fits whichever of the two an
    // input asks for when it picks out variables.
    explicit TypedVariable(std::string type) : type_(std::move(type)) {}
    std::string type() const override { return type_; }
    std::string returnType() const override { return type_; }

private:
    std::string type_;
};

struct StyleForms : style_test::StyleFixture {
    ~StyleForms() override {
        // The variables are members here and die before the document in the base class, so each
        // one lets go of the document first.
        for (auto& v : variables) v->setDocument(nullptr);
    }
    // Connects the input in the plot and, for the restored one, lets it
    // resolve its references once every object exists.
    template <class T>
    SavedForm form(const std::string& name, std::shared_ptr<T> source, std::function<std::shared_ptr<T>()> fresh,
                   std::vector<std::string> keys) {
        // The source is connected under the plain name and the restored input under the name plus
        // " restored", so that both can be in the same plot at once.
        inPlot(source, name);
        source->establishDependencyConnections();
        // The lambda shares ownership of the source, which keeps it alive until the case has run.
        return {name, [source] { return source->propertyList(platform::PropertyList()); },
                [this, name, fresh](const platform::PropertyList& back) {
                    auto target = inPlot(fresh(), name + " restored");
                    target->setFromPropertyList(back);
                    // Has to follow the restore, because it resolves what the list has just
                    // brought in.
                    target->establishDependencyConnections();
                    // Runs before the final save, so the list returned below also shows that
                    // reading from nothing left the restored values alone.
                    expectKeptWithoutAValue(*target);
                    return target->propertyList(platform::PropertyList());
                },
                std::move(keys)};
    }
    // Adds a variable of the given type and hands back a plain pointer. The vector owns the
    // object; it may move its shared pointers as it grows, but the variables stay where they are,
    // so the pointers in the document's list and in the tests remain valid.
    KRVariable* variable(const std::string& type) {
        variables.push_back(std::make_shared<TypedVariable>(type));
        variables.back()->setDocument(&doc);
        doc.list.push_back(variables.back().get());
        return variables.back().get();
    }
    std::vector<std::shared_ptr<TypedVariable>> variables;
};

struct MaskForms : table_test::Fixture {
    std::shared_ptr<app_test::TestOwner> owner = std::make_shared<app_test::TestOwner>();
    // The owner is made by its member initializer before this body runs, so it can be given the
    // document here. The destructor takes the document away again before the base class goes.
    MaskForms() { owner->setDocument(&doc); }
    ~MaskForms() override { owner->setDocument(nullptr); }
};

}  // namespace

TEST_F(StyleForms, EachInputSavesWhatPlistlibReadsAndRestoresItExactly) {
    // A negative value with a fraction; .25 is exact in binary, so it can be compared without
    // rounding.
    auto date = std::make_shared<KRDateInputController>(-86400.25);

    auto fill = std::make_shared<KRFillStyleInputController>(5, VQColor::rgb(0.2, 0.4, 0.6));
    // Gives the menu its titles and tags, among them the tag 5 that this input was made with.
    fill->setMenuDescription(std::make_shared<std::vector<KRMenuEntry>>(
        std::vector<KRMenuEntry>{{"Nothing", 1}, {"Solid color", 2}, {"Pattern", 3}, {"Graphic", 4}, {"Gradient", 5}}));
    auto fresh = [] {
        // Starts from tag 1 and white, so the restored type and colour cannot be left over from
        // the constructor. It gets the same menu as the source, so that the restored tag has an
        // entry.
        auto f = std::make_shared<KRFillStyleInputController>(1, VQColor::rgb(1, 1, 1));
        f->setMenuDescription(std::make_shared<std::vector<KRMenuEntry>>(
            std::vector<KRMenuEntry>{{"Nothing", 1}, {"Solid color", 2}, {"Pattern", 3}, {"Graphic", 4}, {"Gradient", 5}}));
        return f;
    };

    auto font = std::make_shared<KRFontInputController>(KRFontInputController::kUserFont);
    font->setFont(platform::GraphicsFont::named("Liberation Sans", 17)->convertTraits(true, false));

    // Made with 9 here and with 2 for the restored input, so the two start out different.
    auto line = std::make_shared<KRLineStyleInputController>(9);
    // The width is set as an expression with a name in it, and this test adds no variable called
    // pen.
    line->lineWidthController()->setNumberStringRecordUndo("pen*2", false);

    variable("Color Scheme");
    variable("Marker Scheme");
    KRVariable* secondScheme = variable("Color Scheme");
    // The two types are added in turn. This one comes last of the four but is the second marker
    // scheme, so an index into the whole list would differ from one among marker schemes, which is
    // what the check for 1 relies on.
    KRVariable* secondMarkers = variable("Marker Scheme");
    auto selector = std::make_shared<KRVariableSelectorController>();
    // Limits the choice to colour schemes, so the marker schemes in the same list do not count for
    // this input.
    selector->setAcceptableTypes({"Color Scheme"});
    auto markers = std::make_shared<KRMarkerSchemeInputController>();

    // Building the cases connects the sources and sets up their dependencies, but saves nothing
    // yet. The selections that follow are therefore still part of what is saved.
    std::vector<SavedForm> cases{
        form<KRDateInputController>("Day", date, [] { return std::make_shared<KRDateInputController>(); }, {"Seconds"}),
        form<KRFillStyleInputController>("Fill", fill, fresh, {"Type", "Color", "Position"}),
        // Restored into a setting made as its owner makes it: the groups of
        // sub-settings that exist are saved, so another default would add its own.
        form<KRFontInputController>("Font", font,
                                    [] { return std::make_shared<KRFontInputController>(KRFontInputController::kUserFont); },
                                    {"Font", "Name", "Size", "Color"}),
        form<KRLineStyleInputController>("Line", line, [] { return std::make_shared<KRLineStyleInputController>(2); },
                                         {"Type", "Line Number", "Width", "Color"}),
        form<KRVariableSelectorController>("Scheme", selector,
                                           [] {
                                               auto s = std::make_shared<KRVariableSelectorController>();
                                               // The types an input accepts are set up by its
                                               // owner, so the fresh one must be told them before
                                               // it is restored.
                                               s->setAcceptableTypes({"Color Scheme"});
                                               return s;
                                           },
                                           {"Type", "Location"}),
        form<KRMarkerSchemeInputController>("Point Marker Scheme", markers,
                                            [] { return std::make_shared<KRMarkerSchemeInputController>(); }, {}),
    };
    // Selections made once the inputs are connected.
    line->setLineSelectedRecordUndo(3, false);
    // Takes the second scheme and not the first, so a restore that merely fell back to the first
    // acceptable variable would be noticed.
    selector->setVariableRecordUndo(secondScheme, false);
    markers->setMarkerScheme(secondMarkers);
    // Stops the test if either selection did not take, since the saved forms would then be checked
    // for the wrong variable.
    ASSERT_EQ(selector->variable(), secondScheme);
    ASSERT_EQ(markers->markerScheme(), secondMarkers);
    // The marker scheme is saved as its index among the marker schemes alone.
    EXPECT_EQ(markers->propertyList(platform::PropertyList()), platform::PropertyList::integer(1));
    checkSavedForms(cases);
}

TEST_F(StyleForms, TheFileSliderRotationAndChoiceInputsSaveWhatPlistlibReads) {
    auto file = std::make_shared<KRFileInputController>();
    // A path with a space and letters outside ASCII has to come through the XML and Python's
    // reader unchanged.
    file->changeThePath("/data/runs/ünïcode 1.qxbin");
    auto ranged = std::make_shared<KRNumberSliderInputController>(0, 20, 12, "12");
    // The end of the range is an expression, 2*5, so the range runs from 0 to 10 while the input
    // was made with the value 12 in a range up to 20.
    ranged->setRangeStringRecordUndo("0, 2*5", false);
    // No range text is set on this one, and no dictionary keys are expected of it. The fresh input
    // starts at 0, so 0.25 must come from the list.
    auto plain = std::make_shared<KRNumberSliderInputController>(0, 1, 0.25, "0.25");
    auto rotation = std::make_shared<KRRotationInputController>(-45);
    auto variable = std::make_shared<KRDynamicMenuInputController>("temperature (°C)");
    auto click = std::make_shared<KRSegmentedInputController>(5);
    auto axis = std::make_shared<KRYAxisSelectorController>();
    // Loaded through the input's own restore method, with both keys given, so the state to be
    // saved is known from the start.
    axis->setFromPropertyList(platform::PropertyList::dictionary(
        {{"Same Axis", platform::PropertyList::boolean(false)}, {"Selected Y", platform::PropertyList::integer(2)}}));
    std::vector<SavedForm> cases{
        form<KRYAxisSelectorController>("Between Which Axis", axis,
                                        [] { return std::make_shared<KRYAxisSelectorController>(); },
                                        {"Same Axis", "Selected Y"}),
        form<KRFileInputController>("File", file, [] { return std::make_shared<KRFileInputController>(); }, {"Path"}),
        form<KRNumberSliderInputController>(
            "Radius", ranged, [] { return std::make_shared<KRNumberSliderInputController>(0, 1, 0); },
            {"Range", "Min", "Max", "Slider Value", "Enabled", "Value"}),
        form<KRNumberSliderInputController>(
            "Amount", plain, [] { return std::make_shared<KRNumberSliderInputController>(0, 1, 0); }, {}),
        form<KRRotationInputController>("Rotation", rotation, [] { return std::make_shared<KRRotationInputController>(); },
                                        {}),
        form<KRDynamicMenuInputController>("Variable", variable,
                                           [] { return std::make_shared<KRDynamicMenuInputController>(); }, {}),
        form<KRSegmentedInputController>("Click", click, [] { return std::make_shared<KRSegmentedInputController>(); },
                                         {}),
    };
    // The value 12 lies beyond the new upper end, so the slider's own value is held at 2*5, which
    // is 10.
    EXPECT_EQ(ranged->propertyList(platform::PropertyList()).get("Slider Value")->asReal(), 10);
    checkSavedForms(cases);
}

TEST_F(MaskForms, TheRowMaskSavesWhatPlistlibReadsAndRestoresItExactly) {
    numbers("x", {"1", "2"});
    texts("keep", {"a", "b"});
    // Makes a mask and connects it to the shared owner. The names differ from call to call, so the
    // source and the restored masks can exist side by side.
    auto make = [this](const std::string& name) {
        auto m = std::make_shared<KRMaskInputController>();
        owner->connectWithName(m, name);
        return m;
    };
    // Two lines joined by "or": a comparison and a pattern.
    auto mask = make("Mask");
    // Selection 1 is the column x, as the column name check in restore confirms.
    mask->firstMaskColumn().setSelectionRecordUndo(1, false);
    mask->firstMaskType().setTagRecordUndo(6, false);
    mask->firstMaskValue().setNumberStringRecordUndo("1.5", false);
    mask->addLineAfter(mask->lines()[0].get());
    // The second line exists only after addLineAfter. The reference is to the line object that the
    // list points to, and it is used to fill in the pattern "b*" for the other column.
    KRMaskInputControllerSingleEntry& second = *mask->lines()[1];
    second.maskColumn().setSelectionRecordUndo(2, false);
    second.maskType().setTagRecordUndo(10, false);
    second.maskMatch().setStringValueRecordUndo("b*", false);
    mask->andOrSelector().setTagRecordUndo(2, false);
    // A mask that is not fully defined would make the round trip say little, so the test stops
    // here if the two lines above were not accepted.
    ASSERT_TRUE(mask->maskIsDefined());

    // The older single-line form: the line's keys only, no "List" or "And Or".
    platform::PropertyList older = mask->lines()[0]->propertyList(platform::PropertyList());
    // Starts from the first line's own list and changes the comparison and its value, so the
    // restored mask must take them from this list and not from the mask above.
    older.set("Type", platform::PropertyList::integer(3));
    older.set("Value", platform::PropertyList::string("2"));

    // Shared by both cases. The same column name check fits both, because each has x as the column
    // of its first line. The captures by reference hold because the callbacks run inside the
    // checkSavedForms call below.
    auto restore = [&](const std::string& name, const platform::PropertyList& back) {
        auto target = make(name);
        target->setFromPropertyList(back);
        // The columns are looked up after the list is loaded, and the checks for a defined mask
        // and for the column name depend on that.
        target->establishDependencyConnections();
        expectKeptWithoutAValue(*target);
        EXPECT_TRUE(target->maskIsDefined());
        EXPECT_EQ(target->maskColumnName(), "x");
        return target;
    };
    // The two-line form keeps the keys of a line at the top level of the dictionary, next to
    // "List" and "And Or".
    checkSavedForms({{"Mask", [mask] { return mask->propertyList(platform::PropertyList()); },
                      [&](const platform::PropertyList& back) {
                          auto target = restore("Mask restored", back);
                          EXPECT_EQ(target->lines().size(), 2u);
                          // Compares the masks as they describe themselves, in addition to the
                          // saved lists, so the join and both lines must have been rebuilt.
                          EXPECT_EQ(target->structureString(), mask->structureString());
                          return target->propertyList(platform::PropertyList());
                      },
                      {"And Or", "List", "Column", "Type", "Range", "Match", "Value", "Logical", "Inside Column",
                       "Text Variable", "Set Variable"}},
                     {"Older mask", [older] { return older; },
                      [&](const platform::PropertyList& back) {
                          // No "List" key means a single line, and no "And Or" key leaves the join
                          // at "and".
                          auto target = restore("Older restored", back);
                          EXPECT_EQ(target->lines().size(), 1u);
                          EXPECT_TRUE(target->isAnd());
                          // Works the mask out on real rows: x holds 1 and 2, and the stored
                          // comparison with "2" gives 0 for the first row and 1 for the second.
                          auto rows = target->computeMaskWithLength(2);
                          EXPECT_EQ(std::vector<char>(rows->constCharPointer(), rows->constCharPointer() + 2), (std::vector<char>{0, 1}));
                          platform::PropertyList again = target->propertyList(platform::PropertyList());
                          // A save writes the current form, which adds these two keys. Without
                          // them the list must equal the older one exactly, so the line's own keys
                          // came through unchanged.
                          again.remove("List");
                          again.remove("And Or");
                          return again;
                      },
                      {"Column", "Type", "Value"}}});
}
