// Binary reads and writes of QXFile: raw bytes at the current position, in
// machine order unless an order is given.
#include <bit>
#include <cstring>

#include "core/DataFile/QXFile.h"
#include "core/DataFile/QXFileStorage.h"
#include "core/DataFile/QXSwapBytes.h"

namespace {

const char* const kCouldNotRead = "Could not read the required number of values from the file";

// Whether a number in the given order must be turned around on this machine.
bool needsSwap(QXFile::Endian order) {
    // Any order other than LittleEndian counts as big-endian. On a little-endian machine BigEndian
    // gives false != true, so the bytes are swapped; LittleEndian gives true != true, so they
    // stay.
    const bool little = (order == QXFile::LittleEndian);
    return little != (std::endian::native == std::endian::little);
}

// Reverses the bytes in place, with the routine chosen at compile time from the size of the type.
// A type of any other size, such as a single byte, is left as it is.
template <class T>
void swapValue(T& value) {
    if constexpr (sizeof(T) == 2)
        QXSwap2Bytes(&value, 2);
    else if constexpr (sizeof(T) == 4)
        QXSwap4Bytes(&value, 4);
    else if constexpr (sizeof(T) == 8)
        QXSwap8Bytes(&value, 8);
}

}  // namespace

// Common end of the array and character reads. It does not test for an open file, so callers go
// through noFile first. The count is in elements of the given size, and no bytes are swapped.
bool QXFile::readBlock(const char* label, void* into, size_t size, int64_t count) {
    // Nothing to read is a success, and the stream is not touched.
    if (count <= 0) return true;
    prepareRead();
    // fread returns the number of whole elements. After a short read the elements that did arrive
    // are already in the caller's memory and the stream has moved on, so false does not mean that
    // the array is unchanged.
    const size_t got = std::fread(into, size, size_t(count), stream());
    if (got == size_t(count)) return true;
    QXErrorMessage(label, kCouldNotRead);
    return false;
}

// The array's present length decides how much is read, so the caller must size it beforehand. A
// missing file is tested before emptiness: without a file even an empty array gives false.
template <class T>
bool QXFile::readArray(const char* label, QXMutableArray<T>& A) {
    if (noFile(label)) return false;
    if (A.IsEmpty()) return true;
    return readBlock(label, A.MutableData(), sizeof(T), A.Length());
}

// Fills only the elements of the range and leaves the others alone. An empty array returns true
// before the range is looked at.
template <class T>
bool QXFile::readArrayRange(const char* label, QXMutableArray<T>& A, const QXRange& range) {
    if (noFile(label)) return false;
    if (A.IsEmpty()) return true;
    // The end of the range may equal the length: with 10 elements, start 8 and length 2 pass,
    // while start 8 and length 3 give 11 and are refused before anything is read.
    if (range.start < 0 || range.length < 0 || range.start + range.length > A.Length()) {
        QXErrorMessage(label, "Range out of bounds");
        return false;
    }
    return readBlock(label, A.MutableData() + range.start, sizeof(T), range.length);
}

// Reads into the first elements of the array; those from index length on keep their values. The
// array is not resized, so a length above its own is refused.
bool QXFile::ReadBinary(QXMutableCharArray& A, int64_t length) {
    const char* label = "QXFile::ReadBinary(CharArray)";
    if (noFile(label)) return false;
    if (A.IsEmpty()) return true;
    if (length < 0 || A.Length() < length) {
        QXErrorMessage("QXFile::ReadBinary(CharArray,int)", "Invalid length");
        return false;
    }
    return readBlock(label, A.MutableData(), 1, length);
}

bool QXFile::ReadBinary(QXMutableCharArray& A) {
    return ReadBinary(A, A.Length());
}

// All three unsigned char overloads end here, so the file test, the bounds test and the offset
// into the array are kept in one place.
bool QXFile::readUChars(QXMutableUCharArray& A, int64_t start, int64_t length) {
    const char* label = "QXFile::ReadBinary(UCharArray)";
    if (noFile(label)) return false;
    if (A.IsEmpty()) return true;
    if (start < 0 || length < 0 || start + length > A.Length()) {
        QXErrorMessage("QXFile::ReadBinary(UCharArray,int start,int length)", "Invalid range");
        return false;
    }
    return readBlock(label, A.MutableData() + start, 1, length);
}

bool QXFile::ReadBinary(QXMutableUCharArray& A, int64_t start, int64_t length) {
    return readUChars(A, start, length);
}

bool QXFile::ReadBinary(QXMutableUCharArray& A, int64_t length) {
    // This test comes before the one for an open file, and it applies to an empty array too, which
    // therefore accepts only length 0.
    if (length < 0 || A.Length() < length) {
        QXErrorMessage("QXFile::ReadBinary(UCharArray,int)", "Invalid length");
        return false;
    }
    return readUChars(A, 0, length);
}

bool QXFile::ReadBinary(QXMutableUCharArray& A) {
    return readUChars(A, 0, A.Length());
}

