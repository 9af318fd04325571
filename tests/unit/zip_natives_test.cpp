// Natives of com.vylo.zip, called as compiled code calls them (after a
// register save), over a VM started on the ROM image of this binary: the
// range checks in front of zlib, the fields the streams report through,
// release, and the CRC-32.
#include <gtest/gtest.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "classes/class_registry.h"
#include "generated/rom_layout.h"
#include "native/file/vylo_zip.h"
#include "tests/unit/kernel_fixture.h"
#include "vm/host_text.h"
#include "vm/type_check.h"
#include "vm/vm_start.h"

extern "C" {
int32_t vylo_native_ZipArchive_crc32(vylo::ArrayObject*, int32_t, int32_t);
int32_t vylo_native_ZipArchive_crc32Continued(int32_t, vylo::ArrayObject*, int32_t, int32_t);
int32_t vylo_native_InflaterInputStream_nativeCreate();
// The result is 0 while the stream can go on and 1 once its end is reached. The byte counts of a
// call come back in fields of the object passed first, so a caller reads them there after each
// call to move its input position on.
int32_t vylo_native_InflaterInputStream_nativeInflate(vylo::ObjectHeader*, int32_t, vylo::ArrayObject*, int32_t,
                                                      int32_t, vylo::ArrayObject*, int32_t, int32_t);
void vylo_native_InflaterInputStream_nativeEnd(int32_t);
int32_t vylo_native_DeflaterOutputStream_nativeCreate();
int32_t vylo_native_DeflaterOutputStream_nativeDeflate(vylo::ObjectHeader*, int32_t, vylo::ArrayObject*, int32_t,
                                                       int32_t, vylo::ArrayObject*, int32_t, int32_t, int32_t);
void vylo_native_DeflaterOutputStream_nativeEnd(int32_t);
}

namespace vylo {
namespace {

using testing::thrownBy;
namespace inflater = romlayout::InflaterInputStream;
namespace deflater = romlayout::DeflaterOutputStream;

class ZipNativesTest : public ::testing::Test {
 protected:
  // Each test gets its own VM, and a failed start ends the test before its body runs.
  void SetUp() override { ASSERT_EQ(VM::start(0, nullptr), 0); }
  void TearDown() override { VM::shutdown(); }

