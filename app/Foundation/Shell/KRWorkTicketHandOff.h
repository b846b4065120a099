#pragma once
// A batch job without output handed to the interactive application: the
// batch mode moves its work ticket out of its own temporary area (removed
// when the job ends) into a folder of its own in the system's temporary
// folder, readable by this user only, and starts the program on the
// display with it. The started application opens the ticket as a new
// document and then removes that folder; the batch mode watches it until
// then, and one that ends before it took the ticket fails the hand-off.
#include <optional>
#include <string>
#include <vector>

// Registers the batch mode's hand-off with the workspace: where there is no
// display to show the job on, it takes nothing. A hand-off that fails
// removes the ticket's folder.
void KRInstallTicketHandOff();

// Why the last hand-off failed, once (none when it did not fail, or where
// there was no display to hand it to).
std::optional<std::string> KRTakeHandOffFailure();

// In the application, once the files named were opened: the folder of a
// ticket the batch mode handed over ($AMBREL_HANDED_JOB among `opened`)
// removed.
void KRForgetHandedTicket(const std::vector<std::string>& opened);
