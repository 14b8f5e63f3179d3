// The database engine of the program: named connections reached through a data-source
// name, queries with bound parameters and tables with a one-column filter, read row by
// row as the datasets of the site and model database are read; statements that change
// data, transactions, and queries that follow the current row of another dataset (master
// and detail). Built on the unixODBC driver manager; every value is fetched as text and
// converted here, so a value that cannot be converted is a failure and not a silent 0.
#pragma once

#include <cstdint>
#include <exception>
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

  // One transaction at a time. Statements run after StartTransaction take effect together at
  // Commit or not at all. A Commit that fails (another program reading the file past the lock
  // timeout) leaves the transaction open, so the caller's Rollback still undoes it. Rollback
  // without a transaction does nothing, so that it can always be called on the way out of a
  // failure. Closing the connection rolls an open transaction back.
  void StartTransaction();  // throws EDatabaseError when closed or already in one
  void Commit();            // throws EDatabaseError when not in a transaction, or on failure
  void Rollback();          // throws EDatabaseError when the database refused to undo
  bool InTransaction() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::string name_;
  std::unique_ptr<Impl> impl_;
};

// A value bound to a '?' of a statement.
struct Param {
  enum class Kind { Text, Integer, Float, Null } kind;
  std::string text;
  int64_t integer = 0;
  double real = 0;
  static Param Text(std::string s) { return {Kind::Text, std::move(s), 0, 0}; }
  static Param Int(int64_t v) { return {Kind::Integer, {}, v, 0}; }
  static Param Float(double v) { return {Kind::Float, {}, 0, v}; }
  static Param Null() { return {Kind::Null, {}, 0, 0}; }
};

class TDataSet;
class TDataSource;

// Something that follows the dataset of a data source: told after the dataset has opened,
// closed, moved to another row or applied a changed filter.
class TDataLink {
 public:
  TDataLink() = default;
  virtual ~TDataLink();  // leaves its data source
  TDataLink(const TDataLink&) = delete;
  TDataLink& operator=(const TDataLink&) = delete;

  void SetDataSource(TDataSource* source);  // nullptr leaves it; runs nothing
  TDataSource* DataSource() const { return source_; }
  TDataSet* DataSet() const;  // the data source's dataset, or nullptr

 protected:
  // A failure here reaches the code that moved the dataset, after every other link of its
  // data sources has been told.
  virtual void DataChanged() = 0;

 private:
  friend class TDataSource;
  TDataSource* source_ = nullptr;
};

// The link between a dataset and the things that follow it. Neither owns the other: a data
// source whose dataset goes away is left without one, and the dataset forgets a data source
// that goes away.
class TDataSource {
 public:
  TDataSource() = default;
  ~TDataSource();
  TDataSource(const TDataSource&) = delete;
  TDataSource& operator=(const TDataSource&) = delete;

  // Tells the links, since what they follow is now another dataset.
  void SetDataSet(TDataSet* dataSet);
  TDataSet* DataSet() const { return dataSet_; }

 private:
  friend class TDataLink;
  friend class TDataSet;
  void Changed(std::exception_ptr& first) const;
  TDataSet* dataSet_ = nullptr;
  std::vector<TDataLink*> links_;
};

// A remembered row of a dataset: its place and its values. Going back to it finds the same
// row after the dataset has been reopened, also when rows before it have come or gone.
class TBookmark {
 public:
  bool Empty() const { return row_ == kNone; }

 private:
  friend class TDataSet;
  static constexpr size_t kNone = static_cast<size_t>(-1);
  size_t row_ = kNone;  // index among all rows of the result, before the filter
  std::vector<std::optional<std::string>> cells_;
};

