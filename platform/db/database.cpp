#include "platform/db/database.h"

#include <sql.h>
#include <sqlext.h>
#include <odbcinst.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/vcl/number_text.h"

namespace db {

namespace {

bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// Every diagnostic record of the handle, joined: the driver's own words are what tells the
// user why ("database is locked", "no such table: X").
std::string Diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::string out;
  for (SQLSMALLINT i = 1;; ++i) {
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR text[1024] = {};
    SQLSMALLINT len = 0;
    SQLRETURN r = SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &len);
    if (!Ok(r)) break;
    if (!out.empty()) out += "; ";
    out += reinterpret_cast<const char*>(text);
  }
  return out.empty() ? std::string("the driver gave no reason") : out;
}

// One environment for the whole process. It is never freed: the driver manager unloads the
// driver with the last environment, and at process exit the order in which the driver's
// library and our statics go away is not ours to control.
SQLHENV Environment() {
  static SQLHENV env = [] {
    SQLHENV h = SQL_NULL_HENV;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
      throw EDatabaseError("Cannot start the ODBC driver manager");
    SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return h;
  }();
  return env;
}

// A name that can stand in "DSN=<name>" and as a section of the ini file.
bool UsableDsnName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == ';' || c == '{' || c == '}' || c == '=' || c == '[' || c == ']')
      return false;
  return true;
}

std::vector<TDatabase*>& OpenDatabases() {
  static std::vector<TDatabase*> list;
  return list;
}

// unixODBC's installer keeps every value it has read for some 20 seconds, keyed by the
// file name as given ("odbc.ini"), not by the file it stood for; the driver manager and the
// driver read the data source through it. A data source changed by another program, or
// $ODBCINI pointed at another file, would go unseen. Only a successful write empties that
// cache, so an empty write to /dev/null stands in: the delete of a key that is not there,
// which opens and "saves" /dev/null and changes nothing.
void ForgetCachedDataSources() {
  SQLWritePrivateProfileString("Kestrin", "nothing", nullptr, "/dev/null");
}

// The database file a data source names, for a failure message only.
std::string DsnDatabaseFile(const std::string& dsn) {
  char buf[1024] = {};
  SQLGetPrivateProfileString(dsn.c_str(), "Database", "", buf, sizeof buf, "odbc.ini");
  return buf;
}

// The SQL types the driver gives a column whose declared type is a number (or, without a
// declared type, whose first value is one).
bool IsNumberType(SQLSMALLINT type) {
  switch (type) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return true;
    default:
      return false;
  }
}

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// How the driver writes a stored number: an optional '-', digits, then for a floating value
// a fraction and perhaps an exponent ("490", "490.0", "-0.125", "1.0e+20"). Anything else
// in a number column is a text that was stored there, blanks and signs included.
enum class NumberForm { NotANumber, Whole, Floating };

NumberForm FormOf(std::string_view text) {
  size_t i = 0;
  auto digits = [&] {
    const size_t start = i;
    while (i < text.size() && IsAsciiDigit(text[i])) ++i;
    return i > start;
  };
  if (i < text.size() && text[i] == '-') ++i;
  if (!digits()) return NumberForm::NotANumber;
  if (i == text.size()) return NumberForm::Whole;
  if (text[i] == '.') {
    ++i;
    if (!digits()) return NumberForm::NotANumber;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return NumberForm::NotANumber;
  }
  return i == text.size() ? NumberForm::Floating : NumberForm::NotANumber;
}

// A value of a number column as the program writes numbers. A whole number stays as the
// driver gave it, with every digit (a 64-bit integer has more than fifteen); a floating
// value becomes its number text with fifteen significant digits, as many as the driver
// writes; a stored text stays as it is.
std::string NumberColumnText(const std::string& stored) {
  double value = 0;
  if (FormOf(stored) == NumberForm::Floating && vcl::TryStrToDouble(stored, value))
    return vcl::FloatToStr(value);
  return stored;
}

// The value of a number column as a number, for comparing; false for a stored text.
bool NumberColumnValue(const std::string& stored, double& value) {
  return FormOf(stored) != NumberForm::NotANumber && vcl::TryStrToDouble(stored, value);
}

