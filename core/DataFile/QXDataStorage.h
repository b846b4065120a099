#pragma once
// The base library's interface to a store of named entries (numbers, texts,
// arrays). A storage class derives from it and implements each entry kind;
// values save and restore themselves through the free Read, Write and WriteOne
// functions, written against this interface alone. An entry holding a text may
// stand for the entry of that name (ResolveName).
#include <cstdint>
#include <string>

#include "core/Arrays/QXCharArray.h"
#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXIntArray.h"
#include "core/Arrays/QXList.h"
#include "core/Arrays/QXShortIntArray.h"
#include "core/Arrays/QXUCharArray.h"
#include "core/Arrays/QXUShortIntArray.h"

class QXDataStorage {
public:
    virtual ~QXDataStorage() = default;

    virtual QXList<std::string> AllVariableNames() const = 0;
    virtual bool Contains(const std::string& name) const = 0;

    virtual void Store(double number, const std::string& name) = 0;
    virtual void Store(const QXDoubleArray& array, const std::string& name) = 0;
    virtual void Store(const QXFloatArray& array, const std::string& name) = 0;
    virtual void Store(const QXIntArray& array, const std::string& name) = 0;
    virtual void Store(const QXCharArray& array, const std::string& name) = 0;
    virtual void Store(const QXUCharArray& array, const std::string& name) = 0;
    virtual void Store(const QXShortIntArray& array, const std::string& name) = 0;
    virtual void Store(const QXUShortIntArray& array, const std::string& name) = 0;
    virtual void Store(const std::string& text, const std::string& name) = 0;

    virtual bool HoldsText(const std::string& name) const = 0;
    virtual void Flush() {}

    // An absent entry reads as the empty array.
    virtual QXDoubleArray ReadDoubleArray(const std::string& name) const = 0;
    virtual QXFloatArray ReadFloatArray(const std::string& name) const = 0;
    virtual QXIntArray ReadIntArray(const std::string& name) const = 0;
    virtual QXCharArray ReadCharArray(const std::string& name) const = 0;
    virtual QXUCharArray ReadUCharArray(const std::string& name) const = 0;
    virtual QXShortIntArray ReadShortIntArray(const std::string& name) const = 0;
    virtual QXUShortIntArray ReadUShortIntArray(const std::string& name) const = 0;
    // The one element of the entry, 0 unless it holds exactly one.
    virtual double ReadNumber(const std::string& name) const;
    virtual int32_t ReadInt(const std::string& name) const;
    virtual std::string ReadString(const std::string& name) const = 0;
    virtual void printInfo() const {}

    // The name an entry finally refers to, following entries that hold texts.
    std::string ResolveName(const std::string& name) const;
    QXList<std::string> AllVariableNamesWithPrefix(const std::string& prefix) const;
    void pinfo() const { printInfo(); }
};

// ---- saving and restoring values by name ----

void Read(const QXDataStorage& storage, const std::string& name, double& value);
// The number truncated toward zero (checked: NaN and values out of range are reported).
void Read(const QXDataStorage& storage, const std::string& name, int32_t& value);
void Read(const QXDataStorage& storage, const std::string& name, std::string& value);
void Read(const QXDataStorage& storage, const std::string& name, QXDoubleArray& value);
void Read(const QXDataStorage& storage, const std::string& name, QXFloatArray& value);
void Read(const QXDataStorage& storage, const std::string& name, QXIntArray& value);
void Read(const QXDataStorage& storage, const std::string& name, QXCharArray& value);
void Read(const QXDataStorage& storage, const std::string& name, QXUCharArray& value);
void Read(const QXDataStorage& storage, const std::string& name, QXShortIntArray& value);
void Read(const QXDataStorage& storage, const std::string& name, QXUShortIntArray& value);

void Write(QXDataStorage& storage, const std::string& name, double value);
void Write(QXDataStorage& storage, const std::string& name, const std::string& value);
void Write(QXDataStorage& storage, const std::string& name, const QXDoubleArray& value);
void Write(QXDataStorage& storage, const std::string& name, const QXFloatArray& value);
void Write(QXDataStorage& storage, const std::string& name, const QXIntArray& value);
void Write(QXDataStorage& storage, const std::string& name, const QXCharArray& value);
void Write(QXDataStorage& storage, const std::string& name, const QXUCharArray& value);
void Write(QXDataStorage& storage, const std::string& name, const QXShortIntArray& value);
void Write(QXDataStorage& storage, const std::string& name, const QXUShortIntArray& value);

// Writes the value, records its kind under "Seq_" + name, then flushes.
void WriteOne(QXDataStorage& storage, const std::string& name, const QXDoubleArray& value);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXFloatArray& value);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXIntArray& value);
void WriteOne(QXDataStorage& storage, const std::string& name, const QXCharArray& value);
void WriteOne(QXDataStorage& storage, const std::string& name, const std::string& value);
void WriteOne(QXDataStorage& storage, const std::string& name, double value);
// For value kinds defined elsewhere (points, transforms): store the kind text
// under "Seq_" + name and flush.
void WriteOneKind(QXDataStorage& storage, const std::string& name, const std::string& kind);
