#pragma once
// What the tests of the schemes' and colour maps' rows share: the views of a
// row by kind, a colour's components, and a document whose variable list
// holds the variables a test makes (so that their own steps find them).
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/Model/Variables/KRVariable.h"
#include "platform/UI/View.h"
#include "shared/Support/Misc/Container/VQColor.h"
#include "tests/app/AppTestSupport.h"

namespace scheme_row_support {

inline void eachView(platform::View& view, const std::function<void(platform::View&)>& visit) {
    visit(view);
    for (const auto& sub : view.subviews()) eachView(*sub, visit);
}

template <class V>
std::vector<V*> viewsOf(platform::View& row) {
    std::vector<V*> found;
    eachView(row, [&](platform::View& view) {
        if (auto* v = dynamic_cast<V*>(&view)) found.push_back(v);
    });
    return found;
}

// Red, green, blue and alpha, whatever the colour's space.
inline std::array<double, 4> rgba(const VQColor& color) {
    std::array<double, 4> c{};
    color.getColorComponents(c[0], c[1], c[2], c[3]);
    return c;
}

class SchemeDocument : public app_test::TestDocument {
public:
    std::vector<KRVariableLink*> definedObjects() override {
        std::vector<KRVariableLink*> out;
        for (const auto& v : made) out.push_back(v.get());
        return out;
    }
    std::vector<std::shared_ptr<KRVariable>> made;
};

class SchemeRowFixture : public ::testing::Test {
protected:
    void TearDown() override {
        doc.undo.removeAllActions();
        for (const auto& v : doc.made) v->setDocument(nullptr);
    }
    template <class T>
    std::shared_ptr<T> keep(std::shared_ptr<T> variable) {
        doc.made.push_back(variable);
        return variable;
    }
    SchemeDocument doc;
};

}  // namespace scheme_row_support
