// Damaged class files: real class files damaged on purpose and loaded beside
// their originals, as the loader's fuzz test and the sanitizer build's fuzz
// driver (tools/sanitized_fuzz) both do.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "classes/class_info.h"
#include "classes/class_registry.h"
#include "classes/class_space.h"
#include "classes/link_error.h"
#include "classes/linker.h"
#include "compiler/classfile/class_file_parser.h"
#include "compiler/classfile/class_linker.h"
#include "compiler/pipeline/class_pipeline.h"
#include "compiler/translate/method_translator.h"

namespace vylo::testing {

// The errors a class file can be refused with: its own defects (format,
// verification) and what linking it finds missing or incompatible.
inline bool isLoaderError(const LinkError& e) {
  static const char* const kPrefixes[] = {
      "class format error in ", "verify error ",    "class not found: ",           "field not found: ",
      "method not found: ",     "abstract method called: ", "incompatible class change in ", "circular super class: ",
      "class too large: ",
  };
  for (const char* prefix : kPrefixes) {
    if (e.message.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

// One damage of kind 0-5: a byte replaced, the file cut short, a 0xffff
// count, flipped bits, a span copied over another place, a span cut out.
inline void damageClassFile(std::vector<uint8_t>& b, int kind, std::mt19937& random) {
  switch (kind) {
    case 0: b[random() % b.size()] = static_cast<uint8_t>(random()); break;
    case 1: b.resize(random() % b.size()); break;
    case 2: {
      size_t at = random() % (b.size() - 1);
      b[at] = 0xff;
      b[at + 1] = 0xff;
      break;
    }
    case 3:
      for (int k = 0; k < 8; k++) b[random() % b.size()] ^= static_cast<uint8_t>(1 << (random() % 8));
      break;
    case 4: {  // shifted structure
      size_t from = random() % b.size(), to = random() % b.size(), n = 1 + random() % 16;
      for (size_t k = 0; k < n && from + k < b.size() && to + k < b.size(); k++) b[to + k] = b[from + k];
      break;
    }
    default: {
      size_t at = random() % b.size(), n = 1 + random() % 8;
      b.erase(b.begin() + at, b.begin() + std::min(b.size(), at + n));
    }
  }
}

// Loads a damaged copy as a class of its own beside the original, whose
// supertypes it takes, through the steps the ROM builder takes: prepare,
// verify, translate (when a translator is given), method tables. `reached`
// tells the last step the copy passed.
struct DamagedCopyLoader {
  enum Stage { kNone, kParsed, kPrepared, kVerified, kTranslated, kTablesBuilt };
  ClassMemory& memory;
  MethodTranslator* translator = nullptr;
  Stage reached = kNone;

  ClassDescriptor* besideOriginal(const std::string& name) {
    auto* cls = static_cast<ClassDescriptor*>(memory.allocatePermanent(sizeof(ClassDescriptor)));
    if (ClassSpace::inRomMode()) {
      cls->name = memory.internString(name);
      ClassRegistry::addRomClass(cls, name);
      cls->instanceSize = cls::kStateRegistered;
    } else {
      ClassRegistry::registerClass(cls, name, memory.internString(name));
    }
    return cls;
  }

  static ClassDescriptor* supertype(const std::string& name) {
    ClassDescriptor* c = Linker::findClass(name, false, false);
    if (!(c->flags & cls::kPrepared)) raise(linkerr::classNotFound(name));
    return c;
  }

  LinkStatus load(const std::string& name, const std::vector<uint8_t>& bytes) {
    reached = kNone;
    ClassDescriptor* cls = besideOriginal(name);
    if (LinkStatus status = ClassFileParser::parseClass(bytes.data(), bytes.size(), cls)) return status;
    reached = kParsed;
    return guard([&] {
      ClassInfo& info = *ClassInfo::of(cls);
      if (!info.superName.empty()) cls->superclass = supertype(info.superName);
      if (!info.interfaceNames.empty()) {
        size_t count = info.interfaceNames.size();
        auto* list = static_cast<ArrayObject*>(memory.allocatePermanent(array::kHeaderSize + 4 * count));
        list->length = static_cast<int32_t>(count);
        for (size_t i = 0; i < count; i++) arrayData<ClassDescriptor*>(list)[i] = supertype(info.interfaceNames[i]);
        cls->interfaces = list;
      }
      if (LinkStatus s = ClassLinker::prepare(cls)) raise(*s);
      reached = kPrepared;
      if (LinkStatus s = ClassPipeline::verify(cls)) raise(*s);
      reached = kVerified;
      if (translator != nullptr) {
        if (!translator->compileClass(cls)) raise(translator->lastError() ? *translator->lastError() : linkerr::outOfMemory());
        reached = kTranslated;
      }
      if (LinkStatus s = ClassLinker::buildMethodTables(cls)) raise(*s);
      reached = kTablesBuilt;
    });
  }
};

}  // namespace vylo::testing