std::string QuoteIdentifier(const std::string& name) {
  std::string out = "\"";
  for (char c : name) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// True when the statement's result columns depend on the tables' current columns ("*" or
// "t.*" as a result column). The SQLite driver keeps the column names and count it found
// when the statement was prepared; SQLite itself re-prepares after a schema change, so a
// kept statement of this kind reads the new columns under the old names, or some of them.
// A '*' is taken for a wildcard when it follows SELECT, DISTINCT, ALL, ',' or '.'; erring
// towards "wildcard" costs only a fresh prepare.
bool HasWildcardColumns(const std::string& sql) {
  std::string lastWord;
  char lastSymbol = 0;  // last non-blank character outside words
  for (size_t i = 0; i < sql.size(); ++i) {
    char c = sql[i];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {  // literal or quoted name
      char close = c == '[' ? ']' : c;
      size_t end = sql.find(close, i + 1);
      if (end == std::string::npos) return true;
      i = end;
      lastWord = "<quoted>";
      lastSymbol = 0;
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
      size_t start = i;
      while (i + 1 < sql.size() &&
             (std::isalnum(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_'))
        ++i;
      lastWord = sql.substr(start, i - start + 1);
      for (char& ch : lastWord) ch = AsciiLower(ch);
      lastSymbol = 0;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '*') {
      if (lastSymbol == ',' || lastSymbol == '.') return true;
      if (lastSymbol == 0 && (lastWord == "select" || lastWord == "distinct" || lastWord == "all"))
        return true;
    }
    lastSymbol = c;
    lastWord.clear();
  }
  return false;
}

// What tells that the database may have changed under us: the change counter in the file
// header, which SQLite moves on every commit to a database in rollback-journal mode, and
// for a database in write-ahead-log mode the size and time of the log beside it. Read
// through a descriptor kept open on the file the connection opened; should the path come to
// name another file, the connection goes on reading the one it has open, and so do we.
struct FileStamp {
  unsigned char header[28] = {};  // bytes 0..27: format, versions, change counter
  bool readable = false;
  off_t walSize = -1;
  timespec walMtime{};

  bool operator==(const FileStamp& o) const {
    return readable == o.readable && std::memcmp(header, o.header, sizeof header) == 0 &&
           walSize == o.walSize && walMtime.tv_sec == o.walMtime.tv_sec &&
           walMtime.tv_nsec == o.walMtime.tv_nsec;
  }
};

FileStamp ReadStamp(const std::string& path, int& fd) {
  FileStamp st;
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) st.readable = pread(fd, st.header, sizeof st.header, 0) == ssize_t(sizeof st.header);
  // Bytes 18 and 19 are 2 in write-ahead-log mode, where commits leave the header alone.
  const bool wal = st.readable && (st.header[18] == 2 || st.header[19] == 2);
  struct stat info;
  if (wal && stat((path + "-wal").c_str(), &info) == 0) {
    st.walSize = info.st_size;
    st.walMtime = info.st_mtim;
  }
  return st;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The connection and its prepared statements.

struct TDatabase::Impl {
  struct Result {
    std::vector<std::string> columns;
    std::vector<bool> numeric;
    std::vector<std::optional<std::string>> cells;
    size_t rows = 0;
  };

  // A prepared statement with what stays the same from run to run: its parameter count,
  // its column names and the buffers its columns are bound to.
  struct Statement {
    static constexpr SQLULEN kBlockRows = 16;  // rows per fetch
    static constexpr SQLLEN kWidth = 256;      // bytes per bound value, terminator included

    std::string text;
    bool wildcard = false;  // its columns are those the tables had when it was prepared
    SQLHSTMT handle = SQL_NULL_HSTMT;
    bool described = false;
    SQLSMALLINT params = 0;
    std::vector<std::string> columns;
    std::vector<bool> numeric;
    // Column-wise bound blocks; a statement that once gave a longer value reads its values
    // piece by piece (SQLGetData) from then on.
    bool bound = false;
    bool longValues = false;
    std::vector<char> data;
    std::vector<SQLLEN> indicators;
    SQLULEN fetched = 0;

    ~Statement() {
      if (handle != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle);
    }
  };
  using StatementPtr = std::unique_ptr<Statement>;

  SQLHDBC dbc = SQL_NULL_HDBC;
  bool inTransaction = false;
  // The database file and its stamp when the kept wildcard statements were prepared; with
  // no file known, wildcard statements are prepared afresh for every run.
  std::string path;
  FileStamp stamp;
  int stampFd = -1;

  // Prepared statements by their text. The engine runs the same few lookups on every
  // keystroke; preparing costs more than running them, so a statement is prepared once per
  // connection and only bound and executed after that. Least recently used go first when
  // the program builds more distinct statements than this.
  static constexpr size_t kMaxStatements = 128;
  std::list<StatementPtr> statements;  // most recent first
  std::unordered_map<std::string, std::list<StatementPtr>::iterator> byText;

  ~Impl() { Disconnect(); }

  void Disconnect() {
    if (inTransaction) {
      // Closing the connection rolls back whatever SQLite still holds open; nothing commits.
      try {
        Transaction("ROLLBACK");
      } catch (const EDatabaseError&) {
      }
      inTransaction = false;
    }
    statements.clear();
    byText.clear();
    if (stampFd >= 0) close(stampFd);
    stampFd = -1;
    if (dbc != SQL_NULL_HDBC) {
      SQLDisconnect(dbc);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
      dbc = SQL_NULL_HDBC;
    }
  }

  void Forget(const std::string& text) {
    auto it = byText.find(text);
    if (it == byText.end()) return;
    statements.erase(it->second);
    byText.erase(it);
  }

  // A statement ready to run: a kept one (owned here, `owned` stays empty) or, for a
  // statement that must be prepared afresh every time, one the caller owns.
  Statement& Prepared(const std::string& text, StatementPtr& owned) {
    auto it = byText.find(text);
    if (it != byText.end()) {
      statements.splice(statements.begin(), statements, it->second);
      return **it->second;
    }
    const bool wildcard = HasWildcardColumns(text);
    const bool keep = !wildcard || !path.empty();
    if (!keep) RefreshSchema();
    auto s = std::make_unique<Statement>();
    s->text = text;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &s->handle))) {
      s->handle = SQL_NULL_HSTMT;
      throw EDatabaseError("Cannot create a statement: " + Diagnostics(SQL_HANDLE_DBC, dbc));
    }
    if (!Ok(SQLPrepare(s->handle, (SQLCHAR*)text.c_str(), SQLINTEGER(text.size()))))
      throw EDatabaseError(Diagnostics(SQL_HANDLE_STMT, s->handle));
    if (!keep) {
      owned = std::move(s);
      return *owned;
    }
    s->wildcard = wildcard;
    if (statements.size() >= kMaxStatements) {
      byText.erase(statements.back()->text);
      statements.pop_back();
    }
    statements.push_front(std::move(s));
    byText[text] = statements.begin();
    return *statements.front();
  }

  // SQLite notices a schema changed by another program only when a statement runs, and the
  // driver takes a statement's columns when it prepares it; so before a wildcard statement
  // is prepared, a statement that touches the schema runs first. (A PRAGMA would do too, but
  // a prepared PRAGMA crashes this driver at exit.)
  void RefreshSchema() {
    static const std::string probe = "SELECT 1 FROM sqlite_master LIMIT 1";
    StatementPtr owned;
    Statement& s = Prepared(probe, owned);
    SQLRETURN r = SQLExecute(s.handle);
    SQLFreeStmt(s.handle, SQL_CLOSE);
    if (!Ok(r) && r != SQL_NO_DATA) Forget(probe);  // the real statement reports the cause
  }

  // A kept wildcard statement holds the columns its tables had when it was prepared. When
  // the file has changed since, the schema may have too: SQLite is made to read it again
  // and those statements are prepared afresh. A read-only program sees no change of its
  // own, so in the usual run this costs one read of the file header.
  void CheckSchema() {
    if (path.empty()) return;
    FileStamp now = ReadStamp(path, stampFd);
    if (now == stamp) return;
    stamp = now;
    for (auto it = statements.begin(); it != statements.end();) {
      if ((*it)->wildcard) {
        byText.erase((*it)->text);
        it = statements.erase(it);
      } else {
        ++it;
      }
    }
    RefreshSchema();
  }

  Result Run(const std::string& text, const std::vector<Param>& params);

  // Transactions are SQLite's own statements, run with the driver in autocommit mode: the
  // driver's manual-commit mode keeps a flag of its own that a trigger's RAISE(ROLLBACK) or a
  // failed ROLLBACK leaves wrong, after which it commits when autocommit goes back on.
  void Transaction(const char* statement) { Run(statement, {}); }
};

namespace {

// Reads the whole text of one column of the current row, however long, in pieces.
std::optional<std::string> ReadColumn(SQLHSTMT stmt, SQLUSMALLINT col, std::string& why) {
  char buf[512];
  SQLLEN ind = 0;
  std::string value;
  for (;;) {
    SQLRETURN r = SQLGetData(stmt, col, SQL_C_CHAR, buf, sizeof buf, &ind);
    if (r == SQL_NO_DATA) return value;  // every piece has been read
    if (!Ok(r)) {
      why = Diagnostics(SQL_HANDLE_STMT, stmt);
      return std::nullopt;
    }
    if (ind == SQL_NULL_DATA) return std::nullopt;
    if (r == SQL_SUCCESS) {
      // The last (or only) piece: the indicator is its length.
      value.append(buf, size_t(std::min<SQLLEN>(ind, sizeof buf - 1)));
      return value;
    }
    // Truncated: a full buffer less its terminating zero, more to come.
    value.append(buf, sizeof buf - 1);
  }
}

}  // namespace

TDatabase::Impl::Result TDatabase::Impl::Run(const std::string& text,
                                             const std::vector<Param>& params) {
  CheckSchema();
  StatementPtr owned;
  Statement& s = Prepared(text, owned);
  const SQLHSTMT stmt = s.handle;
  // Whatever happens, the cursor is closed before we leave: an open cursor keeps a read lock
  // on the file that would stop other programs from writing.
  struct CloseCursor {
    SQLHSTMT s;
    ~CloseCursor() {
      if (s != SQL_NULL_HSTMT) SQLFreeStmt(s, SQL_CLOSE);
    }
  } closer{stmt};
  // On any failure a kept statement is dropped, so the next run prepares it again (a table
  // dropped and made anew behind our back must work on the next try).
  auto fail = [&](const std::string& why) -> EDatabaseError {
    closer.s = SQL_NULL_HSTMT;
    if (!owned) Forget(text);  // frees the handle
    return EDatabaseError(why);
  };

  if (!s.described && !Ok(SQLNumParams(stmt, &s.params)))
    throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
  if (size_t(s.params) != params.size())
    throw fail("The statement has " + std::to_string(s.params) + " parameter(s) but " +
               std::to_string(params.size()) + " value(s) were given: " + text);

  std::vector<SQLLEN> lengths(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const Param& p = params[i];
    SQLUSMALLINT n = SQLUSMALLINT(i + 1);
    SQLRETURN r;
    switch (p.kind) {
      case Param::Kind::Text:
        lengths[i] = SQLLEN(p.text.size());
        r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                             std::max<SQLULEN>(p.text.size(), 1), 0,
                             const_cast<char*>(p.text.data()), lengths[i], &lengths[i]);
        break;
      case Param::Kind::Integer:
        r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                             const_cast<int64_t*>(&p.integer), 0, &lengths[i]);
        break;
      case Param::Kind::Null:
        lengths[i] = SQL_NULL_DATA;
        r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr,
                             0, &lengths[i]);
        break;
      case Param::Kind::Float:
      default:
        r = SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                             const_cast<double*>(&p.real), 0, &lengths[i]);
        break;
    }
    if (!Ok(r)) throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
  }

  auto execute = [&] {
    SQLRETURN r = SQLExecute(stmt);
    if (!Ok(r) && r != SQL_NO_DATA) throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
  };
  execute();

  if (!s.described) {
    SQLSMALLINT ncols = 0;
    if (!Ok(SQLNumResultCols(stmt, &ncols))) throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
    s.columns.clear();
    s.numeric.clear();
    for (SQLUSMALLINT c = 1; c <= ncols; ++c) {
      SQLCHAR name[512] = {};
      SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
      SQLULEN size = 0;
      if (!Ok(SQLDescribeCol(stmt, c, name, sizeof name, &len, &type, &size, &digits,
                             &nullable)))
        throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
      s.columns.emplace_back(reinterpret_cast<const char*>(name));
      s.numeric.push_back(IsNumberType(type));
    }
    // The names of a statement without a wildcard come from its own text; those of a
    // wildcard statement hold until the file changes, when CheckSchema drops it.
    s.described = true;
  }
  const size_t ncols = s.columns.size();
  Result result;
  result.columns = s.columns;
  result.numeric = s.numeric;
  if (ncols == 0) return result;  // a statement without a result set: no rows

  // Block fetches into bound buffers: one call per block of rows instead of one per value.
  if (!s.longValues) {
    if (!s.bound) {
      s.data.assign(ncols * Statement::kBlockRows * Statement::kWidth, '\0');
      s.indicators.assign(ncols * Statement::kBlockRows, 0);
      bool ok =
          Ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, (SQLPOINTER)SQL_BIND_BY_COLUMN, 0)) &&
          Ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)Statement::kBlockRows,
                            0)) &&
          Ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &s.fetched, 0));
      for (size_t c = 0; ok && c < ncols; ++c)
        ok = Ok(SQLBindCol(stmt, SQLUSMALLINT(c + 1), SQL_C_CHAR,
                           &s.data[c * Statement::kBlockRows * Statement::kWidth],
                           Statement::kWidth, &s.indicators[c * Statement::kBlockRows]));
      if (!ok) throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
      s.bound = true;
    }
    bool truncated = false;
    for (;;) {
      SQLRETURN r = SQLFetch(stmt);
      if (r == SQL_NO_DATA) break;
      if (!Ok(r)) throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
      for (SQLULEN row = 0; row < s.fetched && !truncated; ++row) {
        for (size_t c = 0; c < ncols; ++c) {
          SQLLEN ind = s.indicators[c * Statement::kBlockRows + row];
          if (ind == SQL_NULL_DATA) {
            result.cells.emplace_back(std::nullopt);
          } else if (ind < 0 || ind >= Statement::kWidth) {
            truncated = true;  // longer than the buffer, or of unknown length
            break;
          } else {
            result.cells.emplace_back(
                std::in_place,
                &s.data[(c * Statement::kBlockRows + row) * Statement::kWidth], size_t(ind));
          }
        }
        if (!truncated) ++result.rows;
      }
      if (truncated) break;
    }
    if (!truncated) return result;

    // A value did not fit: this statement reads piece by piece from now on, and this run
    // starts over so that all rows come from one execution.
    s.longValues = true;
    SQLFreeStmt(stmt, SQL_CLOSE);
    if (!Ok(SQLFreeStmt(stmt, SQL_UNBIND)) ||
        !Ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, (SQLPOINTER)1, 0)) ||
        !Ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0)))
      throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
    s.bound = false;
    s.data.clear();
    s.indicators.clear();
    result.cells.clear();
    result.rows = 0;
    execute();
  }

  for (;;) {
    SQLRETURN r = SQLFetch(stmt);
    if (r == SQL_NO_DATA) break;
    if (!Ok(r)) throw fail(Diagnostics(SQL_HANDLE_STMT, stmt));
    for (SQLUSMALLINT c = 1; c <= ncols; ++c) {
      std::string why;
      auto v = ReadColumn(stmt, c, why);
      if (!why.empty()) throw fail(why);
      result.cells.push_back(std::move(v));
    }
    ++result.rows;
  }
  return result;
}