bool QXFile::ReadBinary(QXMutableDoubleArray& A) {
    return readArray("QXFile::ReadBinary(DoubleArray)", A);
}
bool QXFile::ReadBinary(QXMutableDoubleArray& A, const QXRange& range) {
    return readArrayRange("QXFile::ReadBinary(DoubleArray,Range)", A, range);
}
bool QXFile::ReadBinary(QXMutableFloatArray& A) {
    return readArray("QXFile::ReadBinary(FloatArray)", A);
}
bool QXFile::ReadBinary(QXMutableIntArray& A) {
    return readArray("QXFile::ReadBinary(IntArray)", A);
}
bool QXFile::ReadBinary(QXMutableIntArray& A, const QXRange& range) {
    return readArrayRange("QXFile::ReadBinary(IntArray,Range)", A, range);
}
bool QXFile::ReadBinary(QXMutableShortIntArray& A) {
    return readArray("QXFile::ReadBinary(ShortIntArray)", A);
}
bool QXFile::ReadBinary(QXMutableUShortIntArray& A) {
    return readArray("QXFile::ReadBinary(UShortIntArray)", A);
}

QXMutableDoubleArray QXFile::ReadFortranBinary() {
    return QXMutableDoubleArray();
}

// The buffer must have room for length bytes; no terminating zero is added. A null buffer is
// accepted only together with length 0.
bool QXFile::ReadCharacters(char* buffer, int64_t length) {
    const char* label = "QXFile::ReadCharacters(chars,howMuchToRead)";
    if (noFile(label)) return false;
    if (length < 0 || (length > 0 && !buffer)) {
        QXErrorMessage(label, "Invalid length");
        return false;
    }
    return readBlock(label, buffer, 1, length);
}

std::string QXFile::ReadString(int64_t length) {
    const char* label = "QXFile::ReadString(length)";
    if (noFile(label)) return std::string();
    if (length <= 0) return std::string();
    // Never allocate more than the file can still hold.
    const int64_t left = Length() - Position();
    // The inner minimum limits the size to what is left, and the outer maximum keeps a position
    // beyond the end from giving a negative size.
    std::string text(size_t(std::max<int64_t>(0, std::min(length, left))), '\0');
    prepareRead();
    const size_t got = text.empty() ? 0 : std::fread(text.data(), 1, text.size(), stream());
    // Compared with the requested length, not with the size of the shortened text. Asking for 100
    // characters with 20 left reads 20, finds 20 != 100, reports it and returns the empty string,
    // with those 20 already consumed.
    if (int64_t(got) != length) {
        QXErrorMessage(label, "Could not read the required number of characters from the file");
        return std::string();
    }
    return text;
}

// Failure is reported and gives 0, which the return value alone does not tell from a stored 0.
template <class T>
T QXFile::readNumber(const char* label, Endian order) {
    if (noFile(label)) return T(0);
    T value;
    prepareRead();
    if (std::fread(&value, sizeof(T), 1, stream()) != 1) {
        QXErrorMessage(label, "Could not read the number");
        return T(0);
    }
    // The bytes are read as they lie and turned around afterwards. The big-endian bytes 00 00 00
    // 01 first read as 0x01000000 on a little-endian machine and become 1 here.
    if (needsSwap(order)) swapValue(value);
    return value;
}

uint16_t QXFile::ReadUnsignedShort() {
    return readNumber<uint16_t>("QXFile::ReadUnsignedShort()", EndianForMachine());
}
int32_t QXFile::Read_int32(Endian order) {
    return readNumber<int32_t>("QXFile::Read_int32(Endian)", order);
}
uint32_t QXFile::Read_uint32(Endian order) {
    return readNumber<uint32_t>("QXFile::Read_uint32(Endian)", order);
}
int64_t QXFile::Read_int64(Endian order) {
    return readNumber<int64_t>("QXFile::Read_int64(Endian)", order);
}
float QXFile::Read_float(Endian order) {
    return readNumber<float>("QXFile::Read_float(Endian)", order);
}
double QXFile::Read_double(Endian order) {
    return readNumber<double>("QXFile::Read_double(Endian)", order);
}

// ---- writes -----------------------------------------------------------------

bool QXFile::CheckWriteErrorState(const char* label) {
    if (!stream()) {
        QXErrorMessage(label, "No file");
        return false;
    }
    if (storage_->readOnly) {
        QXErrorMessage(label, "Read only");
        return false;
    }
    return true;
}

// Every write in this file passes through here. Problems found before writing are reported under
// checkLabel, a failed write under writeLabel with the given message. The length is in bytes.
bool QXFile::writeBytes(const char* checkLabel, const char* writeLabel, const char* message, const void* bytes,
                        int64_t length) {
    if (!CheckWriteErrorState(checkLabel)) return false;
    // Cleared before the bytes go out, so a write that fails halfway leaves no outdated length
    // behind either.
    storage_->cachedLength = -1;
    if (length <= 0) return true;
    prepareWrite();
    // Anything less than the full length counts as failure. Part of the data may then be in the
    // stream already, and writeFailed stays set in the storage shared with other code.
    if (std::fwrite(bytes, 1, size_t(length), stream()) == size_t(length)) return true;
    storage_->writeFailed = true;
    QXErrorMessage(writeLabel, message);
    return false;
}

