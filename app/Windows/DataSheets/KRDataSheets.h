#pragma once
// The data table's sheets on the display: search and replace, Paste
// Special, the column merge, the data merge, the spreadsheet import and the
// import of a file's lines.
// Their models open from the table's menu actions and pastes;
// followDataSheets() shows a window for each model of the document that
// opened, cancels a model whose window the user closed, and closes the
// window of a model that ended. Main thread only.
class AmbrelDocument;

void followDataSheets(AmbrelDocument& document);
// Every sheet of the document cancelled and closed (the document goes).
void closeDataSheets(AmbrelDocument& document);
// Every sheet of every document closed (the program ends).
void closeAllDataSheets();
// The sheet windows shown now.
int dataSheetCount();
