// Column groups linked to binary data files and table files.
#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

#include "app/Model/Columns/KRColumnArrays.h"
#include "app/Model/Columns/KRDataColumnCollapser.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/Foundation/Utilities/Caches/KRCacheController.h"
#include "app/Model/Columns/GroupFromFile/KRDataColumnQXBinText.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/DataTable/Export/KRTableFileExport.h"
#include "app/Model/DataTable/Import/KRTableImporter.h"
#include "platform/RunLoop/RunLoop.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "shared/Support/Misc/Container/VQIntArrayContainer.h"
#include "tests/app/Model/Columns/GroupFromFile/DataFileTestSupport.h"
#include "tests/app/Model/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

struct LinkedFiles : table_test::Fixture {
    LinkedFiles() {
        dir = std::filesystem::temp_directory_path() / ("ambrel-linked-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~LinkedFiles() override { std::filesystem::remove_all(dir); }

    // Numbers "x", texts "s", a single number and a table "T" of one number column "y".
    std::string binaryFile() {
        auto path = (dir / "measured.qxbin").string();
        data_file_test::writeMeasuredFile(path, "Single Number");
        return path;
    }
    static void writeTable(VQDataFile& f, const std::string& base) { data_file_test::writeTableDescription(f, base); }
    // A table file whose table holds the numbers "y" 4 and 5.
    static bool writeTableFile(const std::string& path) {
        auto f = VQDataFile::openNewFileWithName(path);
        if (!f) return false;
        writeTable(*f, "SeqInfo_Var");
        if (!f->writeDoubleArray(*krcol::numbersFrom({4, 5}), "y")) return false;
        f->addIndexBlock();
        f->closeFile();
        return true;
    }
    static Strings titles(const std::vector<DataDocumentTable::ColumnPtr>& columns) {
        Strings out;
        for (const auto& c : columns) out.push_back(c->collapserType() == 2 ? "end" : c->name().value_or("?"));
        return out;
    }
    std::filesystem::path dir;
};

TEST_F(LinkedFiles, ABinaryFileBecomesALinkedGroupWithItsTables) {
    const std::string path = binaryFile();
    auto columns = KRTableImporter::getColumnsQXBin(path, &doc);
    ASSERT_TRUE(columns);
    // The variables come in the order the data-file layer lists them.
    EXPECT_EQ(titles(*columns), (Strings{"measured", "T", "y", "end", "s", "x", "end"}));
    auto* start = dynamic_cast<KRDataColumnQXBinFile*>((*columns)[0].get());
    ASSERT_TRUE(start);
    EXPECT_EQ(start->dataFileName(), path);
    auto* x = dynamic_cast<KRDataColumnQXBinNumber*>((*columns)[5].get());
    ASSERT_TRUE(x);
    EXPECT_EQ(x->variableName(), "x");
    EXPECT_EQ(cells(*x), (Strings{"1", "2"}));
    EXPECT_EQ(cells(*(*columns)[4]), (Strings{"a", "b"}));
    EXPECT_EQ(cells(*(*columns)[2]), Strings{"7"});
    // The binding survives the column's saved form.
    auto copy = AmbrelColumn::createCopyColumnForDocument(x->versionForCopy(), &doc);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type(), "QXBin Number");

    EXPECT_FALSE(KRTableImporter::getColumnsQXBin((dir / "missing.qxbin").string(), &doc));
}

TEST_F(LinkedFiles, ATableFileImportsAsALinkedGroupWithUndo) {
    auto path = (dir / "sheet.qxtable").string();
    ASSERT_TRUE(writeTableFile(path));
    numbers("a", {"1"});
    KRTableImporter importer(table());
    doc.startingAnUndoStream();
    DataDocumentTable::IndexSet written;
    EXPECT_TRUE(importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(path, std::nullopt, -1, false,
                                                                                        &written));
    doc.endingAnUndoStream();
    // The single number "z" makes no column.
    EXPECT_EQ(written, (DataDocumentTable::IndexSet{2, 3, 4}));
    EXPECT_EQ(names()[2], "sheet");
    EXPECT_EQ(cells(*table().columnNumber(3)), (Strings{"4", "5"}));
    doc.undo.undo();
    EXPECT_EQ(table().numberOfColumns(), 2);

    // A file that opens but lists no table: a message, nothing changed.
    const std::string plain = binaryFile();
    std::filesystem::copy_file(plain, dir / "plain.qxtable");
    EXPECT_FALSE(importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
        (dir / "plain.qxtable").string(), std::nullopt, -1, false, nullptr));
    EXPECT_EQ(table().numberOfColumns(), 2);
    EXPECT_TRUE(app_test::received("The file \"plain.qxtable\" holds no table"));
}