// ---------------------------------------------------------------------------------------
// TDatabase

TDatabase::TDatabase(std::string databaseName)
    : name_(std::move(databaseName)), impl_(std::make_unique<Impl>()) {}

TDatabase::~TDatabase() { Close(); }

bool TDatabase::Connected() const { return impl_->dbc != SQL_NULL_HDBC; }

void TDatabase::Open() {
  if (Connected()) return;
  if (!UsableDsnName(name_))
    throw EDatabaseError("'" + name_ + "' is not a usable data source name");
  if (Find(name_))
    throw EDatabaseError("A database named '" + name_ + "' is already connected");

  ForgetCachedDataSources();
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, Environment(), &dbc)))
    throw EDatabaseError("Cannot connect to database '" + name_ +
                         "': " + Diagnostics(SQL_HANDLE_ENV, Environment()));
  const std::string connect = "DSN=" + name_;
  SQLCHAR out[1024];
  SQLSMALLINT outLen = 0;
  SQLRETURN r = SQLDriverConnect(dbc, nullptr, (SQLCHAR*)connect.c_str(), SQL_NTS, out,
                                 sizeof out, &outLen, SQL_DRIVER_NOPROMPT);
  if (!Ok(r)) {
    std::string why = Diagnostics(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    std::string file = DsnDatabaseFile(name_);
    throw EDatabaseError("Cannot connect to database '" + name_ + "'" +
                         (file.empty() ? "" : " (" + file + ")") + ": " + why);
  }
  impl_->dbc = dbc;
  impl_->path = DsnDatabaseFile(name_);
  impl_->stamp = ReadStamp(impl_->path, impl_->stampFd);
  OpenDatabases().push_back(this);
}

