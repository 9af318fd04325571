// What the host takes from the platform layer: the single-instance lock and socket,
// device paths, the registry file and the language identifier.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "platform/event.h"
#include "platform/home_dir.h"
#include "platform/language_id.h"
#include "platform/registry_file.h"
#include "platform/single_instance.h"
#include "tests/unit/host_home.h"

namespace vylo::platform {
namespace {

// What the receiver saw, and the answer it is to give. The test thread waits on the event before
// it reads the fields.
struct Received {
  uint32_t kind = 0;
  std::string payload;
  bool take = true;  // the receiver's answer
  Event done{true, false};
};

bool receive(uint32_t kind, const std::string& payload, void* user) {
  auto* r = static_cast<Received*>(user);
  r->kind = kind;
  r->payload = payload;
  // Set after both fields are written, so a test woken by it finds the whole request.
  r->done.set();
  return r->take;
}

// A plain file lies where the socket belongs. Binding to an existing path fails, so listening
// succeeds only if the leftover is removed first.
TEST(SingleInstance, FirstRemovesAStaleSocketAndTakesRequestsOfTheSecond) {
  testing::ScratchHome home;
  std::ofstream(home.path() + "/vylo.socket") << "left by a crash";
  SingleInstance first(home.path());
  ASSERT_EQ(first.acquire(), SingleInstance::Role::kFirst);
  Received received;
  ASSERT_TRUE(first.listen(receive, &received));
  struct stat st;
  ASSERT_EQ(stat(first.socketPath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A second object on the same home is refused the lock even within one process, which lets one
  // test play both instances.
  SingleInstance second(home.path());
  ASSERT_EQ(second.acquire(), SingleInstance::Role::kSecond);
  ASSERT_EQ(second.send(0x8002, "http://h/a b.jad"), SingleInstance::Answer::kTaken);
  ASSERT_TRUE(received.done.wait(10000));
  EXPECT_EQ(received.kind, 0x8002u);
  EXPECT_EQ(received.payload, "http://h/a b.jad");

  // Bounded and without zero bytes: refused, and the receiver hears nothing.
  EXPECT_EQ(second.send(0x8002, std::string(SingleInstance::kMaxPayload + 1, 'u')), SingleInstance::Answer::kRefused);
  // The explicit length of 15 (9 for the URL, 1 for the zero, 5 for the tail) keeps the zero byte;
  // built from the bare literal, the string would end before it.
  EXPECT_EQ(second.send(0x8002, std::string("http://h/\0-Dx=y", 15)), SingleInstance::Answer::kRefused);
  EXPECT_EQ(second.send(0x8002, std::string(SingleInstance::kMaxPayload, 'u')), SingleInstance::Answer::kTaken);
  ASSERT_TRUE(received.done.wait(10000));
  EXPECT_EQ(received.payload.size(), SingleInstance::kMaxPayload);

  // The answer is the receiver's own: a request it does not take is refused.
  received.take = false;
  // Kind 0 replaces the 0x8002 of the request before, so the check below proves that the receiver
  // was asked and its own answer came back.
  EXPECT_EQ(second.send(0, ""), SingleInstance::Answer::kRefused);
  ASSERT_TRUE(received.done.wait(10000));
  EXPECT_EQ(received.kind, 0u);
}

// A first instance that hangs up without answering (it died while reading)
// is no answer: the request is not taken for done.
TEST(SingleInstance, AFirstThatHangsUpWithoutAnsweringGivesNoAnswer) {
  testing::ScratchHome home;
  // Takes the lock but does not listen, which leaves the socket path free for the test's own
  // listener.
  SingleInstance holder(home.path());
  ASSERT_EQ(holder.acquire(), SingleInstance::Role::kFirst);
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", holder.socketPath().c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  // The socket already listens before this thread starts, so the sender can connect at once. The
  // thread reads the two header words and closes without writing an answer byte.
  std::thread hangUp([listener] {
    int connection = accept(listener, nullptr, nullptr);
    uint32_t header[2];
    (void)!read(connection, header, sizeof header);
    close(connection);
  });
  SingleInstance second(home.path());
  EXPECT_EQ(second.send(0x8002, "http://h/a.jad"), SingleInstance::Answer::kNoAnswer);
  hangUp.join();
  close(listener);
}

TEST(SingleInstance, AHeaderClaimingTooManyBytesIsRefusedWithoutReading) {
  testing::ScratchHome home;
  SingleInstance first(home.path());
  ASSERT_EQ(first.acquire(), SingleInstance::Role::kFirst);
  Received received;
  ASSERT_TRUE(first.listen(receive, &received));
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", first.socketPath().c_str());
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The header is the kind, then the payload length. No payload follows the claimed 2147483647
  // bytes, so a receiver that waited for them would not answer.
  uint32_t header[2] = {0x8002, 0x7fffffff};
  ASSERT_EQ(write(fd, header, sizeof header), static_cast<ssize_t>(sizeof header));
  // Starts at a value that is no expected answer, so the 0 checked below must have come from the
  // socket.
  uint8_t answer = 9;
  ASSERT_EQ(read(fd, &answer, 1), 1);
  EXPECT_EQ(answer, 0);
  close(fd);
  // A wait of 0 only polls: the request was turned down before it reached the receiver.
  EXPECT_FALSE(received.done.wait(0));
}

TEST(SingleInstance, LockReleasedWithTheFirstInstance) {
  testing::ScratchHome home;
  {
    // The inner scope destroys the first instance, and with it the lock, before the next one asks.
    SingleInstance first(home.path());
    ASSERT_EQ(first.acquire(), SingleInstance::Role::kFirst);
  }
  SingleInstance next(home.path());
  EXPECT_EQ(next.acquire(), SingleInstance::Role::kFirst);
  EXPECT_EQ(SingleInstance("").acquire(), SingleInstance::Role::kFailed);
}

TEST(HostHome, DevicePathsLiveUnderTheHome) {
  testing::ScratchHome home;
  EXPECT_EQ(homeDirectory(), home.path());
  EXPECT_EQ(fileRootDirectory(), home.path() + "/files");
  EXPECT_EQ(devicePath("\\Windows\\appdb\\selector.utf"), home.path() + "/files/Windows/appdb/selector.utf");
  EXPECT_EQ(devicePath("/Windows/VPreinstall/"), home.path() + "/files/Windows/VPreinstall/");
  // Mapping a path creates nothing: -1 means nothing is there, 2 a directory.
  EXPECT_EQ(pathKind(devicePath("/Windows/")), -1);
  EXPECT_EQ(pathKind(home.path()), 2);
  EXPECT_GT(freePhysicalMemory(), 0u);
}

// A missing file fails to open without the create flag. Of the three values under the first key,
// "bad" is left out because "0g" is not hexadecimal, which leaves two.
TEST(HostRegistry, KeysValuesAndCreation) {
  testing::ScratchHome home;
  RegistryFile registry(home.path() + "/registry");
  EXPECT_EQ(registry.openKey("K\\A", false), RegistryFile::Open::kFailed);
  std::ofstream(home.path() + "/registry") << "# comment\n[K\\A]\nname=some value\nbin=hex:00ff\nbad=hex:0g\n[K\\B]\nother=1";
  ASSERT_EQ(registry.openKey("K\\A", false), RegistryFile::Open::kExisted);
  ASSERT_EQ(registry.values().size(), 2u);
  EXPECT_EQ(registry.find("name")->data, "some value");
  EXPECT_TRUE(registry.find("bin")->binary);
  EXPECT_EQ(registry.find("bin")->data, std::string("\0\xff", 2));
  EXPECT_EQ(registry.openKey("K\\C", true), RegistryFile::Open::kCreated);
  EXPECT_EQ(registry.openKey("K\\C", false), RegistryFile::Open::kExisted);
  ASSERT_EQ(registry.openKey("K\\B", false), RegistryFile::Open::kExisted);
  EXPECT_EQ(registry.find("other")->data, "1");  // the appended key did not join its last line
}

// The low ten bits name the language and the bits above them the region: 0xc0c and 0x40c share
// 0x0c, French, with regions 3 and 1. Australian English gets the identifier of US English, and
// "C" gives 0.
TEST(HostLanguage, LocaleNamesMapToIdentifiers) {
  EXPECT_EQ(languageIdOfLocaleName("zh_HK.UTF-8"), 0xc04);
  EXPECT_EQ(languageIdOfLocaleName("fr_CA"), 0xc0c);
  EXPECT_EQ(languageIdOfLocaleName("fr"), 0x40c);
  EXPECT_EQ(languageIdOfLocaleName("en_AU.UTF-8"), 0x409);
  EXPECT_EQ(languageIdOfLocaleName("C"), 0);
  // The variable is read as hexadecimal without a prefix, and is removed again so that it does not
  // reach later tests.
  setenv("VYLO_LANGID", "0c04", 1);
  EXPECT_EQ(defaultLanguageId(), 0xc04);
  unsetenv("VYLO_LANGID");
}

}  // namespace
}  // namespace vylo::platform
