#pragma once
// A new parameter of a kind, attached to the document with its inputs made
// and connected: what each kind's createValueFor answers.
#include <memory>

class KRDocumentLink;

template <class T>
std::shared_ptr<T> attachedParameter(KRDocumentLink* document) {
    auto made = std::make_shared<T>();
    made->setDocument(document);
    made->finishConnections();
    return made;
}
