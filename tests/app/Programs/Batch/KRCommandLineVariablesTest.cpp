// A variable set by name on the command line reaches the expression columns
// that read it before the batch mode saves or draws anything.
#include <sstream>

#include "app/Model/Columns/Computed/KRDataColumnExpression.h"
#include "app/Programs/Batch/KRBatchMessages.h"
#include "app/Programs/Batch/KRCommandLine.h"
#include "tests/app/Document/BatchTestSupport.h"
#include "tests/app/Document/DocumentTestSupport.h"

namespace fs = std::filesystem;

namespace {

struct BatchVariables : document_test::BatchFixture {
    // A template with a number parameter a, a number column x and an
    // expression column ax = a*x.
    fs::path writeTemplate() {
        auto doc = AmbrelDocument::makeEmpty(false);
        numbers(*doc, "x", {"1", "", "2.5", "-4"});
        auto ax = KRDataColumnExpression::createEmptyFor(doc.get());
        ax->setName("ax");
        ax->setExpressionStringDuringCreation("a*x");
        doc->dataTable().appendColumnRecordUndo(ax, false);
        auto a = KRParameterValue::createValueFor(doc.get());
        a->setName("a");
        a->setValue(std::string("1"));
        doc->addDefinition(a);
        doc->dataTable().performUpdateColumnExpressions();
        EXPECT_EQ(cells(ax.get()), (std::vector<std::string>{"1", "", "2.5", "-4"}));
        const fs::path path = folder / "template.ambrls";
        std::string error;
        EXPECT_TRUE(doc->writeToPath(path.string(), &error)) << error;
        return path;
    }

    // Runs the job; *seen is what the expression column holds in the
    // template as the job fills it in, which is what the job then writes.
    int runBatch(const std::vector<std::string>& extra, std::vector<std::string>* seen, std::string* output) {
        std::vector<std::string> args{"ambrel", "-cmdline", "-script", writeTemplate().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        std::ostringstream out;
        {
            KRBatchMessages messages(out);
            const KRCommandLineArguments job = KRCommandLineArguments::read(args, folder.string(), out);
            KRBatchFaults faults;
            auto filled = KROpenGraphDocument(job, folder.string(), out, &faults);
            if (!filled) ADD_FAILURE() << out.str();
            else {
                *seen = column(*filled, "ax");
                filled->disconnectBeforeClosing();
            }
        }
        out.str("");
        int status = KRCommandLine(args, folder.string(), folder.string(), out);
        *output = out.str();
        return status;
    }

    static std::vector<std::string> column(AmbrelDocument& doc, const std::string& name) {
        for (AmbrelColumn* c : doc.dataTable().allColumns())
            if (c->name() == name) return cells(c);
        ADD_FAILURE() << "no column " << name;
        return {};
    }
};

}  // namespace

TEST_F(BatchVariables, AValueSetByNameRecomputesTheExpressionColumnThatReadsIt) {
    struct Case {
        std::vector<std::string> switches;
        std::vector<std::string> expected;
        int status;
    };
    const std::vector<Case> cases{
        {{"-v", "a=3"}, {"3", "", "7.5", "-12"}, 0},
        // The value is itself an expression.
        {{"-variable", "a=1/4+1/4"}, {"0.5", "", "1.25", "-2"}, 0},
        // A name the document does not have changes nothing, is named, and
        // fails the job (whose output is still written).
        {{"-v", "b=3"}, {"1", "", "2.5", "-4"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.switches[1]);
        std::vector<std::string> seen, switches = c.switches;
        const fs::path saved = folder / "filled.ambrl";
        fs::remove_all(saved);
        switches.insert(switches.end(), {"-output", saved.string()});
        std::string output;
        EXPECT_EQ(runBatch(switches, &seen, &output), c.status) << output;
        EXPECT_EQ(seen, c.expected) << "what the batch mode writes";
        const std::string name = c.switches[1].substr(0, c.switches[1].find('='));
        // Said once, by the batch mode, not a second time by the document.
        EXPECT_FALSE(app_test::received("Could not find the variable \"" + name + "\""));
        EXPECT_EQ(output.find("Could not find the variable"), std::string::npos) << output;
        EXPECT_EQ(output.find("ambrl: No variable is named \"" + name + "\"; " + c.switches[1] + " was not used\n") !=
                      std::string::npos,
                  name != "a")
            << output;

        std::string error;
        auto filled = AmbrelDocument::openDocument(saved.string(), &error);
        ASSERT_TRUE(filled) << error << "\n" << output;
        filled->dataTable().performUpdateColumnExpressions();
        EXPECT_EQ(column(*filled, "ax"), c.expected) << "the saved document";
    }
}
