// The picture programs' native: an image's surface encoded as PNG by the
// window system's writer and compared, pixel for pixel, with a golden PNG
// of the run's home (golden/NAME.png). With VYLO_PICTURES_OUT set the
// picture is written to that folder instead, to make or inspect goldens.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "native/graphics/image_fields.h"
#include "platform/wsys/png_writer.h"
#include "vm/upcalls.h"

namespace {

uint32_t bigEndian(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Width, height and the inflated rows of a PNG; false when it is not one.
bool rawRows(const std::vector<uint8_t>& png, uint32_t* w, uint32_t* h, std::vector<uint8_t>* rows) {
  if (png.size() < 33) return false;
  std::vector<uint8_t> idat;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t length = bigEndian(&png[at]);
    if (length > png.size() - at - 12) return false;
    const std::string type(reinterpret_cast<const char*>(&png[at + 4]), 4);
    const uint8_t* data = &png[at + 8];
    if (type == "IHDR" && length >= 8) {
      *w = bigEndian(data);
      *h = bigEndian(data + 4);
    } else if (type == "IDAT") {
      idat.insert(idat.end(), data, data + length);
    }
    at += 12 + length;
  }
  uLongf size = static_cast<uLongf>((*w * 3 + 1) * *h);
  rows->assign(size, 0);
  return uncompress(rows->data(), &size, idat.data(), idat.size()) == Z_OK && size == rows->size();
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" {

vylo::StringObject* vylo_test_GraphicsPictures_compare(vylo::ObjectHeader* image, vylo::StringObject* name) {
  char n[64];
  if (name == nullptr || Vylo_StringToUTF8(name, n, sizeof n) < 0) return Vylo_NewStringUTF("bad name");
  const vylo::graphics::ImageSurface* s = vylo::graphics::imageSurface(image);
  if (s == nullptr) return Vylo_NewStringUTF("no surface");
  const std::vector<uint8_t> png =
      vylo::wsys::encodePNG565(vylo::graphics::surfaceRow(*s, 0), s->width, s->height, s->stride / 2);
  if (const char* out = std::getenv("VYLO_PICTURES_OUT")) {
    return Vylo_NewStringUTF(writeFile(std::string(out) + "/" + n + ".png", png) ? "written" : "not written");
  }
  const char* home = std::getenv("VYLO_HOME");
  const std::vector<uint8_t> golden = readFile(std::string(home != nullptr ? home : ".") + "/golden/" + n + ".png");
  uint32_t gw = 0, gh = 0, w = 0, h = 0;
  std::vector<uint8_t> expected, actual;
  if (!rawRows(golden, &gw, &gh, &expected)) return Vylo_NewStringUTF("no golden");
  if (!rawRows(png, &w, &h, &actual)) return Vylo_NewStringUTF("not encoded");
  if (gw != w || gh != h) return Vylo_NewStringUTF("size differs");
  size_t differing = 0;
  for (size_t i = 0; i < actual.size(); ++i) differing += actual[i] != expected[i];
  if (differing == 0) return Vylo_NewStringUTF("same");
  char text[48];
  std::snprintf(text, sizeof text, "%zu bytes differ", differing);
  return Vylo_NewStringUTF(text);
}

}  // extern "C"
