#pragma once
// Work on a worker thread: QXThread<T> is a shared handle on a thread record
// that owns a copy of a work object of type T (T needs a copy constructor and
// a member Run(int)). Run(i) starts a thread that calls the copy's Run(i);
// Wait() joins it; the owner then reads the results out of the record's work
// object. A record runs at most once. Releasing the last handle of a started
// record waits for its thread before the work object is destroyed; a thread
// that was never created is never joined.
//
// Typical use: keep one QXThread per task in a QXMutableList, Run each, Wait
// for each, then read each record's work.
#include <cstdint>
#include <thread>

#include "core/Support/QXPointer.h"

class QXThreadStorageBase {
public:
    QXThreadStorageBase() = default;
    QXThreadStorageBase(const QXThreadStorageBase&) = delete;
    QXThreadStorageBase& operator=(const QXThreadStorageBase&) = delete;
    virtual ~QXThreadStorageBase();

    // Reports "Already running" when the record was started before.
    void Run(int32_t argument);
    // Joins a started thread once; returns at once otherwise.
    void Wait();

    bool IsRunning() const { return running_; }
    bool IsJoined() const { return joined_; }
    int32_t Argument() const { return argument_; }

protected:
    // The work, on the worker thread.
    virtual void RunDerived(int32_t argument) = 0;

private:
    friend void QXThreadComm(QXThreadStorageBase* record);
    bool running_ = false;
    bool joined_ = false;
    int32_t argument_ = 0;
    std::thread thread_;
};

// The start routine of every worker thread.
void QXThreadComm(QXThreadStorageBase* record);

// Tests only: makes thread creation fail, as when the system refuses a thread.
void QXThreadCreationFailsForTesting(bool fails);

template <class T>
class QXThreadStorage : public QXThreadStorageBase {
public:
    explicit QXThreadStorage(const T& w) : work(w) {}
    // The thread must be done with the work object before it goes.
    ~QXThreadStorage() override { Wait(); }

    T work;

protected:
    void RunDerived(int32_t argument) override { work.Run(argument); }
};

template <class T>
class QXThread : public QXPointer<QXThreadStorage<T>> {
public:
    // An empty handle, as a list of handles starts out.
    QXThread() = default;
    explicit QXThread(const T& work) : QXPointer<QXThreadStorage<T>>(new QXThreadStorage<T>(work)) {}
};
