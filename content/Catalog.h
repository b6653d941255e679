#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace content {

class Catalog;

// One entry of a catalogue being read into a record. A field that is absent keeps the record's
// value; a field of the wrong type or out of range is reported and spoils the entry.
class CatalogEntry {
 public:
  CatalogEntry(const Catalog& catalog, const nlohmann::json& value, std::string pointer);

  const std::string& pointer() const { return pointer_; }
  bool Has(std::string_view key) const;

  void Read(std::string_view key, std::string& out);
  void Read(std::string_view key, bool& out);
  // Numbers must be finite and within [min, max].
  void Read(std::string_view key, float& out, float min = 0.f, float max = 1e9f);
  void Read(std::string_view key, int32_t& out, int32_t min = 0, int32_t max = INT32_MAX);
  // A nested object read by `read`; absent reads nothing.
  void ReadObject(std::string_view key, const std::function<void(CatalogEntry&)>& read);

  // Reports `what` at this entry, or at one of its fields, without spoiling the entry.
  void Warn(std::string_view what, std::string_view key = {});
  // Reports `what` at this entry, or at one of its fields.
  void Fault(std::string_view what, std::string_view key = {});
  // Reports the fields that no Read asked for (a misspelt name would be lost silently), and
  // tells whether the entry was sound.
  bool Finish();

 private:
  const nlohmann::json* Field(std::string_view key, bool (nlohmann::json::*isType)() const noexcept,
                              std::string_view expected);

  const Catalog* catalog_;
  const nlohmann::json* value_;
  std::string pointer_;
  std::set<std::string, std::less<>> read_;
  std::shared_ptr<bool> ok_;
};

// A catalogue file of assets/data: {"version": 1, "entries": [ {...}, ... ]}. Every fault is
// written to the log with the file, where it is and what is wrong. A file that is missing or
// cannot be read as a whole gives an empty catalogue; a faulty entry is left out.
class Catalog {
 public:
  static constexpr int VERSION = 1;
  // Larger or deeper files are refused whole.
  static constexpr size_t MAX_BYTES = 16u << 20;
  static constexpr size_t MAX_DEPTH = 64;

  // Reads assets/data/<fileName>.
  static Catalog Load(std::string_view fileName);
  // Reads a file anywhere, named in messages as `name`.
  static Catalog LoadPath(const std::string& path, std::string_view name);
  static Catalog Parse(std::string_view fileName, std::string_view text);

  const std::string& file() const { return file_; }
  size_t size() const { return entries_.size(); }
  // Reads every entry into a new record; the sound ones are kept, in file order.
  template <typename Record>
  std::vector<Record> ReadAll(const std::function<void(CatalogEntry&, Record&)>& read) const {
    std::vector<Record> records;
    for (size_t i = 0; i < entries_.size(); ++i) {
      CatalogEntry entry = Entry(i);
      Record record;
      read(entry, record);
      if (entry.Finish()) {
        records.push_back(std::move(record));
      } else {
        Report(entry.pointer(), "entry left out");
      }
    }
    return records;
  }
  // Every fault reported so far, as written to the log.
  const std::vector<std::string>& faults() const { return *faults_; }
  // How many of them are errors rather than warnings.
  size_t errors() const { return *errors_; }

  void Report(std::string_view where, std::string_view what, bool warning = false) const;

 private:
  explicit Catalog(std::string file);
  CatalogEntry Entry(size_t index) const;

  std::string file_;
  nlohmann::json root_;
  std::vector<size_t> entries_;  // indices of the entries that are objects
  std::shared_ptr<std::vector<std::string>> faults_;
  std::shared_ptr<size_t> errors_ = std::make_shared<size_t>(0);
};

}  // namespace content
