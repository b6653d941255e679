/*
 * Turns a JSON catalogue text into a list of entries that callers read field by field, gathering
 * every complaint on the way. Text goes from Load through LoadPath to Parse, which checks size,
 * nesting, syntax and overall shape in that order and gives up with an empty catalogue at the
 * first failure. ReadAll then makes a CatalogEntry for each kept index; its Read calls fill a
 * record, and Finish decides whether the record is kept. Entries point into the catalogue's JSON
 * tree, so they must not outlive it. Copies of a catalogue share one fault list and one error
 * count.
 */
#include "content/Catalog.h"

#include <cmath>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace content {
namespace {

using nlohmann::json;

// The type name goes first, then the value cut to 40 characters (37 and three dots), so that a
// large object cannot flood a message.
std::string Describe(const json& value) {
  std::string text = value.dump();
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return std::string(value.type_name()) + " " + text;
}

// nlohmann counts bytes; people count lines and columns.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

// The position of the first bracket nested deeper than the limit, outside strings; npos when
// there is none. Checked before parsing, so that neither the parser nor a dump of the value in
// a message recurses that deep.
size_t TooDeepAt(std::string_view text, size_t limit) {
  // With a limit of 2, "[[[" gives 2, the index of the third bracket. Kinds of bracket are not
  // matched here; that is left to the parser.
  size_t depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // The escaped character is skipped, so \" does not end the string and brackets after it
        // still count as text.
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > limit) return i;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // A stray closing bracket at depth 0 is passed over; counting it would wrap the unsigned
      // depth to a huge number.
      --depth;
    }
  }
  return std::string_view::npos;
}

// Builds the value like the library's own parser, and also notes every key that an object
// repeats (the library keeps the last one without a word) and where a parse failed.
class CheckedSax {
 public:
  explicit CheckedSax(json& root) : dom_(root, false) {}

  // Each value first takes its place in the enclosing array, then goes to the builder, whose
  // result tells the parser whether to go on.
  bool null() { return Value(), dom_.null(); }
  bool boolean(bool v) { return Value(), dom_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Value(), dom_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Value(), dom_.number_unsigned(v); }
  bool number_float(json::number_float_t v, const json::string_t& s) { return Value(), dom_.number_float(v, s); }
  bool string(json::string_t& v) { return Value(), dom_.string(v); }
  bool binary(json::binary_t& v) { return Value(), dom_.binary(v); }
  bool start_object(size_t n) {
    // Must come before the push: this object may itself be an element of the enclosing array, and
    // afterwards the innermost frame is the object's own.
    Value();
    frames_.push_back({true, {}, {}, 0});
    return dom_.start_object(n);
  }
  bool key(json::string_t& k) {
    Frame& frame = frames_.back();
    // Pointer() gives the path of the open object without its current key, so the key is added
    // here. In {"entries":[{"a":1,"a":2}]} the second "a" is noted as "/entries/0/a".
    if (!frame.keys.insert(k).second) duplicates.push_back(Pointer() + "/" + k);
    frame.current = k;
    return dom_.key(k);
  }
  bool end_object() {
    frames_.pop_back();
    return dom_.end_object();
  }
  bool start_array(size_t n) {
    Value();
    frames_.push_back({false, {}, {}, 0});
    return dom_.start_array(n);
  }
  bool end_array() {
    frames_.pop_back();
    return dom_.end_array();
  }
  // Keeps the position and text for Parse to report; returning false stops the parse.
  bool parse_error(size_t position, const std::string&, const json::exception& e) {
    errorByte = position;
    errorText = e.what();
    return false;
  }

  std::vector<std::string> duplicates;
  size_t errorByte = 0;
  std::string errorText;

