#pragma once
// A handle on one plain file opened through the C standard streams, shared by
// counting between copies of the handle (one thread at a time). Typed binary
// reads and writes of numbers and whole arrays, text reads of lines, words,
// separated fields and numbers, and position control. Nothing throws: every
// failure is reported through QXErrorMessage and answered with false, 0, NaN
// or an empty text. Number texts are read the same whatever the locale.
//
// A NewFile handle writes beside its path; Close() puts the new file in place
// (atomically, see platform/Files). Until then, after a failed write, or
// when the last handle goes away without Close(), an earlier file at the
// path stays as it was.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Arrays/QXCharArray.h"
#include "core/Arrays/QXDoubleArray.h"
#include "core/Arrays/QXFloatArray.h"
#include "core/Arrays/QXIntArray.h"
#include "core/Arrays/QXShortIntArray.h"
#include "core/Arrays/QXUCharArray.h"
#include "core/Arrays/QXUShortIntArray.h"
#include "core/Support/QXError.h"

struct QXFileStorage;

class QXFile {
public:
    enum OpenType : int32_t { ReadOnly = 0, ReadWrite = 1, NewFile = 2 };
    enum Endian : int32_t { NoEndianGiven = 0, LittleEndian = 1, BigEndian = 2 };

    QXFile();
    QXFile(const std::string& name, OpenType type);
    QXFile(const std::string& name, Endian endian, OpenType type);
    QXFile(const QXFile& other);
    QXFile& operator=(const QXFile& other);
    ~QXFile();

    static Endian EndianForMachine();
    static bool RunningOnBigEndianMachine();
    static bool CanOpen(const std::string& name, OpenType type);

    // ---- state and position ----
    bool IsOpen() const;
    bool IsReadOnly() const;
    Endian EndianType() const;
    const std::string& Name() const;
    int64_t Position() const;
    void SetPosition(int64_t position);
    void MovePosition(int64_t offset);
    void MoveToEnd();
    bool AtEndOfFile() const;
    void Flush();
    void Close();
    bool Reopen();
    FILE* FILEForReading();
    // Forgets the cached length: the caller is about to write through the stream.
    FILE* FILEForWriting();
    int64_t Length();
    // Moves onto the next byte equal to `character`; unmoved when there is none.
    bool Find(char character);
    void pinfo() const;

    // ---- binary reads (machine order) ----
    bool ReadBinary(QXMutableCharArray& A, int64_t length);
    bool ReadBinary(QXMutableCharArray& A);
    bool ReadBinary(QXMutableUCharArray& A, int64_t start, int64_t length);
    bool ReadBinary(QXMutableUCharArray& A, int64_t length);
    bool ReadBinary(QXMutableUCharArray& A);
    bool ReadBinary(QXMutableDoubleArray& A);
    bool ReadBinary(QXMutableDoubleArray& A, const QXRange& range);
    bool ReadBinary(QXMutableFloatArray& A);
    bool ReadBinary(QXMutableIntArray& A);
    bool ReadBinary(QXMutableIntArray& A, const QXRange& range);
    bool ReadBinary(QXMutableShortIntArray& A);
    bool ReadBinary(QXMutableUShortIntArray& A);
    QXMutableDoubleArray ReadFortranBinary();
    bool ReadCharacters(char* buffer, int64_t length);
    std::string ReadString(int64_t length);
    uint16_t ReadUnsignedShort();

    // ---- binary numbers in a given byte order ----
    int32_t Read_int32(Endian order);
    uint32_t Read_uint32(Endian order);
    int64_t Read_int64(Endian order);
    float Read_float(Endian order);
    double Read_double(Endian order);

    // ---- text reads ----
    // The next line without its end ("\n", "\r\n", "\r" or a zero byte); a
    // negative maxLength means no limit.
    std::string ReadLine(int64_t maxLength = -1);
    std::string NextWord();
    std::string PeekNextWord();
    double ReadNumberWithSeparator(char separator, bool& failed, bool& endOfLine);
    std::string ReadStringWithSeparator(char separator, bool& failed, bool& endOfLine);
    bool ReadAscii(QXMutableDoubleArray& A);
    bool ReadAscii(QXMutableFloatArray& A);
    bool ReadAscii(QXMutableIntArray& A);
    double ReadAsciiNumber();
    int CharacterAtCurrentPosition();

    // ---- writes (machine order unless an order is given) ----
    bool CheckWriteErrorState(const char* label);
    bool WriteString(const std::string& text);
    bool WriteStringWithZero(const std::string& text);
    bool WriteUnsignedShort(uint16_t value);
    bool Write8ByteInt(int64_t value);
    bool Write4ByteInt(int32_t value);
    bool Write2ByteInt(int16_t value);
    bool Write1ByteInt(int8_t value);
    bool WriteFloat(float value);
    bool WriteDouble(double value);
    bool WriteRaw(const void* bytes, int64_t length);
    bool WriteBinary(const QXDoubleArray& A);
    bool WriteBinary(const QXFloatArray& A);
    bool WriteBinary(const QXIntArray& A);
    bool WriteBinary(const QXShortIntArray& A);
    bool WriteBinary(const QXUShortIntArray& A);
    bool WriteBinary(const QXCharArray& A);
    bool WriteBinary(const QXUCharArray& A);
    bool Write_int32(int32_t value, Endian order);
    bool Write_uint32(uint32_t value, Endian order);
    bool Write_int64(int64_t value, Endian order);
    bool Write_float(float value, Endian order);
    bool Write_double(double value, Endian order);

private:
    FILE* stream() const;
    // Reports "No file" under the label when there is no stream.
    bool noFile(const char* label) const;
    // A stream open for update needs a seek between reading and writing.
    void prepareRead();
    void prepareWrite();
    bool readBlock(const char* label, void* into, size_t size, int64_t count);
    template <class T>
    bool readArray(const char* label, QXMutableArray<T>& A);
    template <class T>
    bool readArrayRange(const char* label, QXMutableArray<T>& A, const QXRange& range);
    bool readUChars(QXMutableUCharArray& A, int64_t start, int64_t length);
    template <class T>
    T readNumber(const char* label, Endian order);
    bool writeBytes(const char* checkLabel, const char* writeLabel, const char* message, const void* bytes,
                    int64_t length);
    template <class T>
    bool writeArray(const QXArray<T>& A);
    template <class T>
    bool writeNumber(const char* label, T value, Endian order);
    int getByte();
    void ungetByte(int c);
    // After a "\r" just read, takes a "\n" that follows: "\r\n" is one line end.
    void takeNewlineAfterReturn(int c);
    // After a separated field ended by the byte end: sets endOfLine at a line
    // end (spaces before it allowed when they are not the separator); false
    // when other text follows the spaces, which is left unread.
    bool finishField(int end, int separator, bool& endOfLine);
    template <class T>
    bool readAsciiArray(const char* label, QXMutableArray<T>& A, bool retryOnce);
    // One number written as text at the current position, after white space.
    enum class Scan { Number, NotANumber, EndOfFile };
    template <class T>
    Scan scanNumber(T& value);

    QXFileStorage* storage_;
};