// A table file read as the table export writes it: numbers (one cell left
// empty), dates and texts come back under their names with their cells;
// and a listed column that cannot be read is named, the import then cut.
TEST_F(LinkedFiles, ATableFileIsReadAsTheExportWritesIt) {
    numbers("n", {"1", "2.5", "3"});
    numbers("m", {"1", "", "3"});
    auto d = KRDataColumnDate::createFromListForDocument({"1/15/2024", "2/15/2024", "3/1/2024"}, &doc);
    d->setName("d");
    table().addDataColumnAtLocation(d, table().numberOfColumns());
    texts("s", {"a", "b", "a"});
    std::vector<AmbrelColumn*> written;
    for (int64_t p = 1; p < table().numberOfColumns(); ++p) written.push_back(table().columnNumber(p));
    const std::string path = (dir / "round.qxtable").string();
    ASSERT_TRUE(KRTableFileExport::exportColumnsQXTable(written, path));

    std::vector<std::string> unreadable;
    auto columns = KRTableImporter::getColumnsDataTable(path, &doc, &unreadable);
    ASSERT_TRUE(columns);
    EXPECT_EQ(titles(*columns), (Strings{"round", "n", "m", "d", "s", "end"}));
    EXPECT_TRUE(unreadable.empty());
    // Numbers and dates (seconds since 1970) by value, an empty cell staying empty; texts as they read.
    const auto values = [](AmbrelColumn& c) {
        std::vector<std::optional<double>> out;
        for (int64_t r = 0; r < c.howManyEntries(); ++r) out.push_back(c.valueAtRow(r));
        return out;
    };
    for (size_t i = 0; i + 1 < written.size() && i + 1 < columns->size(); ++i) {
        EXPECT_EQ(values(*(*columns)[i + 1]), values(*written[i])) << written[i]->name().value_or("");
        EXPECT_EQ((*columns)[i + 1]->isDateColumn(), written[i]->isDateColumn());
    }
    EXPECT_FALSE((*columns)[2]->valueAtRow(1));
    EXPECT_EQ(cells(*(*columns)[4]), (Strings{"a", "b", "a"}));

    // A column whose values are not there, beside one of a type no column takes.
    auto f = VQDataFile::openNewFileWithName((dir / "holes.qxtable").string());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->writeString("Table", "Seq_Var") && f->writeNumber(4.0, "SeqInfo_Var_N"));
    ASSERT_TRUE(f->writeString("x", "SeqInfo_Var_1N") && f->writeString("Number", "SeqInfo_Var_1T"));
    ASSERT_TRUE(f->writeString("gone", "SeqInfo_Var_2N") && f->writeString("Number", "SeqInfo_Var_2T"));
    ASSERT_TRUE(f->writeString("odd", "SeqInfo_Var_3N") && f->writeString("Mesh", "SeqInfo_Var_3T"));
    ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({1, 2}), "Var_0V"));
    // Texts as their distinct texts and each row's place among them.
    ASSERT_TRUE(f->writeString("kind", "SeqInfo_Var_4N") && f->writeString("Text", "SeqInfo_Var_4T"));
    auto places = VQIntArrayContainer::createArrayOfLength(3);
    places->mutableIntPointer()[0] = 1, places->mutableIntPointer()[1] = 0, places->mutableIntPointer()[2] = 1;
    ASSERT_TRUE(f->writeIntArray(*places, "Var_3V") &&
                f->writeCharacterArray(*krcol::bytesFrom(std::string("lo\0hi\0", 6)), "Var_3V_S"));
    f->addIndexBlock();
    f->closeFile();
    KRTableImporter importer(table());
    const auto positions =
        importer.overwriteByImportingFileOverwriteColumnsSingleSheet((dir / "holes.qxtable").string(), std::nullopt, std::nullopt);
    ASSERT_TRUE(positions);
    ASSERT_EQ(positions->size(), 4u);  // the group, "x", "kind" and its end
    EXPECT_EQ(cells(*table().columnNumber((*positions)[2])), (Strings{"hi", "lo", "hi"}));
    EXPECT_TRUE(importer.lastImportWasCut());
    EXPECT_EQ(importer.lastFailure(), "2 of its columns could not be read");
    EXPECT_TRUE(app_test::received("Not every column of the table file \"holes.qxtable\" could be read"));
}

