#pragma once
// A test of one command of kind Command in a graph over the real data
// table: the command made as the graph makes it and appended, and the
// named columns the tests fill.
#include <memory>
#include <string>
#include <vector>

#include "app/Model/Columns/AmbrelColumn.h"
#include "app/Model/Columns/KRDataColumnDate.h"
#include "app/Model/CommandBase/DataDrawingCommand.h"
#include "tests/app/Graphs/Commands/Support/DataTableFixture.h"

namespace command_test {

template <class Command>
struct CommandFixture : DataTableFixture {
    CommandFixture() {
        command = DataDrawingCommand::createNewFor<Command>(graph.get());
        graph->appendCommand(command);
        command->establishDependencyConnections();
    }

    // A column named `name` at the end of the table; its position.
    int64_t add(const std::shared_ptr<AmbrelColumn>& c, const std::string& name) {
        c->setName(name);
        const int64_t position = doc.dataTable.numberOfColumns();
        doc.dataTable.addDataColumnAtLocation(c, position);
        return position;
    }
    int64_t dates(const std::string& name, const std::vector<std::string>& cells) {
        return add(KRDataColumnDate::createFromListForDocument(cells, &doc), name);
    }

    std::shared_ptr<Command> command;
};

}  // namespace command_test
