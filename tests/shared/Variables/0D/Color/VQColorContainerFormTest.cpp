/*
 * Checks the forms a VQColor takes outside memory: components looked up by name, a float array in
 * storage, and a line of text that is read back.
 */
#include "shared/Variables/0D/Color/VQColorContainerForm.h"

#include <gtest/gtest.h>

#include "shared/Support/Misc/Container/VQFloatArrayContainer.h"
#include "tests/shared/Support/DataStorage/VQMemoryStorage.h"
#include "tests/shared/Variables/PlaneTextSupport.h"

namespace {

TEST(VQColorContainerForm, ComponentsByName) {
    VQColor grey = VQColor::grey(0.25, 0.5);
    for (const char* name : {"Red", "Green", "Blue"})
        EXPECT_EQ(VQAsNumber(VQColorReturnParameter(grey, name))->doubleValue(), 0.25) << name;
    EXPECT_EQ(VQAsNumber(VQColorReturnParameter(grey, "Alpha"))->doubleValue(), 0.5);
    // Any name other than the three colours gives alpha, without an error.
    EXPECT_EQ(VQAsNumber(VQColorReturnParameter(grey, "anything"))->doubleValue(), 0.5);
}

TEST(VQColorContainerForm, StoredAndTextForms) {
    VQColor c = VQColor::rgb(0.2, 0.4, 0.6, 1);
    VQMemoryStorage storage;
    c.saveIntoFile(storage, "c");
    // The stored array starts with 1, and the components follow from index 1, so green is at index
    // 2.
    auto stored = std::static_pointer_cast<VQFloatArrayContainer>(storage.entry("c")->array);
    ASSERT_EQ(stored->length(), 5);
    EXPECT_EQ(stored->valueAtIndex(0), 1.0f);
    EXPECT_EQ(stored->valueAtIndex(2), 0.4f);

    std::string text = plane_test::textOf([&](FILE* f) { VQColorAppendAsText(c, f); });
    EXPECT_EQ(text, "1.0 0.2 0.4 0.6 1\n");
    // The reader takes the first four numbers at the stream's position.
    auto back = plane_test::readFrom(text.substr(4), [](FILE* f) { return VQColorCreateFromTextFile(f); });
    ASSERT_TRUE(back);
    double r, g, b, a;
    back->getColorComponents(r, g, b, a);
    // Components come back in float precision, hence the comparison with 0.2f.
    EXPECT_EQ(r, 0.2f);
    EXPECT_EQ(b, 0.6f);
    EXPECT_EQ(a, 1);
    // Fewer than four numbers give no colour.
    EXPECT_FALSE(plane_test::readFrom("0.1 0.2", [](FILE* f) { return VQColorCreateFromTextFile(f); }));
}

}  // namespace