// The batch mode's refill of a template takes a table file and a data
// object as the Import action does: a linked group after the table's
// columns, the targets left as they were; one that holds no table is none,
// with the reason.
TEST_F(LinkedFiles, TheTemplateRefillAddsATableFileAsTheImportActionDoes) {
    auto path = (dir / "refill.qxtable").string();
    ASSERT_TRUE(writeTableFile(path));
    numbers("a", {"1", "2"});
    KRTableImporter importer(table());
    const auto written =
        importer.overwriteByImportingFileOverwriteColumnsSingleSheet(path, DataDocumentTable::IndexSet{1}, std::nullopt);
    ASSERT_TRUE(written) << importer.lastFailure();
    EXPECT_EQ(*written, (DataDocumentTable::IndexSet{2, 3, 4}));
    EXPECT_EQ(names()[2], "refill");
    EXPECT_EQ(cells(*table().columnNumber(1)), (Strings{"1", "2"}));  // the target keeps its data
    EXPECT_EQ(cells(*table().columnNumber(3)), (Strings{"4", "5"}));
    EXPECT_FALSE(app_test::received("can't be imported into the table"));

    std::filesystem::copy_file(binaryFile(), dir / "plain.qxtable");
    EXPECT_FALSE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet((dir / "plain.qxtable").string(),
                                                                              std::nullopt, std::nullopt));
    EXPECT_EQ(importer.lastFailure(), "it holds no table this program can read");
    // A data object folder that holds no table.
    std::filesystem::create_directories(dir / "empty.dobject");
    EXPECT_FALSE(importer.overwriteByImportingFileOverwriteColumnsSingleSheet((dir / "empty.dobject").string(),
                                                                              std::nullopt, std::nullopt));
    EXPECT_EQ(importer.lastFailure(), "it is no data object holding a table");
    EXPECT_EQ(table().numberOfColumns(), 5);
}

TEST_F(LinkedFiles, AFileContentBecomesColumnsOfTheKindsItsCellsSuggest) {
    const std::string path = (dir / "mixed.txt").string();
    {
        std::ofstream out(path);
        out << "n\tt\td\n";
        for (int i = 1; i <= 6; ++i)
            out << (i == 2 ? std::string("1,234") : std::to_string(i)) << "\tw" << i << "\t2020-01-0" << i << "\n";
    }
    KRTableImporter importer(table());
    // Where the decimal point is ".", thousands commas go from a number column's cells.
    KRDataColumnSpecified::setDecimalSeparatorForTesting('.');
    auto columns = importer.convertFileContentToColumnsAddFileGroup(path, true);
    KRDataColumnSpecified::setDecimalSeparatorForTesting(0);
    ASSERT_TRUE(columns);
    EXPECT_EQ(titles(*columns), (Strings{"mixed", "n", "t", "d", "end"}));
    EXPECT_EQ((*columns)[1]->type(), "Ascii");
    EXPECT_EQ((*columns)[1]->stringList(), (Strings{"1", "1234", "3", "4", "5", "6"}));
    EXPECT_EQ((*columns)[2]->type(), "String");
    EXPECT_EQ((*columns)[3]->type(), "Date");
    // Nothing entered the table.
    EXPECT_EQ(table().numberOfColumns(), 1);
    // A binary data file gives its linked group; an empty file nothing.
    auto linked = importer.convertFileContentToColumnsAddFileGroup(binaryFile(), true);
    ASSERT_TRUE(linked);
    EXPECT_EQ((*linked)[0]->type(), "QXBin File");
    std::ofstream((dir / "empty.txt").string());
    EXPECT_FALSE(importer.convertFileContentToColumnsAddFileGroup((dir / "empty.txt").string(), false));
}

