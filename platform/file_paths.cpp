/*
 * Turns device paths into host paths that stay below a root. devicePathComponents cleans the text
 * without touching the disk and gives UTF-8 components; resolveBelowRoot walks them through the
 * real file system and expands symbolic links itself, so that each step can be held inside the
 * root. The converters between UTF-8 and UTF-16 give nullopt for bad input instead of a
 * replacement character, since a changed name would mean another file.
 */
#include "platform/file_paths.h"

#include <sys/stat.h>
#include <unistd.h>

namespace vylo::platform {

namespace {

constexpr int kMaxLinks = 40;  // as the kernel's own limit on a lookup

bool isSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Expects a code point that is no surrogate and at most 0x10ffff, which utf8FromUtf16 makes sure
// of. Example: 0x20ac becomes e2 82 ac.
void appendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Splits a link target into components, pushed so that the first is on top.
void pushComponents(std::vector<std::string>& todo, const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) todo.push_back(*it);
}

std::string joined(const std::string& root, const std::vector<std::string>& parts) {
  std::string out = root;
  for (const std::string& p : parts) out += "/" + p;
  return out;
}

std::optional<std::string> readLink(const std::string& path) {
  std::string target(256, '\0');
  for (;;) {
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return std::nullopt;
    // readlink cuts a long target without an error, so a result that fills the buffer may be
    // incomplete and is read again with twice the room.
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      return target;
    }
    if (target.size() >= 65536) return std::nullopt;
    target.resize(target.size() * 2);
  }
}

}  // namespace

std::optional<std::string> utf8FromUtf16(const std::u16string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    uint32_t c = text[i];
    if (c >= 0xd800 && c < 0xdc00) {
      if (i + 1 >= text.size() || text[i + 1] < 0xdc00 || text[i + 1] >= 0xe000) return std::nullopt;
      // Example: d83d de00 gives 0x10000 + (0x3d << 10) + 0x200 = 0x1f600.
      c = 0x10000 + ((c - 0xd800) << 10) + (text[++i] - 0xdc00);
    } else if (c >= 0xdc00 && c < 0xe000) {
      return std::nullopt;
    }
    appendUtf8(out, c);
  }
  return out;
}

std::optional<std::u16string> utf16FromUtf8(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    uint8_t b = static_cast<uint8_t>(text[i]);
    // The number of continuation bytes the lead byte announces; -1 for a stray continuation byte
    // or a lead from 0xf8 up.
    int extra = b < 0x80 ? 0 : (b & 0xe0) == 0xc0 ? 1 : (b & 0xf0) == 0xe0 ? 2 : (b & 0xf8) == 0xf0 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + static_cast<size_t>(extra) >= text.size())) return std::nullopt;
    uint32_t c = extra == 0 ? b : b & (0x3f >> extra);
    for (int k = 1; k <= extra; k++) {
      uint8_t next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
      if ((next & 0xc0) != 0x80) return std::nullopt;
      c = c << 6 | (next & 0x3f);
    }
    static const uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms are refused, or one name would have several spellings: c0 af decodes to 0x2f,
    // a slash, but two bytes must give at least 0x80.
    if (c < kSmallest[extra] || c > 0x10ffff || (c >= 0xd800 && c < 0xe000)) return std::nullopt;
    if (c >= 0x10000) {
      out += static_cast<char16_t>(0xd800 + ((c - 0x10000) >> 10));
      out += static_cast<char16_t>(0xdc00 + ((c - 0x10000) & 0x3ff));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::optional<Components> devicePathComponents(const std::u16string& path) {
  Components out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = start;
    while (end < path.size() && !isSeparator(path[end])) end++;
    std::u16string part = path.substr(start, end - start);
    start = end + 1;
    if (part.find(u'\0') != std::u16string::npos) return std::nullopt;
    if (part.empty() || part == u".") continue;
    if (part == u"..") {
      // Refused at once, even if later components would lead back below the root.
      if (out.empty()) return std::nullopt;
      out.pop_back();
      continue;
    }
    std::optional<std::string> utf8 = utf8FromUtf16(part);
    if (!utf8) return std::nullopt;
    out.push_back(*utf8);
  }
  return out;
}

std::optional<std::string> resolveBelowRoot(const std::string& root, const Components& components,
                                             bool followLast) {
  std::vector<std::string> done;
  // Kept in reverse: the next component is at the back, where a link's target can be pushed ahead
  // of what remains.
  std::vector<std::string> todo(components.rbegin(), components.rend());
  int links = 0;
  while (!todo.empty()) {
    std::string c = std::move(todo.back());
    todo.pop_back();
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      if (done.empty()) return std::nullopt;
      done.pop_back();
      continue;
    }
    std::string candidate = joined(root, done) + "/" + c;
    struct stat st;
    bool last = todo.empty();
    // A component that does not exist is kept as it is, so the path of a file still to be created
    // resolves too.
    if (lstat(candidate.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || (last && !followLast)) {
      done.push_back(std::move(c));
      continue;
    }
    // Counted over the whole walk, so links that point at each other end here.
    if (++links > kMaxLinks) return std::nullopt;
    std::optional<std::string> target = readLink(candidate);
    if (!target || target->empty()) return std::nullopt;
    if ((*target)[0] == '/') {
      // The root must be followed by a slash or by nothing: with the root /data/fs, a target
      // /data/fs2/x shares the prefix but is refused.
      if (target->compare(0, root.size(), root) != 0 ||
          (target->size() > root.size() && (*target)[root.size()] != '/')) {
        return std::nullopt;
      }
      done.clear();
      pushComponents(todo, target->substr(root.size()));
    } else {
      // The link's own name was not added to done, so a relative target continues from the link's
      // directory, and a ".." in it meets the same check as one in the path.
      pushComponents(todo, *target);
    }
  }
  return joined(root, done);
}

// Gives "/a/" for "/a/b" and an empty text when there is no separator.
std::u16string directoryPart(const std::u16string& path) {
  size_t i = path.size();
  while (i > 0 && !isSeparator(path[i - 1])) i--;
  return path.substr(0, i);
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace vylo::platform