// One column of the current row. Reading a dataset without a current row gives 0 or the
// empty text; NULL reads the same way. A column the driver reports as a number reads as
// text in the program's number text ("490", not the driver's "490.0"); a whole number keeps
// every digit the driver gave, and a text stored in a number column reads as stored.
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
  TDataSet() = default;
  virtual ~TDataSet();  // leaves its data sources without a dataset
  // A copy has the rows and the place of the original, but no data source follows it.
  TDataSet(const TDataSet& other);
  TDataSet& operator=(const TDataSet& other);

  std::string DatabaseName;

  void Open();   // throws EDatabaseError; runs the statement
  void Close();  // closing a closed dataset does nothing
  bool Active() const { return active_; }

  int RecordCount() const;  // rows that pass the filter
  // The cursor: on a row, or past the last one (Eof), where there is no current row. Prior
  // from past the end goes to the last row; Prior on the first row stays there and sets Bof.
  // Bof holds after Open, First and such a Prior, and whenever there is no row at all.
  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const;
  bool Bof() const;

  // An empty bookmark when there is no current row.
  TBookmark GetBookmark() const;
  // Back to the bookmarked row: the row at the same place when it holds the same values,
  // else the first row that does. An empty bookmark changes nothing; a row that is gone (or
  // filtered out) is an EDatabaseError, and the cursor stays where it was.
  void GotoBookmark(const TBookmark& bookmark);

  // The column of that name, without regard to case; EDatabaseError when the dataset lacks it.
  TField FieldByName(const std::string& name) const;
  // The columns in the order of the result.
  int FieldCount() const { return static_cast<int>(columns_.size()); }
  TField Fields(int index) const { return TField(this, index); }

  // Client-side filter: keeps the rows whose column equals the value exactly (case and
  // every character). On a number column a value that is a number is compared as a number
  // ("1" keeps 1.0); any other value is compared with the column's text as read. An empty
  // column name means no filter. A change of the filter or of Filtered on an open dataset
  // takes effect at the next cursor call and moves to the first passing row.
  void SetFilter(std::string column, std::string value);
  bool Filtered = false;

 protected:
  // Brings what this dataset depends on up to date before it is read; a detail query makes
  // its master apply a changed filter here (which may run the detail again).
  virtual void SyncMaster() const {}
  bool Opening() const { return opening_; }
  // Tells the links of every data source on this dataset that it changed.
  void DataEvent() const;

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
  friend class TDataSource;
  // Applies a filter changed since Open; throws when the dataset is closed.
  void Sync(const char* operation) const;
  void CloseRows();
  // The row the cursor is on, as an index among all rows; TBookmark::kNone past the end.
  size_t CurrentRow() const;
  // Tells the links when the cursor is no longer on the row it was on.
  void Moved(size_t rowBefore) const;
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
  std::vector<bool> numeric_;  // per column: the driver reports a number type
  // Row-major cells, columns_.size() per row: one allocation for the whole result.
  std::vector<std::optional<std::string>> cells_;
  size_t rowCount_ = 0;
  // What Sync may change while the rows stay the same: the rows passing the filter and the
  // cursor over them.
  mutable std::vector<size_t> visible_;  // indexes of the rows that pass the filter
  mutable size_t pos_ = 0;
  mutable bool bof_ = true;
  mutable FilterState applied_;
  std::string filterColumn_, filterValue_;

  std::vector<TDataSource*> sources_;  // the data sources on this dataset; never copied
  bool opening_ = false;
  mutable bool notifying_ = false;  // a link that moves this dataset again is not told twice
};

// A statement. Its ':NAME' parameters take their values from the current row of the data
// source's dataset, from the column of that name without regard to case; NULL when the data
// source has no dataset, or it is closed or has no current row. Without a data source a
// ':NAME' has no value and running the statement fails. An open query with a data source runs
// again whenever that dataset opens, closes, moves to another row or applies a changed
// filter. A ':' inside a quoted text or name, or in a comment, is no parameter.
class TQuery : public TDataSet {
 public:
  TQuery();
  ~TQuery() override;
  TQuery(const TQuery& other);  // the copy follows the same data source
  TQuery& operator=(const TQuery& other);

  std::vector<std::string> SQL;  // lines of the statement, joined by blanks
  std::vector<Param> Params;     // bound to the statement's '?' in order

  void SetDataSource(TDataSource* source);  // runs nothing until the next change or Open
  TDataSource* DataSource() const;

  // Runs the statement for its effect (UPDATE, INSERT, DELETE, ...); the dataset's own rows
  // and state stay as they are. Throws EDatabaseError.
  void ExecSQL();

 protected:
  std::string StatementText() const override;
  std::vector<Param> StatementParams() const override;
  void SyncMaster() const override;

 private:
  class MasterLink : public TDataLink {
   public:
    explicit MasterLink(TQuery* owner) : owner_(owner) {}
   protected:
    void DataChanged() override;
   private:
    TQuery* owner_;
  };
  MasterLink link_{this};
  mutable bool syncingMaster_ = false;
};

// All rows of one table; with a filter set and Filtered on, the filter is folded into the
// statement as an exact comparison, so only the rows of that value are fetched. The value is
// bound as text, which the database compares as a number against a number column.
class TTable : public TDataSet {
 public:
  std::string TableName;

 protected:
  std::string StatementText() const override;
  std::vector<Param> StatementParams() const override;
  bool FoldsFilter() const override { return true; }
};

}  // namespace db