namespace {
const char* const kStringMessage = "Could not write the string to the file.";
const char* const kNumberMessage = "Could not write the number to the file.";
}  // namespace

// Writes the characters alone, without length or terminator, so a reader must know the length from
// elsewhere. Zero bytes inside the text are written like any others.
bool QXFile::WriteString(const std::string& text) {
    const char* label = "QXFile::WriteString(string)";
    return writeBytes(label, label, kStringMessage, text.data(), int64_t(text.size()));
}

bool QXFile::WriteStringWithZero(const std::string& text) {
    const char* label = "QXFile::WriteStringWithZero(string)";
    // c_str() guarantees a zero after the last character, which the extra 1 includes: "abc" writes
    // 4 bytes.
    return writeBytes(label, label, kStringMessage, text.c_str(), int64_t(text.size()) + 1);
}

// This and the following fixed-size writes take the bytes straight from the value in memory, so
// the file gets the machine's order. The Write_ functions that take an Endian are the ones for a
// fixed order.
bool QXFile::WriteUnsignedShort(uint16_t value) {
    const char* label = "QXFile::WriteUnsignedShort(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}
bool QXFile::Write8ByteInt(int64_t value) {
    const char* label = "QXFile::Write8ByteInt(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}
bool QXFile::Write4ByteInt(int32_t value) {
    const char* label = "QXFile::Write4ByteInt(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}
bool QXFile::Write2ByteInt(int16_t value) {
    const char* label = "QXFile::Write2ByteInt(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}
bool QXFile::Write1ByteInt(int8_t value) {
    const char* label = "QXFile::Write1ByteInt(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}
bool QXFile::WriteFloat(float value) {
    const char* label = "QXFile::WriteFloat(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}
bool QXFile::WriteDouble(double value) {
    const char* label = "QXFile::WriteDouble(value)";
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}

bool QXFile::WriteRaw(const void* bytes, int64_t length) {
    // Null with length 0 passes: writeBytes then checks the file state and returns true before
    // using the pointer.
    if (length > 0 && !bytes) {
        QXErrorMessage("QXFile::WriteRaw(ptr,length)", "No data");
        return false;
    }
    return writeBytes("QXFile::WriteRaw(value)", "QXFile::WriteRaw(ptr,length)",
                      "Could not write the data to the file.", bytes, length);
}

template <class T>
bool QXFile::writeArray(const QXArray<T>& A) {
    // Kept in a local string because writeBytes receives bare pointers into it, which must stay
    // valid until the call returns.
    const std::string label = std::string("QXFile::WriteBinary(") + QXArrayTraits<T>::typeName + ")";
    // Only the elements are written, not the dimensions, so the reader must size its array itself.
    // Three doubles make 3 * 8 = 24 bytes; an empty array writes nothing and succeeds.
    return writeBytes(label.c_str(), label.c_str(), "Could not write the array to the file.", A.Data(),
                      A.Length() * int64_t(sizeof(T)));
}

bool QXFile::WriteBinary(const QXDoubleArray& A) {
    return writeArray(A);
}
bool QXFile::WriteBinary(const QXFloatArray& A) {
    return writeArray(A);
}
bool QXFile::WriteBinary(const QXIntArray& A) {
    return writeArray(A);
}
bool QXFile::WriteBinary(const QXShortIntArray& A) {
    return writeArray(A);
}
bool QXFile::WriteBinary(const QXUShortIntArray& A) {
    return writeArray(A);
}
bool QXFile::WriteBinary(const QXCharArray& A) {
    return writeArray(A);
}
bool QXFile::WriteBinary(const QXUCharArray& A) {
    return writeArray(A);
}

template <class T>
bool QXFile::writeNumber(const char* label, T value, Endian order) {
    // The value is a copy, so swapping it in place leaves the caller's number as it was.
    if (needsSwap(order)) swapValue(value);
    return writeBytes(label, label, kNumberMessage, &value, sizeof value);
}

bool QXFile::Write_int32(int32_t value, Endian order) {
    return writeNumber("QXFile::Write_int32(value,Endian)", value, order);
}
bool QXFile::Write_uint32(uint32_t value, Endian order) {
    return writeNumber("QXFile::Write_uint32(value,Endian)", value, order);
}
bool QXFile::Write_int64(int64_t value, Endian order) {
    return writeNumber("QXFile::Write_int64(value,Endian)", value, order);
}
bool QXFile::Write_float(float value, Endian order) {
    return writeNumber("QXFile::Write_float(value,Endian)", value, order);
}
bool QXFile::Write_double(double value, Endian order) {
    return writeNumber("QXFile::Write_double(value,Endian)", value, order);
}
