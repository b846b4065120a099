#pragma once
// Registers the kinds of every command family the program links, each
// through its family's own registration function (KR<Family>Kinds.h). The
// build writes its definition into each program that links the graph, from
// the families that program links (cmake/CommandFamilies.cmake): a family is
// registered because it is linked, never by the order of static
// initialisers, and the registry names no family.
class KRCommandKinds;

void registerCommandFamilies(KRCommandKinds& kinds);
