// The HTTP proxy of the stand-in connection manager, from the registry
// values under the network key: "ProxyServer" ("host:port"), "ProxyUser"
// and "ProxyPassword". The server becomes a system property; the login and
// password stay here, where only the HTTP client's natives read them, so no
// suite sees them among the properties.
#include <cstdint>
#include <string>

#include "host/host_device.h"
#include "host/host_properties.h"
#include "native/net/socket_layer.h"
#include "platform/registry_file.h"
#include "vm/upcalls.h"

namespace {
// Each text is cut at 256 bytes, as the connection manager's block holds.
constexpr size_t kTextLimit = 256;
constexpr const char* kServerProperty = "com.sun.midp.io.http.proxy";

std::string login;
std::string password;

std::string textValue(const vylo::platform::RegistryFile& registry, const char* name) {
  const auto* value = registry.find(name);
  if (value == nullptr || value->binary) return std::string();
  return value->data.substr(0, kTextLimit);
}

vylo::StringObject* stringOrNull(const std::string& text) {
  return text.empty() ? nullptr : Vylo_NewStringUTF(text.c_str());
}
}  // namespace

int32_t OPL_net_readProxySettings() {
  if (vylo::net::dataConnectionStatus() != vylo::net::kStatusConnected) return 0;
  vylo::platform::RegistryFile registry(vylo::platform::RegistryFile::defaultPath());
  std::string server;
  if (registry.openKey(vylo::host::kNetworkKey, false) == vylo::platform::RegistryFile::Open::kExisted) {
    server = textValue(registry, "ProxyServer");
    login = textValue(registry, "ProxyUser");
    password = textValue(registry, "ProxyPassword");
  } else {
    login.clear();
    password.clear();
  }
  // Empty when there is no proxy: the client then connects directly. The
  // store only grows, so an unchanged value is not set again.
  const char* current = OPL_os_getProperty(kServerProperty);
  if (current == nullptr || server != current) OPL_os_setProperty(kServerProperty, server.c_str());
  return 1;
}

void OPL_net_refreshProxySettings() {
  OPL_net_acquireDataConnection();
  OPL_net_readProxySettings();
  OPL_net_releaseDataConnection();
}

extern "C" {

void vylo_native_HttpClientConnection_refreshProxy() { OPL_net_refreshProxySettings(); }

vylo::StringObject* vylo_native_HttpClientConnection_proxyLogin() { return stringOrNull(login); }

vylo::StringObject* vylo_native_HttpClientConnection_proxyPassword() { return stringOrNull(password); }

}  // extern "C"
