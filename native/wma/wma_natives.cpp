// Natives of the message connection and its receiver thread over the
// messaging core (native/wma/wma.h): they unpack the Java arguments and fill
// the receiver's record. A failed send throws IOException with the core's
// message; a refused segment answers 0.
#include <cstdint>
#include <cstring>
#include <string>

#include "generated/rom_layout.h"
#include "native/wma/wma.h"
#include "vm/async_call.h"
#include "vm/native_call_state.h"
#include "layout/object_layout.h"
#include "vm/upcalls.h"

using namespace vylo;
namespace receiver = vylo::romlayout::SmsReceiver;

namespace {

const char kIOException[] = "java/io/IOException";

template <typename T>
T& fieldOf(ObjectHeader* object, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(object) + offset);
}

const uint16_t* charsOf(const StringObject* s) { return s == nullptr ? nullptr : stringChars(s); }
int32_t countOf(const StringObject* s) { return s == nullptr ? 0 : s->count; }

// The core's message outlives its std::string: a throw skips destructors.
char sendError[128];

int32_t answerSend(int32_t result, const std::string& error) {
  if (result >= 0) return result;
  std::strncpy(sendError, error.c_str(), sizeof sendError - 1);
  sendError[sizeof sendError - 1] = '\0';
  return -1;
}

// Copies the record into the receiver's fields. A sender longer than the
// receiver's array gets an array of its length; the body always gets its own.
void fillRecord(ObjectHeader* self, const wma::SmsMessageRecord& m) {
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&self);
  auto* address = fieldOf<ArrayObject*>(self, receiver::field_addressBytes);
  int32_t addressLength = m.addressLength < 0 ? 0 : m.addressLength;
  if (address == nullptr || address->length < addressLength) {
    address = Vylo_NewByteArray(addressLength);
    fieldOf<ArrayObject*>(self, receiver::field_addressBytes) = address;
  }
  std::memcpy(arrayData<uint8_t>(address), m.address, static_cast<size_t>(addressLength));
  ArrayObject* body = Vylo_NewByteArray(m.bodyLength);
  std::memcpy(arrayData<uint8_t>(body), m.body, m.bodyLength);
  fieldOf<ArrayObject*>(self, receiver::field_body) = body;
  fieldOf<int32_t>(self, receiver::field_addressLength) = addressLength;
  fieldOf<int32_t>(self, receiver::field_sourcePort) = m.sourcePort;
  fieldOf<int32_t>(self, receiver::field_destinationPort) = m.destinationPort;
  fieldOf<int32_t>(self, receiver::field_encoding) = wma::javaEncoding(m);
  fieldOf<int32_t>(self, receiver::field_reference) = m.reference;
  fieldOf<int32_t>(self, receiver::field_sequence) = m.sequence;
  fieldOf<int32_t>(self, receiver::field_total) = m.total;
  fieldOf<int32_t>(self, receiver::field_paced) = m.paced ? 1 : 0;
  fieldOf<int32_t>(self, receiver::field_receipt) = m.receipt;
  int64_t timestamp = wma::javaTimestamp(m);  // a long field may sit 4-aligned
  std::memcpy(&fieldOf<uint8_t>(self, receiver::field_timestamp), &timestamp, sizeof timestamp);
  NativeCalls::restoreTop(top);
}

}  // namespace

extern "C" {

int32_t vylo_native_SmsConnection_nativeSendSms(StringObject* number, int32_t sourcePort, int32_t destinationPort,
                                                int32_t encoding, StringObject* text) {
  int32_t result;
  {
    std::string error;
    result = answerSend(OPL_wma_sendSms(charsOf(number), countOf(number), sourcePort, destinationPort, encoding,
                                        charsOf(text), countOf(text), &error),
                        error);
  }
  if (result < 0) Vylo_ThrowNew(kIOException, sendError);
  return result;
}

int32_t vylo_native_SmsConnection_nativeSendWdp(StringObject* number, int32_t sourcePort, int32_t destinationPort,
                                                int32_t encoding, ArrayObject* data, int32_t length) {
  if (data == nullptr && length > 0) Vylo_ThrowByKind(0);
  if (length < 0 || (data != nullptr && length > data->length)) Vylo_ThrowByKind(20);
  const uint8_t* bytes = data == nullptr ? nullptr : arrayData<uint8_t>(data);
  int32_t result;
  {
    std::string error;
    result = answerSend(
        OPL_wma_sendWdp(charsOf(number), countOf(number), sourcePort, destinationPort, encoding, bytes, length, &error),
        error);
  }
  if (result < 0) Vylo_ThrowNew(kIOException, sendError);
  return result;
}

// 1 with the record filled; kAsyncPending while the core parks the call.
int32_t vylo_native_SmsReceiver_nativeReceive(ObjectHeader* self) {
  const wma::SmsMessageRecord* message = nullptr;
  int32_t r = OPL_wma_receive(Vylo_currentAsyncRecord(), &message);
  if (r != 1 || message == nullptr) return r == 1 ? 0 : r;
  fillRecord(self, *message);  // throws OutOfMemoryError before the core lets go of it
  OPL_wma_messageDelivered(message);
  return 1;
}

// The body array is the heap's; the core freed its copy on delivery.
void vylo_native_SmsReceiver_nativeFreeBuffer(ObjectHeader*) {}

int32_t vylo_native_SmsReceiver_nativeRegisterPort(int32_t port, int32_t flags, int32_t inboxSlots) {
  return OPL_wma_registerPort(port, flags, inboxSlots) != 0 ? 1 : 0;
}

void vylo_native_SmsReceiver_nativeReturnRoom(int32_t port) { OPL_wma_returnRoom(port); }

void vylo_native_SmsReceiver_nativeAcknowledge(int32_t receipt) { OPL_wma_acknowledge(receipt); }

void vylo_native_SmsReceiver_nativeCloseReceiver(int32_t port, int32_t flags) { OPL_wma_closeReceiver(port, flags); }

}  // extern "C"
