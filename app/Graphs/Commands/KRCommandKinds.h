#pragma once
// What a command family registers its kinds with: a factory per stored
// "Type". Each family has one registration function (KR<Family>Kinds.h)
// that the graph's registry calls once when it is first used; the list of
// those functions is made by the build from the families it links.
#include <functional>
#include <memory>
#include <string>

#include "app/Model/CommandBase/DataDrawingCommand.h"

class DataDocumentDrawing;

class KRCommandKinds {
public:
    using Factory = std::function<std::shared_ptr<DataDrawingCommand>(DataDocumentDrawing*)>;

    virtual void registerKind(const std::string& type, Factory factory) = 0;

    // A kind made as DataDrawingCommand::createNewFor<T> makes it.
    template <class T>
    void registerCommand(const std::string& type) {
        registerKind(type, [](DataDocumentDrawing* graph) { return DataDrawingCommand::createNewFor<T>(graph); });
    }

protected:
    ~KRCommandKinds() = default;
};