TEST_F(LinkedFiles, AGroupFollowsItsTimeAndKeepsWhatItReadWhenTheFileGoes) {
    const std::string path = (dir / "steps.qxbin").string();
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        // A sequence "v" of three steps at times 0, 1 and 2.5; a text list "s"
        // that is no sequence; a sequence "late" that starts at time 5.
        ASSERT_TRUE(f->writeString("List of Numbers", "Seq_v"));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({double(i), double(i) * 10}), "v_" + std::to_string(i)));
            ASSERT_TRUE(f->writeNumber(i == 2 ? 2.5 : double(i), "v_" + std::to_string(i) + "_time"));
        }
        ASSERT_TRUE(f->writeString("List of Strings", "Seq_s") &&
                    f->writeCharacterArray(*krcol::bytesFrom(std::string("a\0b\0", 4)), "s"));
        ASSERT_TRUE(f->writeString("List of Numbers", "Seq_late") && f->writeDoubleArray(*krcol::numbersFrom({9}), "late_0") &&
                    f->writeNumber(5.0, "late_0_time"));
        f->addIndexBlock();
        f->closeFile();
    }
    auto group = KRDataColumnQXBinFile::createEmptyFor(&doc);
    auto v = KRDataColumnQXBinNumber::createEmptyFor(&doc);
    auto late = KRDataColumnQXBinNumber::createEmptyFor(&doc);
    auto s = KRDataColumnQXBinText::createEmptyFor(&doc);
    v->setColumnNamePartOfCreation("v");
    late->setColumnNamePartOfCreation("late");
    s->setColumnNamePartOfCreation("s");
    table().insertColumObjectsAtIndex({group, v, late, s, KRDataColumnCollapserClose::createEmptyFor(&doc)}, 1);
    group->openDataFile(path);
    EXPECT_EQ(cells(*v), (Strings{"0", "0"}));
    EXPECT_EQ(cells(*s), (Strings{"a", "b"}));
    EXPECT_EQ(late->howManyEntries(), 0);  // no step at or before time 0

    const struct {
        double time;
        Strings v;
        int64_t late;
    } steps[] = {{1, {"1", "10"}, 0}, {2.4, {"1", "10"}, 0}, {2.5, {"2", "20"}, 0}, {7, {"2", "20"}, 1},
                 {0, {"0", "0"}, 0},  {-3, {"0", "0"}, 0}};
    for (const auto& step : steps) {
        group->setTimeValueRecordUndo(step.time, false);
        EXPECT_EQ(cells(*v), step.v) << step.time;
        EXPECT_EQ(late->howManyEntries(), step.late) << step.time;
    }
    // The slider's right end is the last step of every sequence.
    group->setTimeValueRecordUndo(std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(cells(*v), (Strings{"2", "20"}));

    // The file goes: what was read stays, and the user hears of it once.
    std::filesystem::remove(path);
    app_test::clearMessages();
    group->reloadDataFile();
    group->reloadDataFile();
    group->setTimeValueRecordUndo(0, false);
    EXPECT_EQ(cells(*v), (Strings{"0", "0"}));
    const auto m = app_test::messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), "The data file \"steps.qxbin\" could not be opened"), 1);
    // Emptying the name unlinks the group: its members are empty.
    group->openDataFile("");
    EXPECT_EQ(v->howManyEntries(), 0);
}

// The steps a linked column has read are counted in the cache budget; when
// the budget asks, the steps not used since the cut-off are dropped (and the
// column reads them again when its time comes back).
TEST_F(LinkedFiles, StepsReadAreCountedAndDroppedWhenTheBudgetAsks) {
    const std::string path = (dir / "budget.qxbin").string();
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->writeString("List of Numbers", "Seq_v"));
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom(std::vector<double>(100, double(i))), "v_" + std::to_string(i)));
            ASSERT_TRUE(f->writeNumber(double(i), "v_" + std::to_string(i) + "_time"));
        }
        f->addIndexBlock();
        f->closeFile();
    }
    double clock = 1000;
    KRCacheController::setClock([&] { return clock; });
    KRCacheController::resetForTesting();
    KRCacheController::setBroadcast([&](KRCacheCleanRequest& request) {
        for (KRDocumentListener* l : doc.listeners[KRDocumentNotice::ClearCache]) l->clearCache(request);
    });
    {
        auto group = KRDataColumnQXBinFile::createEmptyFor(&doc);
        auto v = KRDataColumnQXBinNumber::createEmptyFor(&doc);
        v->setColumnNamePartOfCreation("v");
        table().insertColumObjectsAtIndex({group, v, KRDataColumnCollapserClose::createEmptyFor(&doc)}, 1);
        group->openDataFile(path);
        const int64_t oneStep = KRCacheController::shared().currentCacheSize();
        EXPECT_GE(oneStep, 800) << "a hundred doubles at least";
        clock = 2000;
        group->setTimeValueRecordUndo(1, false);
        EXPECT_EQ(KRCacheController::shared().currentCacheSize(), 2 * oneStep);
        EXPECT_EQ(doc.listenerCount(KRDocumentNotice::ClearCache), 1u);

        // A pass with its cut-off between the two uses frees the older step only.
        KRCacheCleanRequest request{1500, oneStep};
        for (KRDocumentListener* l : doc.listeners[KRDocumentNotice::ClearCache]) l->clearCache(request);
        EXPECT_EQ(request.remove, 0);
        EXPECT_EQ(KRCacheController::shared().currentCacheSize(), oneStep);
        group->setTimeValueRecordUndo(0, false);
        EXPECT_EQ(cells(*v).front(), "0") << "read again";
        table().removeColumns({1, 2, 3});
        doc.undo.removeAllActions();
    }
    EXPECT_EQ(KRCacheController::shared().currentCacheSize(), 0) << "a column that goes gives its bytes back";
    EXPECT_EQ(doc.listenerCount(KRDocumentNotice::ClearCache), 0u);
    KRCacheController::setBroadcast(nullptr);
    KRCacheController::setClock(nullptr);
    KRCacheController::resetForTesting();
}

