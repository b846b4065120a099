#pragma once
// The start-up of the text nodes: makes the plain text lock and symbol
// table, and installs the readers of the "Text" and "Expression Text"
// entries of drawing descriptions (until then they are kept as
// placeholders). Safe to call more than once and from several threads.
void VQDrawingTextInitialization();
