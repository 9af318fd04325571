// The platform's store of trusted root certificates: the files of the
// directory "roots" in the runtime's home. It lies outside the device's
// file root ("files"), so no suite can plant a root there.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vylo::platform {

struct RootCertificate {
  std::string name;  // "roots/" and the file name, for messages
  std::vector<uint8_t> der;
};

// Every plain file of home/roots whose name does not begin with ".", in
// byte order of the names, with its bytes as read: whether they are a
// certificate is the reader's concern. Empty when the directory is missing;
// a file that cannot be read is left out.
std::vector<RootCertificate> readRootCertificates();

}  // namespace vylo::platform
