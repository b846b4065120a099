// Column groups linked to binary data files and table files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <unistd.h>

#include "app/DataTable/Columns/KRColumnArrays.h"
#include "app/DataTable/Columns/KRDataColumnCollapser.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinFile.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinNumber.h"
#include "app/DataTable/Columns/GroupFromFile/KRDataColumnQXBinText.h"
#include "app/DataTable/Import/KRTableImporter.h"
#include "shared/Support/DataStorage/VQDataFile.h"
#include "tests/app/DataTable/TableTestSupport.h"

namespace {

using Strings = std::vector<std::string>;

// Writes data files by the naming scheme the importer reads: the kind of a variable x is stored
// under "Seq_x" and its data under "x". A table also has a description of its columns, stored
// under names that begin with "SeqInfo_". The process id keeps the directories of parallel runs
// apart.
struct LinkedFiles : table_test::Fixture {
    LinkedFiles() {
        dir = std::filesystem::temp_directory_path() / ("ambrel-linked-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~LinkedFiles() override { std::filesystem::remove_all(dir); }

    // Numbers "x", texts "s", a single number and a table "T" of one number column "y".
    std::string binaryFile() {
        auto path = (dir / "measured.qxbin").string();
        auto f = VQDataFile::openNewFileWithName(path);
        EXPECT_TRUE(f);
        EXPECT_TRUE(f->writeString("List of Numbers", "Seq_x") && f->writeDoubleArray(*krcol::numbersFrom({1, 2}), "x"));
        // A list of texts is stored as bytes, with a zero after each text. The length 4 has to be
        // given, since a string built from the bare literal would end at the first zero.
        EXPECT_TRUE(f->writeString("List of Strings", "Seq_s") &&
                    f->writeCharacterArray(*krcol::bytesFrom(std::string("a\0b\0", 4)), "s"));
        EXPECT_TRUE(f->writeString("Single Number", "Seq_one") && f->writeNumber(3.0, "one"));
        writeTable(*f, "SeqInfo_T");
        EXPECT_TRUE(f->writeString("Table", "Seq_T") && f->writeDoubleArray(*krcol::numbersFrom({7}), "y"));
        // The index block is added after the last variable, and the file is closed before its path
        // is handed to a reader.
        f->addIndexBlock();
        f->closeFile();
        return path;
    }
    // Describes a table of two columns: base_N holds their number, and for column k, counted from
    // 1, base_kN holds the name and base_kT the kind. With the base "SeqInfo_T", "SeqInfo_T_1N" is
    // "y". No data are written here; the caller stores the numbers of y under "y".
    static void writeTable(VQDataFile& f, const std::string& base) {
        EXPECT_TRUE(f.writeNumber(2.0, base + "_N"));
        EXPECT_TRUE(f.writeString("y", base + "_1N") && f.writeString("List of Numbers", base + "_1T"));
        EXPECT_TRUE(f.writeString("z", base + "_2N") && f.writeString("Single Number", base + "_2T"));
    }
    // Flattens a column list to names for comparison. A group's closing column becomes "end"
    // whatever its name, so the nesting can be read from the list; a column without a name becomes
    // "?".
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
    {
        auto f = VQDataFile::openNewFileWithName(path);
        ASSERT_TRUE(f);
        // In a table file the description stands under "SeqInfo_Var", not under the name of a
        // variable as in binaryFile().
        writeTable(*f, "SeqInfo_Var");
        ASSERT_TRUE(f->writeDoubleArray(*krcol::numbersFrom({4, 5}), "y"));
        f->addIndexBlock();
        f->closeFile();
    }
    numbers("a", {"1"});
    KRTableImporter importer(table());
    // The method is called directly, so the test itself opens and closes the undo stream around
    // it. The single undo below must then remove the whole group.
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
    // The ending alone does not make a table file: this copy describes its table under
    // "SeqInfo_T", and there is no "SeqInfo_Var" in it.
    std::filesystem::copy_file(plain, dir / "plain.qxtable");
    EXPECT_FALSE(importer.importAllOverwriteColumnsStartAddingColumnBinaryColumnsWritten(
        (dir / "plain.qxtable").string(), std::nullopt, -1, false, nullptr));
    EXPECT_EQ(table().numberOfColumns(), 2);
    EXPECT_TRUE(app_test::received("The file \"plain.qxtable\" holds no table"));
}

TEST_F(LinkedFiles, AFileContentBecomesColumnsOfTheKindsItsCellsSuggest) {
    const std::string path = (dir / "mixed.txt").string();
    {
        // The inner block ends the stream's life, so all lines are written out before the importer
        // opens the file.
        std::ofstream out(path);
        out << "n\tt\td\n";
        for (int i = 1; i <= 6; ++i)
            out << (i == 2 ? std::string("1,234") : std::to_string(i)) << "\tw" << i << "\t2020-01-0" << i << "\n";
    }
    KRTableImporter importer(table());
    // Where the decimal point is ".", thousands commas go from a number column's cells.
    KRDataColumnSpecified::setDecimalSeparatorForTesting('.');
    auto columns = importer.convertFileContentToColumnsAddFileGroup(path, true);
    // The separator is a static setting that outlives this test. It is reset before the assertion
    // below, because a failed ASSERT returns at once and would leave '.' set for later tests.
    KRDataColumnSpecified::setDecimalSeparatorForTesting(0);
    ASSERT_TRUE(columns);
    EXPECT_EQ(titles(*columns), (Strings{"mixed", "n", "t", "d", "end"}));
    EXPECT_EQ((*columns)[1]->type(), "Ascii");
    // Tabs separate the cells of this file, so "1,234" arrives as one cell and loses only its
    // comma.
    EXPECT_EQ((*columns)[1]->stringList(), (Strings{"1", "1234", "3", "4", "5", "6"}));
    EXPECT_EQ((*columns)[2]->type(), "String");
    EXPECT_EQ((*columns)[3]->type(), "Date");
    // Nothing entered the table.
    EXPECT_EQ(table().numberOfColumns(), 1);
    // A binary data file gives its linked group; an empty file nothing.
    auto linked = importer.convertFileContentToColumnsAddFileGroup(binaryFile(), true);
    ASSERT_TRUE(linked);
    EXPECT_EQ((*linked)[0]->type(), "QXBin File");
    // Creating a stream and dropping it at once leaves a file of zero length.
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
        // Step i is stored as "v_i" with its time under "v_i_time". Step 2 holds 2 and 20 at time
        // 2.5, so its time differs from its number and the two cannot be confused.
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
    // The columns get the names of the variables written above; nothing else in this test ties a
    // column to its variable.
    v->setColumnNamePartOfCreation("v");
    late->setColumnNamePartOfCreation("late");
    s->setColumnNamePartOfCreation("s");
    table().insertColumObjectsAtIndex({group, v, late, s, KRDataColumnCollapserClose::createEmptyFor(&doc)}, 1);
    // The file is opened once the members stand between the group's start and end, and they are
    // filled from its first time, 0. Step 0 of v is {0, 0}.
    group->openDataFile(path);
    EXPECT_EQ(cells(*v), (Strings{"0", "0"}));
    EXPECT_EQ(cells(*s), (Strings{"a", "b"}));
    EXPECT_EQ(late->howManyEntries(), 0);  // no step at or before time 0

    // A column shows the latest step at or before the time. At 2.4 that is still the step of time
    // 1, and at 2.5 exactly it is the next one. At 7 "late" has its one value, and going back to 0
    // empties it again. Before the first step, at -3, v keeps showing step 0.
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
    // The latest time in the file is 5, from "late". The last step of v is at 2.5, and that one is
    // shown.
    EXPECT_EQ(cells(*v), (Strings{"2", "20"}));

    // The file goes: what was read stays, and the user hears of it once.
    std::filesystem::remove(path);
    app_test::clearMessages();
    group->reloadDataFile();
    group->reloadDataFile();
    // The group stood at the last step when the file went, so showing step 0 now needs cells that
    // are not on screen and can no longer be read from disk.
    group->setTimeValueRecordUndo(0, false);
    EXPECT_EQ(cells(*v), (Strings{"0", "0"}));
    // Both iterators of the count must come from one container, so the messages are held in a
    // variable first. Two reloads and a change of time may add up to only one message.
    const auto m = app_test::messages();
    EXPECT_EQ(std::count(m.begin(), m.end(), "The data file \"steps.qxbin\" could not be opened"), 1);
    // Emptying the name unlinks the group: its members are empty.
    group->openDataFile("");
    EXPECT_EQ(v->howManyEntries(), 0);
}

}  // namespace
