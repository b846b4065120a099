#pragma once
// Registers the kinds of every command family the program links, each
// through its family's own registration function (KR<Family>Kinds.h). The
// build writes its definition from the list of families it links
// (cmake/CommandFamilies.cmake), so that a family is registered because it
// is linked, never by the order of static initialisers, and the registry
// names no family.
class KRCommandKinds;

void registerCommandFamilies(KRCommandKinds& kinds);
