// The embedding delegate: the document asks it before interactive changes,
// takes its undo manager, and hands it the reports of changed drawing-command
// settings when an undo stream or change event ends.
#include "app/Document/AmbrelDocument.h"
#include "app/Document/AmbrelDocumentCreateQuickLook.h"
#include "app/Document/AmbrelDocumentDelegate.h"
#include "app/Settings/InputControllers/KRCommandLink.h"
#include "shared/Quartz/VQColorAdditions.h"

using Op = AmbrelDocumentDelegateOperation;

void AmbrelDocument::setDelegate(AmbrelDocumentDelegate* delegate) {
    // A bare pointer that the document does not own: the embedding side must clear it before its
    // delegate is destroyed.
    delegate_ = delegate;
    // Embedded documents make no previews.
    if (delegate_) quickLook_->disconnect();
}

// The gate for the optional calls in these methods; without a delegate the answer is no.
// Permissions are written as "not answered, or allowed" and so default to yes, while interceptions
// are written as "answered, and taken" and default to no.
bool AmbrelDocument::delegateAnswers(AmbrelDocumentDelegateOperation operation) const {
    return delegate_ && delegate_->answersDelegateOperation(operation);
}

bool AmbrelDocument::allowInteractiveChangeFor(const KRDependencyBase* object, const platform::PropertyList& info) {
    auto* command = dynamic_cast<const KRCommandLink*>(object);
    // Objects that are not drawing commands are allowed without asking, as are commands when the
    // delegate does not answer.
    if (!command || !delegateAnswers(Op::AllowInteractiveChangeForCommand)) return true;
    // Missing info is replaced by an empty dictionary, so the delegate can look up keys without
    // testing for none.
    return delegate_->allowInteractiveChangeInControllerForCommandInfo(*this, const_cast<KRCommandLink&>(*command),
                                                                       info.isNone() ? platform::PropertyList::dictionary() : info);
}

bool AmbrelDocument::allowCheckHitTestingForCommands() {
    return !delegateAnswers(Op::AllowCheckHitTesting) || delegate_->allowCheckHitTestingForCommands();
}

bool AmbrelDocument::allowContextMenu() {
    return !delegateAnswers(Op::AllowContextMenu) || delegate_->allowContextMenu();
}

// Inferred from one operation: a delegate that does not answer the crop question counts as no
// embedding here.
bool AmbrelDocument::hasEmbeddingDelegate() { return delegateAnswers(Op::AllowCropInAxis); }

bool AmbrelDocument::delegateAllowsCropInAxis(bool xAxis, int64_t axis) {
    // Cropping defaults to no, unlike the other "allow" questions, which default to yes.
    return delegateAnswers(Op::AllowCropInAxis) && delegate_->allowCropInAxis(xAxis, axis);
}

void AmbrelDocument::modifyContextMenu(platform::Menu& menu) {
    if (delegateAnswers(Op::ModifyContextMenu)) delegate_->modifyContextMenu(menu);
}

bool AmbrelDocument::embeddingTakesMouseDown(const platform::PropertyList& event) {
    return delegateAnswers(Op::InterceptMouseDown) && delegate_->handleMouseDown(event);
}

bool AmbrelDocument::embeddingChecksHitInCommand(KRCommandLink& command) {
    return delegateAnswers(Op::CheckHitInCommand) && delegate_->checkForHitInCommand(command);
}

bool AmbrelDocument::embeddingHandlesClickInCommand(KRCommandLink& command, _Point2D point,
                                                    const platform::PropertyList&, const platform::PropertyList& hitInfo) {
    // The event is not passed on; the delegate gets the point and the hit info.
    return delegateAnswers(Op::HandleClickInCommand) && delegate_->handleMouseClickInAtPointHitInfo(command, point, hitInfo);
}

bool AmbrelDocument::embeddingHandlesClickInBackground(_Point2D, const platform::PropertyList&,
                                                       const platform::PropertyList& clickInfo) {
    // Here neither point nor event is passed on, so what the delegate needs must be in clickInfo.
    return delegateAnswers(Op::HandleClickInBackground) && delegate_->handleMouseClickInBackgroundHitInfo(clickInfo);
}

void AmbrelDocument::embeddingDrawOverlayForRect(const VQRect& rect) {
    if (delegateAnswers(Op::DrawOverlay)) delegate_->drawOverlayForRect(rect);
}

bool AmbrelDocument::embeddingPrintsTimingResults() {
    return delegateAnswers(Op::PrintTimingResults) && delegate_->shouldPrintTimingResults();
}

bool AmbrelDocument::embeddingAllowsTrackingAreaForAxis(int type, int64_t number) {
    return !delegateAnswers(Op::AllowTrackingAreaForAxis) ||
           delegate_->allowAddingTrackingAreaForAxisTypeAxisNumber(type, number);
}

