/*
 * Hands the application object a starter that brings up standard input before the connector;
 * stopping takes them down in the reverse order.
 */
#include "app/Programs/Streaming/KRStreamingListeners.h"

#include "app/Windows/Application/VQAmbrelApp.h"
#include "app/Services/Streaming/KRStreamingCommunication.h"
#include "app/Services/Streaming/KRStreamingHook.h"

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