  // An instance without its constructor run, so off the cleanup list.
  static ObjectHeader* instanceOf(const char* name) {
    ClassDescriptor* cls = ClassRegistry::findByName(name, true);
    // Null when the class is not found or the object cannot be allocated; callers assert on it
    // before they touch a field.
    return cls == nullptr ? nullptr : Heap::newObjectOrNull(cls);
  }
  // The offset is in bytes from the start of the object, as the romlayout constants give it. A
  // reference is returned so that a test can also store into the field, as the cleanup test does
  // with the stream handle.
  static int32_t& field(ObjectHeader* object, int offset) {
    return *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(object) + offset);
  }
  static ArrayObject* bytes(const std::vector<uint8_t>& values) {
    ArrayObject* a = Heap::newArrayOrNull(static_cast<int32_t>(values.size()), KnownClass::ByteArray);
    std::copy(values.begin(), values.end(), arrayData<uint8_t>(a));
    return a;
  }
  // Gives the simple class name of what f throws, or an empty string when it throws nothing. The
  // tests therefore compare the exact class: a subclass or superclass of the expected exception
  // fails them.
  template <typename F>
  static std::string thrownName(F&& f) {
    ObjectHeader* e = thrownBy(std::forward<F>(f));
    if (e == nullptr) return "";
    auto* name = reinterpret_cast<const StringObject*>(e->vtable->klass->name);
    std::string out;
    // Narrows each 16-bit character to one byte, which is enough for class names in ASCII.
    for (int32_t i = 0; i < name->count; i++) out.push_back(static_cast<char>(stringChars(name)[i]));
    // "java.io.IOException" becomes "IOException". For a name without a dot, rfind gives npos, and
    // npos + 1 wraps to 0, so the whole name is kept.
    return out.substr(out.rfind('.') + 1);
  }
  static size_t mallocInUse() { return mallinfo2().uordblks; }
};

// "hello hello hello" deflated raw by zlib itself.
std::vector<uint8_t> helloDeflated() {
  const char* text = "hello hello hello";
  z_stream stream{};
  // Negative window bits select raw deflate: a 32 KB window with no zlib header or checksum around
  // the data.
  EXPECT_EQ(deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<uint8_t> out(64);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text));
  stream.avail_in = 17;
  stream.next_out = out.data();
  stream.avail_out = 64;
  // Z_STREAM_END from this single call shows that the 64 bytes were enough for the whole stream.
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(64 - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

// One call's input and output ranges. In the table below the first five entries break only the
// input range and the last five only the output range, so each check is tried alone. 30 + 3 ends
// one past 32, and offset 33 is refused even with length 0. 0x7fffffff + 2 wraps to a negative
// number in 32 bits, so a plain test of offset + length against 32 would let it through.
struct Range {
  int32_t inputOffset, inputLength, outputOffset, outputLength;
};
// Arrays of 32 bytes in and 32 out.
const Range kBadRanges[] = {
    {-1, 4, 0, 32}, {0, 33, 0, 32}, {30, 3, 0, 32}, {0, -1, 0, 32}, {33, 0, 0, 32},
    {0, 4, -1, 8},  {0, 4, 0, 33},  {0, 4, 31, 2},  {0, 4, 0, -8},  {0, 4, 0x7fffffff, 2},
};

TEST_F(ZipNativesTest, InflateChecksBothRangesBeforeZlibSeesThem) {
  ObjectHeader* self = instanceOf("com.vylo.zip.InflaterInputStream");
  ASSERT_NE(self, nullptr);
  std::vector<uint8_t> hello = helloDeflated();
  // Pads with zeros to the array size kBadRanges counts on. The deflated text is shorter, and
  // inflation stops at its end mark before the padding matters.
  hello.resize(32);
  ArrayObject* input = bytes(hello);
  ArrayObject* output = bytes(std::vector<uint8_t>(32));
  int32_t stream = vylo_native_InflaterInputStream_nativeCreate();
  ASSERT_NE(stream, 0);
  for (const Range& r : kBadRanges) {
    EXPECT_EQ(thrownName([&] {
                vylo_native_InflaterInputStream_nativeInflate(self, stream, input, r.inputOffset, r.inputLength, output,
                                                              r.outputOffset, r.outputLength);
              }),
              "ArrayIndexOutOfBoundsException")
        << r.inputOffset << " " << r.inputLength << " " << r.outputOffset << " " << r.outputLength;
  }
  // Inflate refuses a null input even with length 0, whereas deflate below accepts one.
  EXPECT_EQ(thrownName([&] { vylo_native_InflaterInputStream_nativeInflate(self, stream, nullptr, 0, 0, output, 0, 1); }),
            "NullPointerException");
  EXPECT_EQ(thrownName([&] { vylo_native_InflaterInputStream_nativeInflate(self, stream, input, 0, 1, nullptr, 0, 1); }),
            "NullPointerException");
  EXPECT_EQ(thrownName([&] { vylo_native_InflaterInputStream_nativeInflate(self, 0, input, 0, 1, output, 0, 1); }),
            "IOException");
  // Nothing reached the stream: it inflates from the start, 5 bytes a call.
  std::string text;
  int32_t position = 0, result = 0;
  // Any result but 0 ends the loop, so an error stops it too and shows in the check for 1. At 5
  // bytes a call the 17 bytes need at least four rounds. The output offset 3 must match the + 3
  // where the text is read back.
  while (result == 0) {
    result = vylo_native_InflaterInputStream_nativeInflate(self, stream, input, position, 32 - position, output, 3, 5);
    position += field(self, inflater::field_consumed);
    text.append(reinterpret_cast<char*>(arrayData<uint8_t>(output)) + 3, field(self, inflater::field_produced));
  }
  EXPECT_EQ(result, 1);
  EXPECT_EQ(text, "hello hello hello");
  // The handle was never stored in the object's stream field, so the test has to end the stream
  // itself.
  vylo_native_InflaterInputStream_nativeEnd(stream);
}

TEST_F(ZipNativesTest, DeflateChecksItsRangesAndFlushMode) {
  ObjectHeader* self = instanceOf("com.vylo.zip.DeflaterOutputStream");
  ASSERT_NE(self, nullptr);
  ArrayObject* input = bytes(std::vector<uint8_t>(32, 'a'));
  ArrayObject* output = bytes(std::vector<uint8_t>(32));
  int32_t stream = vylo_native_DeflaterOutputStream_nativeCreate();
  ASSERT_NE(stream, 0);
  for (const Range& r : kBadRanges) {
    EXPECT_EQ(thrownName([&] {
                vylo_native_DeflaterOutputStream_nativeDeflate(self, stream, input, r.inputOffset, r.inputLength, output,
                                                               r.outputOffset, r.outputLength, Z_NO_FLUSH);
              }),
              "ArrayIndexOutOfBoundsException")
        << r.inputOffset << " " << r.inputLength << " " << r.outputOffset << " " << r.outputLength;
  }
  // zlib defines 5 (Z_BLOCK) and 6 (Z_TREES) as flush modes, but the native takes neither;
  // Z_FINISH, which is 4, is accepted below.
  for (int32_t mode : {-1, 5, 6}) {
    EXPECT_EQ(thrownName([&] { vylo_native_DeflaterOutputStream_nativeDeflate(self, stream, input, 0, 4, output, 0, 32, mode); }),
              "IllegalArgumentException");
  }
  EXPECT_EQ(thrownName([&] { vylo_native_DeflaterOutputStream_nativeDeflate(self, 0, input, 0, 4, output, 0, 32, 0); }),
            "IOException");
  // No input may come as a null array; then the stream finishes, all of
  // 32 'a's, in the given output range.
  int32_t result = vylo_native_DeflaterOutputStream_nativeDeflate(self, stream, input, 0, 32, output, 0, 32, Z_NO_FLUSH);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(field(self, deflater::field_consumed), 32);
  // 4 + 28 ends exactly at the array's 32 bytes. Only this call's output is inflated below, which
  // relies on the first call having written none: with Z_NO_FLUSH zlib holds so little input in
  // its own buffers.
  result = vylo_native_DeflaterOutputStream_nativeDeflate(self, stream, nullptr, 0, 0, output, 4, 28, Z_FINISH);
  EXPECT_EQ(result, 1);
  int32_t produced = field(self, deflater::field_produced);
  ASSERT_GT(produced, 0);
  z_stream check;
  ASSERT_EQ(Vylo_inflateInit(&check, 0), 0);
  // Larger than the 32 bytes expected, so surplus output would show in the comparison instead of
  // being cut off.
  std::vector<uint8_t> back(40);
  int32_t consumed = 0, made = 0;
  EXPECT_EQ(Vylo_inflate(&check, arrayData<uint8_t>(output) + 4, produced, back.data(), 40, &consumed, &made), 1);
  EXPECT_EQ(std::string(back.begin(), back.begin() + made), std::string(32, 'a'));
  Vylo_inflateEnd(&check);
  vylo_native_DeflaterOutputStream_nativeEnd(stream);
}

// What the collector does with a dead stream: Cleanup.finalize, which is
// the release native.
TEST_F(ZipNativesTest, CleanupOfAStreamLeftOpenFreesItsZlibStreamOnce) {
  // The finalizer is given only the object, so the handle has to sit in the field at streamField
  // before the call.
  struct Kind {
    const char* name;
    int32_t (*create)();
    int streamField;
  } kinds[] = {
      {"com.vylo.zip.InflaterInputStream", vylo_native_InflaterInputStream_nativeCreate, inflater::field_stream},
      {"com.vylo.zip.DeflaterOutputStream", vylo_native_DeflaterOutputStream_nativeCreate, deflater::field_stream},
  };
  ClassDescriptor* cleanup = KnownClasses::get(KnownClass::Cleanup);
  for (const Kind& k : kinds) {
    ObjectHeader* self = instanceOf(k.name);
    ASSERT_NE(self, nullptr);
    EXPECT_TRUE(self->vtable->klass->flags & cls::kCleanup) << k.name;
    InterfaceTable* table = TypeCheck::interfaceTable(self, cleanup);
    ASSERT_NE(table, nullptr);
    size_t before = mallocInUse();
    field(self, k.streamField) = k.create();
    ASSERT_NE(field(self, k.streamField), 0);
    size_t open = mallocInUse();
    EXPECT_EQ(callJava(table->methods[0], reinterpret_cast<uint32_t>(self)), nullptr);
    size_t released = mallocInUse();
    // If the first call left the old handle in the field, this one would release the same stream
    // twice.
    EXPECT_EQ(callJava(table->methods[0], reinterpret_cast<uint32_t>(self)), nullptr);  // nothing left to end
    size_t again = mallocInUse();
    EXPECT_EQ(field(self, k.streamField), 0);
    // zlib's state is kilobytes. The allocator's caches make one round's
    // figures depend on what the process did before, so a hundred rounds
    // show that nothing stays behind: a leaked z_stream alone would add
    // over 5 KB.
    EXPECT_GT(open, before + 4096) << k.name;
    EXPECT_LT(released, open - 4096) << k.name;
    EXPECT_EQ(again, released) << k.name;
    for (int round = 0; round < 100; round++) {
      field(self, k.streamField) = k.create();
      EXPECT_EQ(callJava(table->methods[0], reinterpret_cast<uint32_t>(self)), nullptr);
    }
    // The slack of 1024 bytes is for the whole hundred rounds, so even 11 bytes left behind in
    // each would exceed it.
    EXPECT_LE(mallocInUse(), released + 1024) << k.name;
  }
}

TEST_F(ZipNativesTest, Crc32OfARangeOrIndexOutOfBounds) {
  std::vector<uint8_t> digits = {'x', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'x'};
  ArrayObject* array = bytes(digits);
  // Offset 1 and length 9 leave out the 'x' at both ends, and the CRC-32 of "123456789" is the
  // well-known check value. As an int32_t it is negative, hence the cast.
  EXPECT_EQ(static_cast<uint32_t>(vylo_native_ZipArchive_crc32(array, 1, 9)), 0xCBF43926u);
  // An empty range right at the end is allowed and gives 0; {12, 0} below, one further, is not.
  EXPECT_EQ(vylo_native_ZipArchive_crc32(array, 11, 0), 0);
  EXPECT_EQ(static_cast<uint32_t>(vylo_native_ZipArchive_crc32(array, 0, 11)), Vylo_crc32(0, digits.data(), 11));
  struct {
    int32_t offset, length;
  } bad[] = {{-1, 1}, {0, 12}, {10, 2}, {0, -1}, {12, 0}, {0x7fffffff, 1}};
  for (auto [offset, length] : bad) {
    EXPECT_EQ(thrownName([&] { vylo_native_ZipArchive_crc32(array, offset, length); }), "IndexOutOfBoundsException")
        << offset << " " << length;
  }
  EXPECT_EQ(thrownName([&] { vylo_native_ZipArchive_crc32(nullptr, 0, 0); }), "NullPointerException");
}

TEST_F(ZipNativesTest, Crc32ContinuedOverPiecesIsTheCrc32OfTheWhole) {
  std::vector<uint8_t> digits = {'x', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'x'};
  ArrayObject* array = bytes(digits);
  int32_t crc = 0;
  // The pieces start at 1, 5 and 9 with lengths 4, 4 and 1, the last cut by min(4, 10 - 9). Each
  // result is passed in as the next call's start value, beginning from 0.
  for (int32_t at = 1; at < 10; at += 4) crc = vylo_native_ZipArchive_crc32Continued(crc, array, at, std::min(4, 10 - at));
  EXPECT_EQ(static_cast<uint32_t>(crc), 0xCBF43926u);
  EXPECT_EQ(vylo_native_ZipArchive_crc32Continued(crc, array, 11, 0), crc);
  EXPECT_EQ(thrownName([&] { vylo_native_ZipArchive_crc32Continued(0, array, 10, 2); }), "IndexOutOfBoundsException");
}

}  // namespace
}  // namespace vylo
