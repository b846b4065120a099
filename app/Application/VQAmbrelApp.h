#pragma once
// The application object's start-up, as far as both modes of the program
// need it: every kind that is chosen by a name read from a file (data-file
// formats, variable kinds, colour and marker schemes) is registered, the
// text library is prepared, the batch mode learns how to open a template
// and the lists learn to show their refusals in the floating alert. The
// program calls it once before it reads anything; tests that read documents
// as the program does call it too. Calling it again changes nothing.
class VQAmbrelApp {
public:
    static void registerKinds();
};
