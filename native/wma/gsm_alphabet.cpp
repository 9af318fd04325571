// The GSM 7-bit default alphabet and its extension table.
#include "native/wma/wma_internal.h"

namespace vylo::wma {

namespace {

// The default alphabet by septet; 0x1B is the escape. Sends treat U+00A1
// and U+00A4 as having no code, as the Java side does; reads map them.
const uint16_t kDefaultAlphabet[128] = {
    0x0040, 0x00A3, 0x0024, 0x00A5, 0x00E8, 0x00E9, 0x00F9, 0x00EC,  // @ £ $ ¥ è é ù ì
    0x00F2, 0x00C7, 0x000A, 0x00D8, 0x00F8, 0x000D, 0x00C5, 0x00E5,  // ò Ç LF Ø ø CR Å å
    0x0394, 0x005F, 0x03A6, 0x0393, 0x039B, 0x03A9, 0x03A0, 0x03A8,  // Δ _ Φ Γ Λ Ω Π Ψ
    0x03A3, 0x0398, 0x039E, 0x0020, 0x00C6, 0x00E6, 0x00DF, 0x00C9,  // Σ Θ Ξ (esc) Æ æ ß É
    0x0020, 0x0021, 0x0022, 0x0023, 0x00A4, 0x0025, 0x0026, 0x0027,  //   ! " # ¤ % & '
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x00A1, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // ¡ A-G
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x00C4, 0x00D6, 0x00D1, 0x00DC, 0x00A7,  // X Y Z Ä Ö Ñ Ü §
    0x00BF, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // ¿ a-g
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x00E4, 0x00F6, 0x00F1, 0x00FC, 0x00E0,  // x y z ä ö ñ ü à
};

struct Extension {
  uint8_t code;
  uint16_t unit;
};
// Form feed (0x0A) is left out: sends treat it as not encodable.
const Extension kExtensions[] = {{0x14, '^'}, {0x28, '{'}, {0x29, '}'}, {0x2F, '\\'}, {0x3C, '['},
                                 {0x3D, '~'}, {0x3E, ']'}, {0x40, '|'},  {0x65, 0x20AC}};

int32_t defaultCode(uint16_t unit) {
  if (unit == 0x00A1 || unit == 0x00A4) return -1;
  for (int32_t code = 0; code < 128; code++) {
    if (code != kGsmEscape && kDefaultAlphabet[code] == unit) return code;
  }
  return -1;
}

int32_t extensionCode(uint16_t unit) {
  for (const Extension& e : kExtensions) {
    if (e.unit == unit) return e.code;
  }
  return -1;
}

}  // namespace

int32_t gsmSeptetsOf(uint16_t unit) {
  if (defaultCode(unit) >= 0) return 1;
  return extensionCode(unit) >= 0 ? 2 : 0;
}

void appendGsmSeptets(uint16_t unit, std::vector<uint8_t>* septets) {
  int32_t code = defaultCode(unit);
  if (code >= 0) {
    septets->push_back(static_cast<uint8_t>(code));
    return;
  }
  septets->push_back(kGsmEscape);
  septets->push_back(static_cast<uint8_t>(extensionCode(unit)));
}

std::vector<uint16_t> decodeGsmSeptets(const uint8_t* septets, int32_t count) {
  std::vector<uint16_t> units;
  for (int32_t i = 0; i < count; i++) {
    uint8_t code = septets[i] & 0x7F;
    if (code != kGsmEscape) {
      units.push_back(kDefaultAlphabet[code]);
      continue;
    }
    if (++i >= count) {
      units.push_back(' ');
      break;
    }
    uint8_t next = septets[i] & 0x7F;
    uint16_t unit = next == 0x0A ? 0x000C : kDefaultAlphabet[next];
    for (const Extension& e : kExtensions) {
      if (e.code == next) unit = e.unit;
    }
    units.push_back(unit);
  }
  return units;
}

}  // namespace vylo::wma