// A writer appends steps to a linked file and declares them complete in the
// ".sync" companion; the group follows on the run loop.
TEST_F(LinkedFiles, AWatchedFileIsReadUpToWhatItsCompanionDeclares) {
    // The same sequence with two and with three steps: the shorter file is
    // the longer one's start, so appending the rest is what a writer does.
    auto write = [&](const std::string& name, int steps, bool index) {
        auto f = VQDataFile::openNewFileWithName((dir / name).string());
        EXPECT_TRUE(f);
        EXPECT_TRUE(f->writeString("List of Numbers", "Seq_v"));
        for (int i = 0; i < steps; ++i) {
            EXPECT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({double(i)}), "v_" + std::to_string(i)));
            EXPECT_TRUE(f->writeNumber(double(i), "v_" + std::to_string(i) + "_time"));
        }
        if (index) f->addIndexBlock();
        f->closeFile();
        std::ifstream in(dir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string two = write("two.bin", 2, false), three = write("three.bin", 3, false);
    const std::string finished = write("finished.bin", 4, true);
    ASSERT_EQ(three.compare(0, two.size(), two), 0) << "the binary file format no longer appends entries";
    const auto linked = dir / "run.qxbin", sync = dir / "run.sync";
    auto declare = [&](int64_t length) {
        std::ofstream out(sync, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 8; ++i) out.put(char((uint64_t(length) >> (8 * i)) & 0xFF));
    };
    auto append = [&](const std::string& bytes) { std::ofstream(linked, std::ios::binary | std::ios::app) << bytes; };
    // The watch's events are read, then its latency passes on the loop's test clock.
    platform::RunLoop::TestClock clock(platform::RunLoop::main());
    auto settle = [&] {
        platform::RunLoop::main().drain();
        clock.advance(std::chrono::milliseconds(200));
        platform::RunLoop::main().drain();
    };
    std::ofstream(linked, std::ios::binary) << two;
    declare(int64_t(two.size()));

    auto group = KRDataColumnQXBinFile::createEmptyFor(&doc);
    auto v = KRDataColumnQXBinNumber::createEmptyFor(&doc);
    v->setColumnNamePartOfCreation("v");
    table().insertColumObjectsAtIndex({group, v, KRDataColumnCollapserClose::createEmptyFor(&doc)}, 1);
    group->openDataFile(linked.string());
    group->setTimeValueRecordUndo(std::numeric_limits<double>::infinity(), false);
    EXPECT_EQ(cells(*v), Strings{"1"});
    EXPECT_TRUE(group->watch().isWatching());
    EXPECT_EQ(group->watch().monitoringSyncFile(), sync.string());

    // The step is written but not yet declared: nothing is read.
    append(three.substr(two.size()));
    settle();
    EXPECT_EQ(cells(*v), Strings{"1"});
    // Declared: read at once, and the last step follows.
    declare(int64_t(three.size()));
    settle();
    EXPECT_EQ(cells(*v), Strings{"2"});
    EXPECT_EQ(group->contents().timeForVariable("v").size(), 3u);

    // A companion declaring more than the file holds reads to the file's end, no further.
    std::ofstream(linked, std::ios::binary | std::ios::trunc) << finished.substr(0, finished.size() - 23);
    declare(int64_t(1) << 40);
    settle();
    EXPECT_EQ(cells(*v), Strings{"3"});
    // The writer finishes with the index: the file is reloaded whole.
    std::ofstream(linked, std::ios::binary | std::ios::trunc) << finished;
    settle();
    EXPECT_EQ(cells(*v), Strings{"3"});
    EXPECT_EQ(group->contents().timeForVariable("v").size(), 4u);

    // Leaving the document ends the watch.
    group->setDocument(nullptr);
    EXPECT_FALSE(group->watch().isWatching());
}

}  // namespace
