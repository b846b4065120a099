// The save form of a generator in a named-entry storage.
#include <algorithm>
#include <cmath>

#include "core/DataFile/QXDataStorage.h"
#include "core/Support/QXCheckedConversion.h"
#include "core/Support/QXError.h"
#include "core/Utilities/QXRandom.h"

void Write(QXDataStorage& storage, const std::string& name, const QXRandom& generator) {
    storage.Store(static_cast<double>(generator.Position()), name + "_loc");
    QXMutableIntArray words(QXRandom::kStateSize);
    const uint32_t* state = generator.StateWords();
    // The cast keeps all 32 bits of a word, so 0x80000000 becomes -2147483648. The opposite cast
    // in Read works modulo 2^32 and gives back the same word.
    for (int32_t i = 0; i < QXRandom::kStateSize; ++i) words(i) = static_cast<int32_t>(state[i]);
    storage.Store(words, name);
}

void Read(const QXDataStorage& storage, const std::string& name, QXRandom& generator) {
    const QXIntArray words = storage.ReadIntArray(name);
    // The length is tested first because the copy loop below indexes all 624 elements. On a
    // mismatch the saved position is not read either, as it means nothing without its words.
    if (words.Length() != QXRandom::kStateSize) {
        QXErrorMessage("Read(QXRandom)", "Invalid length, need to have 624 numbers.");
        generator = QXRandom(QXRandom::kDefaultSeed);
        return;
    }
    const int32_t position = std::clamp<int32_t>(QXClampToInt32(storage.ReadNumber(name + "_loc")), 0,
                                                 QXRandom::kStateSize);
    uint32_t state[QXRandom::kStateSize];
    for (int32_t i = 0; i < QXRandom::kStateSize; ++i) state[i] = static_cast<uint32_t>(words(i));
    generator = QXRandom(state, position);
}
