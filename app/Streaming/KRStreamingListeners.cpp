/*
 * Registers a starter that, once the application runs it, starts standard input and then the
 * connector; stopping takes them in reverse order.
 */
#include "app/Streaming/KRStreamingListeners.h"

#include "app/Application/VQAmbrelApp.h"
#include "app/Streaming/KRStreamingCommunication.h"
#include "app/Streaming/KRStreamingHook.h"

void KRRegisterStreamingListeners() {
    VQAmbrelApp::setListenerStarter([] {
        KRStreamingCommunication::startSTDIN();
        KRStreamingHook::startConnector();
    });
}

void KRStopStreamingListeners() {
    KRStreamingHook::stopConnector();
    KRStreamingCommunication::stopSTDIN();
}
