// The database engine of the program: named connections reached through a data-source
// name, queries with bound parameters and tables with a one-column filter, read row by
// row as the datasets of the site and model database are read. Built on the unixODBC
// driver manager; every value is fetched as text and converted here, so a value that
// cannot be converted is a failure and not a silent 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {

// A failure of the database or of reading a value; the message is the driver's or the
// conversion's own.
class EDatabaseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A connection, opened by data-source name alone ("DSN=<name>") and kept open. Open
// connections are found by their database name, which is the data-source name.
class TDatabase {
 public:
  explicit TDatabase(std::string databaseName);
  ~TDatabase();
  TDatabase(const TDatabase&) = delete;
  TDatabase& operator=(const TDatabase&) = delete;

  const std::string& DatabaseName() const { return name_; }
  void Open();   // throws EDatabaseError; does nothing when already connected
  void Close();  // does nothing when closed
  bool Connected() const;

  // The open connection registered under that name, or nullptr.
  static TDatabase* Find(const std::string& databaseName);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

// A value bound to a '?' of a statement.
struct Param {
  enum class Kind { Text, Integer, Float } kind;
  std::string text;
  int64_t integer = 0;
  double real = 0;
  static Param Text(std::string s) { return {Kind::Text, std::move(s), 0, 0}; }
  static Param Int(int64_t v) { return {Kind::Integer, {}, v, 0}; }
  static Param Float(double v) { return {Kind::Float, {}, 0, v}; }
};

class TDataSet;

// One column of the current row. Reading a dataset without a current row gives 0 or the
// empty text; NULL reads the same way.
class TField {
 public:
  TField(const TDataSet* ds, int column) : ds_(ds), col_(column) {}
  int32_t AsInteger() const;  // whole number in the 32-bit range, else EDatabaseError
  double AsFloat() const;     // a number, else EDatabaseError
  std::string AsString() const;
  bool IsNull() const;

 private:
  const std::optional<std::string>* Value() const;
  const TDataSet* ds_;
  int col_;
};

// What queries and tables share: open/close, row count and the cursor over the rows, which
// are held in memory once the dataset is open.
class TDataSet {
 public:
  virtual ~TDataSet() = default;

  std::string DatabaseName;

  void Open();   // throws EDatabaseError; runs the statement
  void Close();  // closing a closed dataset does nothing
  bool Active() const { return active_; }

  int RecordCount() const;  // rows that pass the filter
  void First();
  void Next();
  bool Eof() const;

  // The column of that name, without regard to case; EDatabaseError when the dataset lacks it.
  TField FieldByName(const std::string& name) const;
  // The columns in the order of the result.
  int FieldCount() const { return static_cast<int>(columns_.size()); }
  TField Fields(int index) const { return TField(this, index); }

  // Client-side filter: keeps the rows whose column equals the value exactly (case and
  // every character). An empty column name means no filter. A change of the filter or of
  // Filtered on an open dataset takes effect at the next cursor call and moves to the first
  // passing row.
  void SetFilter(std::string column, std::string value);
  bool Filtered = false;

 protected:
  // The statement and parameters to run; a table builds its own.
  virtual std::string StatementText() const = 0;
  virtual std::vector<Param> StatementParams() const = 0;
  // True when the statement itself carries the filter, so only matching rows are fetched
  // and a change of the filter needs the statement run again.
  virtual bool FoldsFilter() const { return false; }
  // The filter as it stands now: Filtered with a column set.
  bool FilterOn() const { return Filtered && !filterColumn_.empty(); }
  const std::string& FilterColumn() const { return filterColumn_; }
  const std::string& FilterValue() const { return filterValue_; }

 private:
  friend class TField;
  // Applies a filter changed since Open; throws when the dataset is closed.
  void Sync(const char* operation) const;
  void ApplyFilter() const;
  int ColumnIndex(const std::string& name) const;  // -1 when absent
  const std::optional<std::string>* Cell(int column) const;

  struct FilterState {
    bool on = false;
    std::string column, value;
    bool operator==(const FilterState&) const = default;
  };
  FilterState CurrentFilter() const;

  bool active_ = false;
  std::vector<std::string> columns_;
  // Row-major cells, columns_.size() per row: one allocation for the whole result.
  std::vector<std::optional<std::string>> cells_;
  size_t rowCount_ = 0;
  // What Sync may change while the rows stay the same: the rows passing the filter and the
  // cursor over them.
  mutable std::vector<size_t> visible_;  // indexes of the rows that pass the filter
  mutable size_t pos_ = 0;
  mutable FilterState applied_;
  std::string filterColumn_, filterValue_;
};

class TQuery : public TDataSet {
 public:
  std::vector<std::string> SQL;  // lines of the statement, joined by blanks
  std::vector<Param> Params;     // bound to the statement's '?' in order

 protected:
  std::string StatementText() const override;
  std::vector<Param> StatementParams() const override { return Params; }
};

// All rows of one table; with a filter set and Filtered on, the filter is folded into the
// statement as an exact comparison, so only the rows of that value are fetched.
class TTable : public TDataSet {
 public:
  std::string TableName;

 protected:
  std::string StatementText() const override;
  std::vector<Param> StatementParams() const override;
  bool FoldsFilter() const override { return true; }
};

}  // namespace db