 private:
  // One open object or array. Only objects use the set of keys and only arrays use the counter;
  // current is the key or index being read, as a path step.
  struct Frame {
    bool object;
    std::set<std::string, std::less<>> keys;
    std::string current;
    size_t next;  // index of the next array element
  };
  // A value begins: in an array it takes the next index.
  void Value() {
    // In an object key() has already set the step, and a value at the root has no frame at all.
    if (!frames_.empty() && !frames_.back().object) frames_.back().current = std::to_string(frames_.back().next++);
  }
  std::string Pointer() const {
    std::string pointer;
    // The innermost frame is left out, which makes this the path of the open container and not of
    // the value inside it.
    for (size_t i = 0; i + 1 < frames_.size(); ++i) pointer += "/" + frames_[i].current;
    return pointer;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  std::vector<Frame> frames_;
};

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the
// part after the position; "[json.exception.out_of_range.406] number overflow ..." -> the text.
std::string Problem(const std::string& what) {
  // The library's position is dropped because the caller writes its own in front; a text of
  // neither form is returned whole.
  if (const size_t at = what.find("column"); at != std::string::npos) {
    if (const size_t colon = what.find(": ", at); colon != std::string::npos) return what.substr(colon + 2);
  }
  if (const size_t bracket = what.find("] "); bracket != std::string::npos) return what.substr(bracket + 2);
  return what;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

CatalogEntry::CatalogEntry(const Catalog& catalog, const json& value, std::string pointer)
    : catalog_(&catalog), value_(&value), pointer_(std::move(pointer)), ok_(std::make_shared<bool>(true)) {}

// Asking does not count as reading: a field seen only through Has is still reported as unknown by
// Finish.
bool CatalogEntry::Has(std::string_view key) const { return value_->contains(key); }

void CatalogEntry::Warn(std::string_view what, std::string_view key) {
  catalog_->Report(key.empty() ? pointer_ : pointer_ + "/" + std::string(key), what, true);
}

// The flag is shared with enclosing entries, so a fault in a nested object spoils the whole entry.
void CatalogEntry::Fault(std::string_view what, std::string_view key) {
  *ok_ = false;
  catalog_->Report(key.empty() ? pointer_ : pointer_ + "/" + std::string(key), what);
}

const json* CatalogEntry::Field(std::string_view key, bool (json::*isType)() const noexcept,
                                std::string_view expected) {
  // Marked before the lookup, so a field of the wrong type is not reported a second time as
  // unknown.
  read_.emplace(key);
  const auto it = value_->find(key);
  // Absent is no fault: the caller gets null and leaves its record's value alone. The wrong type
  // also gives null, but after a fault.
  if (it == value_->end()) return nullptr;
  if (!((*it).*isType)()) {
    Fault(fmt::format("expected {}, found {}", expected, Describe(*it)), key);
    return nullptr;
  }
  return &*it;
}

void CatalogEntry::Read(std::string_view key, std::string& out) {
  if (const json* v = Field(key, &json::is_string, "a text")) out = v->get<std::string>();
}

void CatalogEntry::Read(std::string_view key, bool& out) {
  if (const json* v = Field(key, &json::is_boolean, "true or false")) out = v->get<bool>();
}

void CatalogEntry::Read(std::string_view key, float& out, float min, float max) {
  const json* v = Field(key, &json::is_number, "a number");
  if (!v) return;
  const double number = v->get<double>();
  // Compared as a double, before narrowing, so a number too large for the range is caught as it
  // was written. On a fault the output keeps its old value.
  if (!std::isfinite(number) || number < min || number > max) {
    Fault(fmt::format("{} is outside {} to {}", number, min, max), key);
    return;
  }
  out = static_cast<float>(number);
}

void CatalogEntry::Read(std::string_view key, int32_t& out, int32_t min, int32_t max) {
  const json* v = Field(key, &json::is_number, "a whole number");
  if (!v) return;
  // Field lets every number through, so fractions are turned away here; 2.0 is refused as well,
  // since the library holds it as a float.
  if (!v->is_number_integer()) {
    Fault(fmt::format("expected a whole number, found {}", Describe(*v)), key);
    return;
  }
  // An unsigned value beyond int64 would wrap when converted: 18446744073709551615 would become -1
  // and pass a range that allows negatives. It is replaced by max + 1, computed in 64 bits, which
  // always fails the test below.
  const bool tooLarge = v->is_number_unsigned() && v->get<uint64_t>() > static_cast<uint64_t>(max);
  const int64_t number = tooLarge ? int64_t{max} + 1 : v->get<int64_t>();
  if (number < min || number > max) {
    Fault(fmt::format("{} is outside {} to {}", v->dump(), min, max), key);
    return;
  }
  out = static_cast<int32_t>(number);
}

void CatalogEntry::ReadObject(std::string_view key, const std::function<void(CatalogEntry&)>& read) {
  const json* v = Field(key, &json::is_object, "an object");
  if (!v) return;
  CatalogEntry nested(*catalog_, *v, pointer_ + "/" + std::string(key));
  // Must be set before the callback runs, or faults in the nested object would mark only its own
  // flag. For the same reason the result of Finish can be ignored below.
  nested.ok_ = ok_;
  read(nested);
  nested.Finish();
}

// Call once, after all reads; ReadAll does so itself, so its callback should not. Unknown fields
// are only warnings and do not change the result.
bool CatalogEntry::Finish() {
  for (const auto& [key, value] : value_->items()) {
    if (!read_.contains(key)) catalog_->Report(pointer_ + "/" + key, "unknown field, ignored", true);
  }
  return *ok_;
}

// ---------------------------------------------------------------------------------------------

Catalog::Catalog(std::string file) : file_(std::move(file)), faults_(std::make_shared<std::vector<std::string>>()) {}

// Const, yet it records: the list and the counter sit behind shared pointers, so entries holding a
// const catalogue can report. Warnings join the list but not the error count. A line reads like
// "enemies.json: /entries/3/category: ...", with "/" for an empty place.
void Catalog::Report(std::string_view where, std::string_view what, bool warning) const {
  std::string line = fmt::format("{}: {}: {}", file_, where.empty() ? "/" : where, what);
  if (warning) {
    engine::Log::Warning("{}", line);
  } else {
    engine::Log::Error("{}", line);
    ++*errors_;
  }
  faults_->push_back(std::move(line));
}

Catalog Catalog::Load(std::string_view fileName) {
  return LoadPath(engine::Resources::AssetPath("data/" + std::string(fileName)), fileName);
}

Catalog Catalog::LoadPath(const std::string& path, std::string_view name) {
  Catalog catalog{std::string(name)};
  // Binary mode keeps the bytes as they are on disk, so positions in messages match the file.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    catalog.Report("", "file not found; using an empty catalogue");
    return catalog;
  }
  // Read in pieces up to the cap: a device file or a runaway file never ends.
  std::string text;
  char buffer[65536];
  // The last piece is usually short, which makes read fail; gcount still tells how many bytes
  // arrived, and they must be kept.
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(in.gcount()));
    if (text.size() > MAX_BYTES) {
      catalog.Report("", fmt::format("larger than {} bytes; using an empty catalogue", MAX_BYTES));
      return catalog;
    }
  }
  return Parse(name, text);
}

