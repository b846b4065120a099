// Computed columns find their source columns again when a saved document is
// opened, in both file forms, even though identity numbers are new in every
// process and columns were removed before the save.
#include "app/Model/Columns/Computed/KRDataColumnMaskedColumn.h"
#include "app/Model/Columns/Computed/KRDataColumnRedirect.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace {

// Builds a document of four number columns, removes the first, adds a masked and a redirected
// computed column, then saves it and reads it into a second, empty document. The cells computed
// before the save are the reference for those read after it. Columns are looked up by name on both
// sides, because column pointers of the first document mean nothing in the second.
struct ComputedSources : document_test::Fixture {
    static AmbrelColumn* named(AmbrelDocument& doc, const std::string& name) {
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (c->name() == name) return c;
        return nullptr;
    }
};

TEST_F(ComputedSources, MaskedAndRedirectedColumnsReadTheirSourcesAfterReopening) {
    // The ending picks the form: ".ambrls" is a single file, ".ambrl" a package folder.
    for (const char* file : {"sources.ambrls", "sources.ambrl"}) {
        SCOPED_TRACE(file);
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "gone", {"9"});
        numbers(*doc, "x", {"1", "2", "3", "4"});
        numbers(*doc, "keep", {"1", "0", "1", "0"});
        numbers(*doc, "y", {"10", "20", "30", "40"});
        // A removed column shifts identity numbers and places apart.
        doc->dataTable().removeColumnNumber(1);
        auto masked = KRDataColumnMaskedColumn::createEmptyFor(doc.get());
        masked->setName("masked");
        doc->dataTable().appendColumnRecordUndo(masked, false);
        // The masked column is given column objects under named roles, while the redirect below is
        // given just a name. The two kinds therefore test different ways back to a source.
        masked->setSource("Column", named(*doc, "x"));
        masked->setSource("Mask Column", named(*doc, "keep"));
        auto redirect = KRDataColumnRedirect::createEmptyFor(doc.get());
        redirect->setName("redirect");
        doc->dataTable().appendColumnRecordUndo(redirect, false);
        redirect->setColumnName("y");
        const std::vector<std::string> maskedCells = cells(masked.get());
        const std::vector<std::string> redirectCells = cells(redirect.get());
        // An empty reference would let the comparison at the end pass without a single computed
        // cell.
        ASSERT_FALSE(maskedCells.empty());
        ASSERT_EQ(redirectCells.size(), 4u);

        const std::string path = (folder / file).string();
        std::string error;
        ASSERT_TRUE(doc->writeToPath(path, &error)) << error;
        auto reopened = AmbrelDocument::makeEmpty(false);
        ASSERT_TRUE(reopened->readFromPath(path, &error)) << error;
        reopened->dataTable().performUpdateColumnExpressions();

        auto* m = dynamic_cast<KRDataColumnMaskedColumn*>(named(*reopened, "masked"));
        auto* r = dynamic_cast<KRDataColumnRedirect*>(named(*reopened, "redirect"));
        ASSERT_TRUE(m && r);
        // Both sources must be there before their names are read through the pointers.
        ASSERT_TRUE(m->dataColumn() && m->maskColumn());
        EXPECT_EQ(m->dataColumn()->name(), "x");
        EXPECT_EQ(m->maskColumn()->name(), "keep");
        ASSERT_TRUE(r->target());
        EXPECT_EQ(r->target()->name(), "y");
        EXPECT_EQ(cells(m), maskedCells);
        EXPECT_EQ(cells(r), redirectCells);
    }
}

}  // namespace
