#pragma once
// Fixed-length typed lists of the numeric base library, shared like the arrays:
// copies of a handle share one storage counted atomically; QXMutableList<T>
// writes in place. A bad index is reported and answered with the handle's own
// spare element. Lists do not grow in place: IncreaseSize and TruncateSize make
// new lists.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <utility>

#include "core/Support/QXError.h"

template <class T>
struct QXListStorage {
    T* data = nullptr;
    int64_t length = 0;
    std::atomic<int32_t> referenceCount{1};
};

template <class T>
class QXList {
public:
    QXList() : storage(new QXListStorage<T>) {}
    explicit QXList(int64_t length) : storage(new QXListStorage<T>) {
        if (length > 0) {
            // Elements are default-constructed: classes start empty, plain
            // records and numbers are filled by the user before they are read.
            storage->data = new T[static_cast<size_t>(length)];
            storage->length = length;
        }
    }
    QXList(const QXList& other) : storage(other.storage) {
        storage->referenceCount.fetch_add(1, std::memory_order_relaxed);
    }
    QXList& operator=(const QXList& other) {
        if (storage == other.storage) return *this;
        // Take the new reference before dropping the old one: the source may
        // live inside an element of the list being released.
        other.storage->referenceCount.fetch_add(1, std::memory_order_relaxed);
        QXListStorage<T>* old = storage;
        storage = other.storage;
        Release(old);
        return *this;
    }
    virtual ~QXList() { Release(storage); }

    int64_t Length() const { return storage->length; }
    bool IsEmpty() const { return storage->length == 0; }

    T operator()(int64_t i) const {
        if (i < 0 || i >= storage->length) {
            QXErrorOutOfRange("QXList<T>", i, storage->length);
            return invalidEntry;
        }
        return storage->data[i];
    }

    bool SharesStorageWith(const QXList& other) const { return storage == other.storage; }

protected:
    static void Release(QXListStorage<T>* s) {
        if (s->referenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            delete[] s->data;
            delete s;
        }
    }

    QXListStorage<T>* storage;
    T invalidEntry{};
};

template <class T>
class QXMutableList : public QXList<T> {
public:
    QXMutableList() = default;
    explicit QXMutableList(int64_t length) : QXList<T>(length) {}
    QXMutableList(const QXMutableList& other) = default;
    QXMutableList& operator=(const QXMutableList& other) {
        QXList<T>::operator=(other);
        return *this;
    }
    ~QXMutableList() override = default;

    using QXList<T>::operator();
    T& operator()(int64_t i) {
        if (i < 0 || i >= this->storage->length) {
            QXErrorOutOfRange("QXList<T>", i, this->storage->length);
            return this->invalidEntry;
        }
        return this->storage->data[i];
    }
};

// A new list of the old elements followed by `extra` default-constructed ones
// (an extra below 1 counts as 0).
template <class T>
QXMutableList<T> IncreaseSize(const QXList<T>& list, int64_t extra) {
    const int64_t length = list.Length();
    QXMutableList<T> result(length + std::max<int64_t>(extra, 0));
    for (int64_t i = 0; i < length; ++i) result(i) = list(i);
    return result;
}

// A new list of the first min(newLength, length) elements.
template <class T>
QXMutableList<T> TruncateSize(const QXList<T>& list, int64_t newLength) {
    const int64_t length = std::min(newLength, list.Length());
    QXMutableList<T> result(length);
    for (int64_t i = 0; i < length; ++i) result(i) = list(i);
    return result;
}
