#pragma once
// A flag of the running thread that is up while any object of the scope
// lives: scopes nest, and another thread never sees this one's. The class
// that uses it names itself as the parameter, so each kind of scope has a
// flag of its own (class KRSomeScope : public KRScopedFlag<KRSomeScope>).
template <class Scope>
class KRScopedFlag {
public:
    KRScopedFlag() { ++depth(); }
    ~KRScopedFlag() { --depth(); }
    KRScopedFlag(const KRScopedFlag&) = delete;
    KRScopedFlag& operator=(const KRScopedFlag&) = delete;

    // Whether a scope of this kind is open on this thread now.
    static bool active() { return depth() > 0; }

private:
    static int& depth() {
        thread_local int open = 0;
        return open;
    }
};
