#pragma once
// The two listeners of the streamed command language, as the application
// object starts them when launching has finished in a pre-release build:
// the standard-input engine and the connector endpoint.

// Makes the application object start both listeners (its listener starter).
void KRRegisterStreamingListeners();
// Stops both (the program's end): output still queued is written, the
// connector's socket and secret are removed.
void KRStopStreamingListeners();
