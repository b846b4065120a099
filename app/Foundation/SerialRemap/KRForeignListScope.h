#pragma once
// While property lists are read that another process may have written (a
// saved document or template, another running copy's clipboard, a list handed
// in through the embedding classes), the identity serial numbers they carry
// name nothing in this process: a column numbered 605 there is some other
// column here, or none. References read inside a scope are resolved by their
// positions and names instead. Scopes nest; one flag for each thread.
class KRForeignListScope {
public:
    KRForeignListScope();
    ~KRForeignListScope();
    KRForeignListScope(const KRForeignListScope&) = delete;
    KRForeignListScope& operator=(const KRForeignListScope&) = delete;

    // Whether a list being read now came from outside this process.
    static bool active();
};
