#pragma once
// The error channel of the embedding interface: the process-wide error
// callback when the host set one, else the system log. Reports never go to
// the message centre.
#include <string>

class MBErrorCallback {
public:
    virtual ~MBErrorCallback() = default;
    // False when the host does not take reports (they then go to the system log).
    virtual bool answersErrorCallback() const { return true; }
    virtual void MBerrorCallback(const std::string& text) = 0;
};

class MBErrorChannel {
public:
    static void errorMessage(const std::string& text);
    // Not owned; none to go back to the system log. Any thread.
    static void setErrorCallbackDelegate(MBErrorCallback* callback);
    // The report of a read refused off the main thread, and its neutral answer.
    static void notThreadSafe(const std::string& operation);
};
