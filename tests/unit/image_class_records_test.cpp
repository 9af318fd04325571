// Classes of a saved code image: each class's name, bytes and code state
// written into the pages as a record, anything longer than a page in pieces,
// the bindings table and the class array last; written to a file and loaded,
// everything comes back in its order, and records whose counts or addresses
// leave the pages are refused.
#include "compiler/codestore/image_class_records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compiler/codestore/image_writer.h"
#include "compiler/codestore/page_group_writer.h"
#include "native/loading/code_image_file.h"

namespace vylo {
namespace {

constexpr image_header::BuildWords kBuild{0x600df00d, 0x00020000};
constexpr ImageWriter::Layout kLayout{0, 2336, 64};
constexpr uint32_t kPage = vspace::kPageSize;

// Class i gets sizes[i] bytes and sizes[(i + 1) % 6] bytes of code state: class 0 has 1 and 8192,
// class 2 has 20001 and none, class 3 has none and 4099. The 6 is the length of sizes and has to
// change with it.
std::vector<ImageClass> sampleClasses() {
  std::vector<ImageClass> classes;
  const uint32_t sizes[] = {1, 8192, 20001, 0, 4099, 3};
  for (uint32_t i = 0; i < sizeof sizes / sizeof sizes[0]; i++) {
    ImageClass c{"p.Class" + std::to_string(i), {}, {}};
    // The bytes step by 7 and the code state by 5: class 1 starts 1, 8, 15 in one and 1, 6, 11 in
    // the other, so the two cannot be exchanged unnoticed. Adding i tells the classes apart.
    for (uint32_t k = 0; k < sizes[i]; k++) c.bytes.push_back(static_cast<uint8_t>(k * 7 + i));
    // A code state, one longer than a page.
    for (uint32_t k = 0; k < sizes[(i + 1) % 6]; k++) c.code.push_back(static_cast<uint8_t>(k * 5 + i));
    classes.push_back(c);
  }
  return classes;
}

struct Loaded {
  // Declared before the reader built on it: members are destroyed in reverse order, so the cache
  // outlives the reader.
  CodePageCache cache;
  std::unique_ptr<PageGroupReader> reader;
  code_image_file::Contents contents;
  ImageTables tables;
};

// Depends on nothing but k, so a second call gives the list to compare the loaded one with.
std::vector<uint8_t> sampleBindings() {
  std::vector<uint8_t> bindings;
  for (uint32_t k = 0; k < 9001; k++) bindings.push_back(static_cast<uint8_t>(k * 3));
  return bindings;
}

// Returns void because gtest's ASSERT_ macros leave a function without a value; the results go
// into out.
void load(const std::vector<ImageClass>& classes, Loaded* out) {
  PageGroupWriter store;
  ImageWriter writer(store, kLayout);
  for (const ImageClass& c : classes) writer.addClass(c);
  writer.setBindings(sampleBindings());
  std::string error;
  ASSERT_TRUE(writer.writeObjects(&error)) << error;
  store.close();
  std::vector<uint8_t> file;
  ASSERT_TRUE(code_image_file::write(store, kBuild, 0, writer.tables(), {}, &file, &error)) << error;
  ASSERT_EQ(code_image_file::read(file.data(), file.size(), kBuild, 0, {}, &out->contents, &error),
            image_header::Check::Ok);
  // Slot 0 of idAddresses belongs to no id, so n + 1 entries mean n ids.
  uint32_t ids = static_cast<uint32_t>(out->contents.idAddresses.size() - 1);
  ASSERT_TRUE(ImageTables::read(out->contents.tables, ids, out->contents.pageCount, &out->tables, &error)) << error;
  out->reader = std::make_unique<PageGroupReader>(out->cache, out->contents.pageCount);
  // Bound before the pages are loaded, so that words naming an id can be resolved during the load.
  out->reader->bindIds(out->contents.idAddresses);
  ASSERT_TRUE(out->reader->load(out->contents.body.data(), out->contents.body.size())) << out->reader->error();
}

TEST(ImageClassRecords, ClassesComeBackInTheirOrderLongOnesFromPieces) {
  const std::vector<ImageClass> classes = sampleClasses();
  Loaded image;
  load(classes, &image);
  ASSERT_NE(image.tables.classArray, 0u);
  std::vector<ImageClass> back;
  std::vector<uint8_t> bindings;
  std::string error;
  ASSERT_TRUE(image_classes::read(*image.reader, image.contents.pageCount, image.tables.classArray, &back, &error,
                                  &bindings))
      << error;
  ASSERT_EQ(back.size(), classes.size());
  for (size_t i = 0; i < classes.size(); i++) {
    EXPECT_EQ(back[i].name, classes[i].name);
    EXPECT_EQ(back[i].bytes, classes[i].bytes) << classes[i].name;
    EXPECT_EQ(back[i].code, classes[i].code) << classes[i].name;
  }
  EXPECT_EQ(bindings, sampleBindings());
}

TEST(ImageClassRecords, RecordsLeavingThePagesAreRefused) {
  Loaded image;
  load(sampleClasses(), &image);
  const uint32_t array = image.tables.classArray;
  // This points into the loaded pages themselves, so a value written through it is what
  // image_classes::read meets.
  uint32_t* arrayWords = reinterpret_cast<uint32_t*>(image.reader->realAddress({array}));
  const uint32_t firstRecord = arrayWords[1];
  uint32_t* record = reinterpret_cast<uint32_t*>(image.reader->realAddress({firstRecord}));
  // The first address past the last page.
  const uint32_t end = vspace::kPageBase + image.contents.pageCount * kPage;
  struct Row {
    const char* what;
    uint32_t* word;
    uint32_t value;
    const char* error;
  };
  // Word 0 of the array is the count and the records start at word 1; with six classes the
  // bindings therefore begin at word 7, and adding a class moves them. The record words are those
  // of class 0. A count of 3000 needs 12,000 bytes of record addresses, more than a page. The name
  // "p.Class0" has 8 characters, so starting 2 bytes before a page end makes it cross.
  const Row rows[] = {
      {"no classes", &arrayWords[0], 0, "class count 0"},
      {"count beyond the page", &arrayWords[0], 3000, "class count 3000"},
      {"record beyond the pages", &arrayWords[1], end, "class record outside the pages"},
      {"record not aligned", &arrayWords[1], firstRecord + 2, "class record outside the pages"},
      {"pieces that do not fit the length", &record[3], 2, "class record 0 lengths"},
      {"name across a page end", &record[2], vspace::kPageBase + kPage - 2, "class record 0 outside the pages"},
      {"name below the pages", &record[2], vspace::kPageBase - 64, "class record 0 outside the pages"},
      {"piece beyond the pages", &record[4], end, "class bytes outside the pages"},
      {"code state beyond the pages", &record[5], end, "class code state outside the pages"},
      {"bindings beyond the pages", &arrayWords[7], end, "bindings outside the pages"},
      {"bindings of another hash", &arrayWords[8], 1, "bindings damaged"},
      {"class of another hash", &record[6], 1, "class record 0 damaged"},
  };
  for (const Row& row : rows) {
    // Put back after the call, so each row damages an otherwise intact image and the exact message
    // shows that its own word was the cause.
    uint32_t saved = *row.word;
    *row.word = row.value;
    std::vector<ImageClass> back;
    std::string error;
    // The bindings are not asked for here, yet the rows that damage them must still be refused.
    EXPECT_FALSE(image_classes::read(*image.reader, image.contents.pageCount, array, &back, &error)) << row.what;
    EXPECT_EQ(error, row.error) << row.what;
    *row.word = saved;
  }
  std::vector<ImageClass> back;
  std::string error;
  // The array's own address is an argument, not a word in the pages, so it is tried apart from the
  // rows.
  EXPECT_FALSE(image_classes::read(*image.reader, image.contents.pageCount, end, &back, &error));
  EXPECT_EQ(error, "class array outside the pages");
}

}  // namespace
}  // namespace vylo
