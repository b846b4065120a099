#pragma once
// The one path through which columns give up the data objects they no
// longer need: the object is released at once.
#include <memory>

class KRMemoryManager {
public:
    static KRMemoryManager& sharedManager();
    template <class T>
    void addToQueAndRelease(std::shared_ptr<T>& object) {
        object.reset();
    }
};

// What every object answers: hands itself to the shared manager.
template <class T>
void releaseInQue(std::shared_ptr<T>& object) {
    KRMemoryManager::sharedManager().addToQueAndRelease(object);
}