void TDatabase::Close() {
  if (!Connected()) return;
  impl_->Disconnect();
  auto& list = OpenDatabases();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool TDatabase::InTransaction() const { return impl_->inTransaction; }

void TDatabase::StartTransaction() {
  if (!Connected())
    throw EDatabaseError("Cannot start a transaction: database '" + name_ + "' is not connected");
  if (impl_->inTransaction)
    throw EDatabaseError("A transaction is already active on database '" + name_ + "'");
  // The write lock is taken here, at the start: a file that another program holds fails now
  // (after the lock timeout), before any change is made, and a transaction that reads before
  // it writes cannot find the lock taken in between.
  try {
    impl_->Transaction("BEGIN IMMEDIATE");
  } catch (const EDatabaseError& e) {
    throw EDatabaseError("Cannot start a transaction on database '" + name_ + "': " + e.what());
  }
  impl_->inTransaction = true;
}

void TDatabase::Commit() {
  if (!impl_->inTransaction)
    throw EDatabaseError("No transaction is active on database '" + name_ + "'");
  // A failed COMMIT (a reader past the lock timeout) leaves the transaction open for the
  // caller's Rollback; so does one that SQLite has ended already, where Rollback then only
  // notes that it is gone.
  try {
    impl_->Transaction("COMMIT");
  } catch (const EDatabaseError& e) {
    throw EDatabaseError("Cannot commit on database '" + name_ + "': " + e.what());
  }
  impl_->inTransaction = false;
}

void TDatabase::Rollback() {
  if (!impl_->inTransaction) return;
  try {
    impl_->Transaction("ROLLBACK");
  } catch (const EDatabaseError& e) {
    // A failing statement can make SQLite undo the whole transaction itself (a trigger's
    // RAISE(ROLLBACK), a full disk): then there is nothing left to undo, which is success.
    if (std::string(e.what()).find("no transaction is active") == std::string::npos)
      throw EDatabaseError("Cannot roll back on database '" + name_ + "': " + e.what());
  }
  impl_->inTransaction = false;
}

TDatabase* TDatabase::Find(const std::string& databaseName) {
  for (TDatabase* d : OpenDatabases())
    if (SameText(d->name_, databaseName)) return d;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// TDataLink and TDataSource

namespace {

template <class T>
void Remove(std::vector<T*>& list, const T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TDataLink::~TDataLink() { SetDataSource(nullptr); }

void TDataLink::SetDataSource(TDataSource* source) {
  if (source == source_) return;
  if (source_) Remove(source_->links_, this);
  source_ = source;
  if (source_) source_->links_.push_back(this);
}

TDataSet* TDataLink::DataSet() const { return source_ ? source_->dataSet_ : nullptr; }

TDataSource::~TDataSource() {
  if (dataSet_) Remove(dataSet_->sources_, this);
  for (TDataLink* link : links_) link->source_ = nullptr;
}

void TDataSource::SetDataSet(TDataSet* dataSet) {
  if (dataSet == dataSet_) return;
  if (dataSet_) Remove(dataSet_->sources_, this);
  dataSet_ = dataSet;
  if (dataSet_) dataSet_->sources_.push_back(this);
  std::exception_ptr first;
  Changed(first);
  if (first) std::rethrow_exception(first);
}

void TDataSource::Changed(std::exception_ptr& first) const {
  // A link told may make other links leave or join: walk a copy and skip those gone since.
  const std::vector<TDataLink*> links = links_;
  for (TDataLink* link : links) {
    if (!Contains(links_, link)) continue;
    try {
      link->DataChanged();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
}

// ---------------------------------------------------------------------------------------
// TDataSet

TDataSet::~TDataSet() {
  for (TDataSource* source : sources_) source->dataSet_ = nullptr;
}

TDataSet::TDataSet(const TDataSet& o)
    : DatabaseName(o.DatabaseName),
      Filtered(o.Filtered),
      active_(o.active_),
      columns_(o.columns_),
      numeric_(o.numeric_),
      cells_(o.cells_),
      rowCount_(o.rowCount_),
      visible_(o.visible_),
      pos_(o.pos_),
      bof_(o.bof_),
      applied_(o.applied_),
      filterColumn_(o.filterColumn_),
      filterValue_(o.filterValue_) {}

TDataSet& TDataSet::operator=(const TDataSet& o) {
  if (this == &o) return *this;
  DatabaseName = o.DatabaseName;
  Filtered = o.Filtered;
  active_ = o.active_;
  columns_ = o.columns_;
  numeric_ = o.numeric_;
  cells_ = o.cells_;
  rowCount_ = o.rowCount_;
  visible_ = o.visible_;
  pos_ = o.pos_;
  bof_ = o.bof_;
  applied_ = o.applied_;
  filterColumn_ = o.filterColumn_;
  filterValue_ = o.filterValue_;
  DataEvent();  // what follows this dataset now sees other rows
  return *this;
}

TDataSet::FilterState TDataSet::CurrentFilter() const {
  if (!FilterOn()) return {};
  return {true, filterColumn_, filterValue_};
}

void TDataSet::Open() {
  const bool wasActive = active_;
  CloseRows();
  std::exception_ptr failure;
  opening_ = true;
  try {
    TDatabase* db = TDatabase::Find(DatabaseName);
    if (!db) throw EDatabaseError("Database '" + DatabaseName + "' is not connected");

    FilterState filter = CurrentFilter();  // what a table folds into its statement
    const std::string text = StatementText();
    const std::vector<Param> params = StatementParams();
    TDatabase::Impl::Result result = db->impl().Run(text, params);

    columns_ = std::move(result.columns);
    numeric_ = std::move(result.numeric);
    cells_ = std::move(result.cells);
    rowCount_ = result.rows;
    applied_ = filter;
    ApplyFilter();
    active_ = true;
  } catch (...) {
    CloseRows();
    failure = std::current_exception();
  }
  opening_ = false;
  if (wasActive || active_) {
    try {
      DataEvent();
    } catch (...) {
      if (!failure) throw;  // the dataset's own failure is the one to report
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void TDataSet::Close() {
  const bool wasActive = active_;
  CloseRows();
  if (wasActive) DataEvent();
}

void TDataSet::CloseRows() {
  active_ = false;
  columns_.clear();
  numeric_.clear();
  cells_.clear();
  rowCount_ = 0;
  visible_.clear();
  pos_ = 0;
  bof_ = true;
  applied_ = {};
}

void TDataSet::ApplyFilter() const {
  std::vector<size_t> rows;
  if (applied_.on && !FoldsFilter()) {
    int col = ColumnIndex(applied_.column);
    if (col < 0) throw EDatabaseError("Field '" + applied_.column + "' not found");
    const size_t n = columns_.size();
    // A number column holds "1.0" where the filter says "1": such a column compares numbers.
    const bool numeric = numeric_[size_t(col)];
    double wanted = 0;
    const bool byNumber = numeric && vcl::TryStrToDouble(applied_.value, wanted);
    for (size_t r = 0; r < rowCount_; ++r) {
      const auto& cell = cells_[r * n + size_t(col)];
      if (!cell) continue;
      double value = 0;
      const bool passes = byNumber  ? NumberColumnValue(*cell, value) && value == wanted
                          : numeric ? NumberColumnText(*cell) == applied_.value
                                    : *cell == applied_.value;
      if (passes) rows.push_back(r);
    }
  } else {
    rows.resize(rowCount_);
    for (size_t r = 0; r < rowCount_; ++r) rows[r] = r;
  }
  visible_ = std::move(rows);
  pos_ = 0;
  bof_ = true;
}

void TDataSet::Sync(const char* operation) const {
  SyncMaster();
  if (!active_)
    throw EDatabaseError(std::string("Cannot ") + operation + ": the dataset is closed");
  // The usual case first, without building anything: the filter as it was applied.
  const bool on = FilterOn();
  if (on == applied_.on &&
      (!on || (filterColumn_ == applied_.column && filterValue_ == applied_.value)))
    return;
  FilterState now = CurrentFilter();
  if (FoldsFilter()) {
    // Only the rows of the old value were fetched: run the statement again. An open dataset
    // is never a const object, so dropping const here is sound.
    const_cast<TDataSet*>(this)->Open();
    return;
  }
  FilterState before = std::move(applied_);
  const size_t pos = pos_;
  const bool bof = bof_;
  applied_ = std::move(now);
  try {
    ApplyFilter();
  } catch (...) {
    // Leave the rows as they were; the next call fails again.
    applied_ = std::move(before);
    pos_ = pos;
    bof_ = bof;
    throw;
  }
  DataEvent();
}

size_t TDataSet::CurrentRow() const {
  return pos_ < visible_.size() ? visible_[pos_] : TBookmark::kNone;
}

void TDataSet::Moved(size_t rowBefore) const {
  if (CurrentRow() != rowBefore) DataEvent();
}

void TDataSet::DataEvent() const {
  if (notifying_ || sources_.empty()) return;
  notifying_ = true;
  std::exception_ptr first;
  const std::vector<TDataSource*> sources = sources_;
  for (TDataSource* source : sources)
    if (Contains(sources_, source)) source->Changed(first);  // catches every failure
  notifying_ = false;
  if (first) std::rethrow_exception(first);
}

int TDataSet::RecordCount() const {
  Sync("count the records");
  return int(visible_.size());
}

void TDataSet::First() {
  Sync("go to the first record");
  const size_t before = CurrentRow();
  pos_ = 0;
  bof_ = true;
  Moved(before);
}

void TDataSet::Next() {
  Sync("go to the next record");
  const size_t before = CurrentRow();
  if (pos_ < visible_.size()) {
    ++pos_;
    bof_ = false;
  }
  Moved(before);
}

void TDataSet::Prior() {
  Sync("go to the prior record");
  const size_t before = CurrentRow();
  if (pos_ == 0) {
    bof_ = true;
  } else {
    --pos_;
    bof_ = false;
  }
  Moved(before);
}

void TDataSet::Last() {
  Sync("go to the last record");
  const size_t before = CurrentRow();
  pos_ = visible_.empty() ? 0 : visible_.size() - 1;
  bof_ = false;
  Moved(before);
}

bool TDataSet::Eof() const {
  if (!active_) return true;
  Sync("test the end");
  return pos_ >= visible_.size();
}

bool TDataSet::Bof() const {
  if (!active_) return true;
  Sync("test the beginning");
  return bof_ || visible_.empty();
}

TBookmark TDataSet::GetBookmark() const {
  Sync("bookmark a record");
  TBookmark b;
  const size_t row = CurrentRow();
  if (row == TBookmark::kNone) return b;
  b.row_ = row;
  const size_t n = columns_.size();
  b.cells_.assign(cells_.begin() + ptrdiff_t(row * n), cells_.begin() + ptrdiff_t((row + 1) * n));
  return b;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
  if (bookmark.Empty()) return;
  Sync("go to a bookmark");
  const size_t n = columns_.size();
  auto holds = [&](size_t row) {
    return bookmark.cells_.size() == n &&
           std::equal(bookmark.cells_.begin(), bookmark.cells_.end(),
                      cells_.begin() + ptrdiff_t(row * n));
  };
  // visible_ is in ascending order of rows.
  auto place = std::lower_bound(visible_.begin(), visible_.end(), bookmark.row_);
  if (place == visible_.end() || *place != bookmark.row_ || !holds(*place))
    place = std::find_if(visible_.begin(), visible_.end(), holds);
  if (place == visible_.end())
    throw EDatabaseError("The bookmarked record is no longer in the dataset");
  const size_t before = CurrentRow();
  pos_ = size_t(place - visible_.begin());
  bof_ = false;
  Moved(before);
}

int TDataSet::ColumnIndex(const std::string& name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (SameText(columns_[i], name)) return int(i);
  return -1;
}

TField TDataSet::FieldByName(const std::string& name) const {
  Sync("read a field");
  int col = ColumnIndex(name);
  if (col < 0) throw EDatabaseError("Field '" + name + "' not found");
  return TField(this, col);
}

void TDataSet::SetFilter(std::string column, std::string value) {
  filterColumn_ = std::move(column);
  filterValue_ = std::move(value);
}

const std::optional<std::string>* TDataSet::Cell(int column) const {
  Sync("read a field");
  if (column < 0 || size_t(column) >= columns_.size())
    throw EDatabaseError("The field no longer exists in the reopened dataset");
  if (pos_ >= visible_.size()) return nullptr;
  return &cells_[visible_[pos_] * columns_.size() + size_t(column)];
}

// ---------------------------------------------------------------------------------------
// TField

const std::optional<std::string>* TField::Value() const {
  const std::optional<std::string>* cell = ds_->Cell(col_);
  return (cell && cell->has_value()) ? cell : nullptr;
}

bool TField::IsNull() const { return Value() == nullptr; }

std::string TField::AsString() const {
  const auto* v = Value();
  if (!v) return std::string();
  return ds_->numeric_[size_t(col_)] ? NumberColumnText(**v) : **v;
}

double TField::AsFloat() const {
  const auto* v = Value();
  if (!v) return 0;
  double x = 0;
  if (!vcl::TryStrToDouble(**v, x))
    throw EDatabaseError("'" + AsString() + "' is not a valid floating point value for field '" +
                         ds_->columns_[col_] + "'");
  return x;
}

int32_t TField::AsInteger() const {
  const auto* v = Value();
  if (!v) return 0;
  const std::string& text = **v;
  int32_t out = 0;
  if (vcl::TryStrToInt(text, out)) return out;
  // A whole number stored as a real comes back as "5.0": the digits before the point count
  // when only zeros follow it.
  size_t dot = text.find('.');
  if (dot != std::string::npos) {
    size_t end = text.find_last_not_of(" \t");
    bool zeros = end != std::string::npos && end > dot;
    for (size_t i = dot + 1; zeros && i <= end; ++i) zeros = text[i] == '0';
    if (zeros && vcl::TryStrToInt(std::string_view(text).substr(0, dot), out)) return out;
  }
  throw EDatabaseError("'" + AsString() + "' is not a valid integer value for field '" +
                       ds_->columns_[col_] + "'");
}

// ---------------------------------------------------------------------------------------
// TQuery and TTable

namespace {

bool IdentifierStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IdentifierChar(char c) { return IdentifierStart(c) || (c >= '0' && c <= '9'); }

// The parameters of a statement in their order: the name of each ':NAME', an empty text for
// each '?'. `bound` receives the statement with every ':NAME' made a '?'. Quoted texts and
// names and comments are copied as they are.
std::vector<std::string> ScanParameters(const std::string& sql, std::string& bound) {
  std::vector<std::string> slots;
  bound.clear();
  bound.reserve(sql.size());
  for (size_t i = 0; i < sql.size();) {
    const char c = sql[i];
    size_t end = i + 1;  // one past what is copied unchanged
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      // A doubled quote inside a literal is a quote; the search simply goes on past it.
      const char close = c == '[' ? ']' : c;
      end = sql.find(close, i + 1);
      end = end == std::string::npos ? sql.size() : end + 1;
    } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
      end = sql.find('\n', i);
      end = end == std::string::npos ? sql.size() : end + 1;
    } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
      end = sql.find("*/", i + 2);
      end = end == std::string::npos ? sql.size() : end + 2;
    } else if (c == '?') {
      slots.emplace_back();
    } else if (c == ':' && i + 1 < sql.size() && IdentifierStart(sql[i + 1])) {
      end = i + 2;
      while (end < sql.size() && IdentifierChar(sql[end])) ++end;
      slots.push_back(sql.substr(i + 1, end - i - 1));
      bound += '?';
      i = end;
      continue;
    }
    bound.append(sql, i, end - i);
    i = end;
  }
  return slots;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

}  // namespace

TQuery::TQuery() = default;
TQuery::~TQuery() = default;

TQuery::TQuery(const TQuery& other) : TDataSet(other), SQL(other.SQL), Params(other.Params) {
  link_.SetDataSource(other.DataSource());
}

TQuery& TQuery::operator=(const TQuery& other) {
  if (this == &other) return *this;
  SQL = other.SQL;
  Params = other.Params;
  link_.SetDataSource(other.DataSource());
  TDataSet::operator=(other);
  return *this;
}

void TQuery::SetDataSource(TDataSource* source) { link_.SetDataSource(source); }
TDataSource* TQuery::DataSource() const { return link_.DataSource(); }

std::string TQuery::StatementText() const {
  std::string bound;
  ScanParameters(JoinLines(SQL), bound);
  return bound;
}

std::vector<Param> TQuery::StatementParams() const {
  std::string bound;
  const std::vector<std::string> slots = ScanParameters(JoinLines(SQL), bound);
  std::vector<Param> values;
  values.reserve(std::max(slots.size(), Params.size()));
  size_t positional = 0;
  for (const std::string& name : slots) {
    if (name.empty()) {
      if (positional < Params.size()) values.push_back(Params[positional++]);
      continue;
    }
    if (!DataSource())
      throw EDatabaseError("No value for parameter '" + name + "': the query has no data source");
    const TDataSet* master = link_.DataSet();
    if (!master || !master->Active()) {
      values.push_back(Param::Null());
      continue;
    }
    const TField field = master->FieldByName(name);  // without a current row: NULL
    values.push_back(field.IsNull() ? Param::Null() : Param::Text(field.AsString()));
  }
  // Values left over make the count check of the run name the mismatch.
  values.insert(values.end(), Params.begin() + ptrdiff_t(positional), Params.end());
  return values;
}

void TQuery::SyncMaster() const {
  // A dataset that follows itself round a circle of links would never stop asking.
  if (syncingMaster_) return;
  const TDataSet* master = link_.DataSet();
  if (!master || !master->Active()) return;
  syncingMaster_ = true;
  try {
    master->Eof();  // applies a changed filter, which runs this query again
  } catch (...) {
    syncingMaster_ = false;
    throw;
  }
  syncingMaster_ = false;
}

void TQuery::MasterLink::DataChanged() {
  // A query being opened reads the master itself; a closed one waits for its Open.
  if (owner_->Active() && !owner_->Opening()) owner_->Open();
}

void TQuery::ExecSQL() {
  TDatabase* db = TDatabase::Find(DatabaseName);
  if (!db) throw EDatabaseError("Database '" + DatabaseName + "' is not connected");
  const std::string text = StatementText();
  db->impl().Run(text, StatementParams());
}

std::string TTable::StatementText() const {
  if (TableName.empty()) throw EDatabaseError("The table has no name");
  std::string text = "SELECT * FROM " + QuoteIdentifier(TableName);
  // Binary collation: codes are declared NOCASE for searching, but a filter is exact.
  if (FilterOn()) text += " WHERE " + QuoteIdentifier(FilterColumn()) + " = ? COLLATE BINARY";
  return text;
}

std::vector<Param> TTable::StatementParams() const {
  if (FilterOn()) return {Param::Text(FilterValue())};
  return {};
}

}  // namespace db