Catalog Catalog::Parse(std::string_view fileName, std::string_view text) {
  Catalog catalog{std::string(fileName)};
  // Used while there is only a place in the text and no JSON path. The tree is cleared because a
  // failed parse can leave part of it built; the returned copy shares the fault list, so the
  // message is kept.
  auto failAt = [&](size_t byte, std::string_view what) {
    const auto [line, column] = LineAndColumn(text, byte);
    const std::string where = fmt::format("{}:{}:{}: {}", catalog.file_, line, column, what);
    engine::Log::Error("{}; using an empty catalogue", where);
    catalog.faults_->push_back(where);
    ++*catalog.errors_;
    catalog.root_ = json();
    return catalog;
  };
  if (text.size() > MAX_BYTES) return failAt(0, fmt::format("larger than {} bytes", MAX_BYTES));
  if (const size_t deep = TooDeepAt(text, MAX_DEPTH); deep != std::string_view::npos) {
    // The index counts from 0 and LineAndColumn from 1.
    return failAt(deep + 1, fmt::format("nested deeper than {} levels", MAX_DEPTH));
  }
  CheckedSax sax(catalog.root_);
  bool parsed = false;
  try {
    parsed = json::sax_parse(text, &sax);
  } catch (const std::exception& e) {
    // The library reports through parse_error; anything else still must not escape.
    sax.errorText = e.what();
  }
  if (!parsed) return failAt(sax.errorByte, Problem(sax.errorText));
  for (const std::string& pointer : sax.duplicates) catalog.Report(pointer, "key given twice; the last one is used", true);

  // For text that parsed but has the wrong shape. The entry indices are filled last, so clearing
  // the tree is enough to leave the catalogue empty.
  auto refuse = [&](std::string_view where, std::string_view what) {
    catalog.Report(where, std::string(what) + "; using an empty catalogue");
    catalog.root_ = json();
    return catalog;
  };
  if (!catalog.root_.is_object()) {
    return refuse("", "expected an object with \"version\" and \"entries\", found " + Describe(catalog.root_));
  }
  const auto version = catalog.root_.find("version");
  if (version == catalog.root_.end() || !version->is_number_integer() || version->get<int64_t>() != VERSION) {
    return refuse("/version", fmt::format("expected version {}", VERSION));
  }
  const auto entries = catalog.root_.find("entries");
  if (entries == catalog.root_.end() || !entries->is_array()) return refuse("/entries", "expected a list of entries");
  for (const auto& [key, value] : catalog.root_.items()) {
    if (key != "version" && key != "entries") catalog.Report("/" + key, "unknown field, ignored", true);
  }
  // Keeps positions in the file, not copies: [{}, 5, {}] gives the indices 0 and 2, and messages
  // about the second kept entry still say "/entries/2".
  for (size_t i = 0; i < entries->size(); ++i) {
    if ((*entries)[i].is_object()) {
      catalog.entries_.push_back(i);
    } else {
      catalog.Report(fmt::format("/entries/{}", i), "expected an object, found " + Describe((*entries)[i]) + "; left out");
    }
  }
  return catalog;
}

// The index counts kept entries and must be below size(); it is turned into the position in the
// file for both the value and its path.
CatalogEntry Catalog::Entry(size_t index) const {
  const size_t at = entries_[index];
  return CatalogEntry(*this, root_["entries"][at], fmt::format("/entries/{}", at));
}

}  // namespace content