bool AmbrelDocument::embeddingAllowsAddingCommandInteractively(const std::string& type) {
    return !delegateAnswers(Op::CanAddCommandInteractively) || delegate_->canAddDrawingCommandInteractively(type);
}

std::optional<platform::GraphicsColor> AmbrelDocument::embeddingMagnifierBackgroundFor(KRGraphLink& graph) {
    // An empty result covers both a delegate that does not answer and one that returns no colour,
    // so the caller needs one fallback for the two.
    if (!delegateAnswers(Op::MagnifierBackground)) return std::nullopt;
    const std::optional<VQColor> color = delegate_->backgroundColorMagnificationWindowFor(graph);
    return color ? std::optional(VQColorGraphics(*color)) : std::nullopt;
}

bool AmbrelDocument::allowInteractiveChangeForVariable(KRVariableLink& variable) {
    return !delegateAnswers(Op::AllowInteractiveChangeForVariable) ||
           delegate_->allowInteractiveChangeInControllerForVariable(*this, variable);
}

bool AmbrelDocument::allowUserToChangeVariable(KRVariableLink& variable) {
    return !delegateAnswers(Op::AllowUserToChangeVariable) || delegate_->allowUserToChangeVariable(variable);
}

bool AmbrelDocument::shouldReportChangeInDrawingCommand(const KRCommandLink* command) {
    // Both operations must be answered: asking whether to report is pointless if the report could
    // not be delivered.
    if (!command || !delegateAnswers(Op::ReportChange) || !delegateAnswers(Op::ShouldReportChange)) return false;
    return delegate_->shouldReportChangeInControllerForCommand(*this, const_cast<KRCommandLink&>(*command));
}

void AmbrelDocument::reportChangeInInfo(KRCommandLink* command, const platform::PropertyList& info) {
    if (!command || !delegateAnswers(Op::ReportChange)) return;
    // The report holds the command weakly, so a pending report does not keep a deleted command
    // alive. Info that is not a dictionary becomes an empty one.
    accumulateChangeReport({command->weak_from_this(), info.isDictionary() ? info : platform::PropertyList::dictionary()});
}

void AmbrelDocument::accumulateChangeReport(ChangeReport report) {
    // Changes that the delegate makes while it is being told are dropped, because reporting them
    // could set off reports without end.
    if (reportingChange_) return;
    // An entry's change can pass through its command more than once before
    // delivery (when it is made and again while the document updates); the
    // delegate hears of it once.
    auto node = report.command.lock();
    // Command and info must both match. The same command with equal info twice gives one report;
    // with different info it gives two, in the order of the changes.
    for (const ChangeReport& pending : changeReportForDelegate_)
        if (pending.command.lock() == node && pending.info == report.info) return;
    changeReportForDelegate_.push_back(std::move(report));
}

void AmbrelDocument::deliverChangeReports(bool emptyBeforeDelivery) {
    if (changeReportForDelegate_.empty()) return;
    // Works on a copy, so that the pending list can change during the callbacks without disturbing
    // the loop.
    std::vector<ChangeReport> reports = changeReportForDelegate_;
    // With true, a delivery started from inside a callback finds nothing pending and returns at
    // once. With false, the reports stay readable in the list until the loop ends.
    if (emptyBeforeDelivery) changeReportForDelegate_.clear();
    // Makes accumulateChangeReport() ignore new reports until the loop is done. It must be reset
    // on the way out, or later changes would go unreported.
    reportingChange_ = true;
    for (const ChangeReport& report : reports) {
        // The locked pointer keeps the command alive during the callback, even if the delegate
        // removes it from its graph. An expired one gives null and is skipped.
        auto node = report.command.lock();
        auto* command = dynamic_cast<KRCommandLink*>(node.get());
        // A command that left its graph since is not reported.
        if (command && delegateAnswers(Op::ReportChange))
            delegate_->reportChangeInControllerForCommandInfo(*this, *command, report.info);
    }
    reportingChange_ = false;
    if (!emptyBeforeDelivery) changeReportForDelegate_.clear();
}

bool AmbrelDocument::shouldDisplayLoop() {
    // A delegate that does not answer counts as no here; use delegateShouldDisplayLoop() to tell
    // that from a real refusal.
    return delegateAnswers(Op::ShouldDisplayLoop) && delegate_->shouldDisplayLoop(*this);
}

std::optional<bool> AmbrelDocument::delegateShouldDisplayLoop() {
    // An empty result means that the delegate has no opinion, which leaves the choice to the
    // caller.
    if (!delegateAnswers(Op::ShouldDisplayLoop)) return std::nullopt;
    return delegate_->shouldDisplayLoop(*this);
}

void AmbrelDocument::animationStarted() {
    if (delegateAnswers(Op::AnimationStarted)) delegate_->animationStartedForDocument(*this);
}

void AmbrelDocument::animationStopped() {
    if (delegateAnswers(Op::AnimationStopped)) delegate_->animationStoppedForDocument(*this);
}
