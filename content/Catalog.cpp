#include "content/Catalog.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace content {
namespace {

using nlohmann::json;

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

// "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the
// part after the position.
std::string ParseProblem(const json::parse_error& e) {
  std::string what = e.what();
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

bool CatalogEntry::Has(std::string_view key) const { return value_->contains(key); }

void CatalogEntry::Fault(std::string_view what, std::string_view key) {
  *ok_ = false;
  catalog_->Report(key.empty() ? pointer_ : pointer_ + "/" + std::string(key), what);
}

const json* CatalogEntry::Field(std::string_view key, bool (json::*isType)() const noexcept,
                                std::string_view expected) {
  read_.emplace(key);
  const auto it = value_->find(key);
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
  if (!std::isfinite(number) || number < min || number > max) {
    Fault(fmt::format("{} is outside {} to {}", number, min, max), key);
    return;
  }
  out = static_cast<float>(number);
}

void CatalogEntry::Read(std::string_view key, int32_t& out, int32_t min, int32_t max) {
  const json* v = Field(key, &json::is_number, "a whole number");
  if (!v) return;
  if (!v->is_number_integer()) {
    Fault(fmt::format("expected a whole number, found {}", Describe(*v)), key);
    return;
  }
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
  nested.ok_ = ok_;
  read(nested);
  nested.Finish();
}

bool CatalogEntry::Finish() {
  for (const auto& [key, value] : value_->items()) {
    if (!read_.contains(key)) catalog_->Report(pointer_ + "/" + key, "unknown field, ignored", true);
  }
  return *ok_;
}

// ---------------------------------------------------------------------------------------------

Catalog::Catalog(std::string file) : file_(std::move(file)), faults_(std::make_shared<std::vector<std::string>>()) {}

void Catalog::Report(std::string_view where, std::string_view what, bool warning) const {
  std::string line = fmt::format("{}: {}: {}", file_, where.empty() ? "/" : where, what);
  if (warning) {
    engine::Log::Warning("{}", line);
  } else {
    engine::Log::Error("{}", line);
  }
  faults_->push_back(std::move(line));
}

Catalog Catalog::Load(std::string_view fileName) {
  const std::string relative = "data/" + std::string(fileName);
  if (auto text = engine::Resources::LoadFile(relative)) return Parse(fileName, *text);
  Catalog empty{std::string(fileName)};
  empty.Report("", "file not found; using an empty catalogue");
  return empty;
}

Catalog Catalog::Parse(std::string_view fileName, std::string_view text) {
  Catalog catalog{std::string(fileName)};
  try {
    catalog.root_ = json::parse(text);
  } catch (const json::parse_error& e) {
    const auto [line, column] = LineAndColumn(text, e.byte);
    engine::Log::Error("{}:{}:{}: {}; using an empty catalogue", catalog.file_, line, column, ParseProblem(e));
    catalog.faults_->push_back(fmt::format("{}:{}:{}: {}", catalog.file_, line, column, ParseProblem(e)));
    catalog.root_ = json();
    return catalog;
  }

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
  for (size_t i = 0; i < entries->size(); ++i) {
    if ((*entries)[i].is_object()) {
      catalog.entries_.push_back(i);
    } else {
      catalog.Report(fmt::format("/entries/{}", i), "expected an object, found " + Describe((*entries)[i]) + "; left out");
    }
  }
  return catalog;
}

CatalogEntry Catalog::Entry(size_t index) const {
  const size_t at = entries_[index];
  return CatalogEntry(*this, root_["entries"][at], fmt::format("/entries/{}", at));
}

}  // namespace content
