/*
 * Answers two reads of a curve fit, its guess line style and its parameter description, on the
 * main thread only; called elsewhere, each reports and gives none.
 */
#include "app/MBSources/Commands/MBFitCommand.h"

#include "app/DrawCenters/Graph/Commands/KRFitCommand.h"
#include "app/MBSources/Actions/MBErrorChannel.h"

std::shared_ptr<MBLineStyleSettings> MBFitCommand::guessLine() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("Can not call guessLine from a second thread.");
        return nullptr;
    }
    return lineSettingsForEntry("Guess Style");
}

std::optional<std::vector<std::string>> MBFitCommand::parameterList() {
    if (!runningInMainThread()) {
        MBErrorChannel::errorMessage("parameterList can not be called outside the main thread");
        return std::nullopt;
    }
    auto* fit = dynamic_cast<KRFitCommand*>(command().get());
    // Covers both a wrapper without a command and a command of another kind; neither is reported.
    if (!fit) return std::nullopt;
    return fit->parameterInfo();
}
