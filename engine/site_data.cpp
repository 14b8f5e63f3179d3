/*
 * Looks up region and forest-type values in the site database through the reused datasets of
 * TSiteDatasets. RunQuery resets a query and opens it with bound values. GetOblast runs on
 * TempQuery, while OpenForestType and OpenKlimaForRegion leave LTQuery and KlimaTable positioned
 * on their first row. GetVlhkost and GetTrofnost read whatever LTQuery row is current, so
 * OpenForestType or GetStanoviste must have run for the wanted type first. The lookups turn any
 * failure into a default value, and the Open functions pass failures on.
 */
#include "engine/site_data.h"

namespace engine {

namespace {
void RequireOpen(const db::TDataSet& ds) {
  if (!ds.Active()) throw db::EDatabaseError("Cannot perform this operation on a closed dataset");
}
}  // namespace

double ReadFloat(const db::TDataSet& ds, const std::string& column) {
  RequireOpen(ds);
  return ds.FieldByName(column).AsFloat();
}

int ReadInteger(const db::TDataSet& ds, const std::string& column) {
  RequireOpen(ds);
  return ds.FieldByName(column).AsInteger();
}

void RunQuery(db::TQuery& query, const std::string& statement, std::vector<db::Param> params) {
  // Closing comes first: the new statement and values are taken only by the Open at the end.
  query.Close();
  query.DatabaseName = kSiteDatabase;
  query.SQL.clear();
  query.SQL.push_back(statement);
  query.Params = std::move(params);
  query.Open();
}

int GetOblast(TSiteDatasets& ds, const std::string& regionCode) {
  int result = 0;
  try {
    db::TQuery& q = ds.TempQuery;
    RunQuery(q, "SELECT ID_LO, OBLAST FROM LO WHERE ID_LO = ?", {db::Param::Text(regionCode)});
    // No matching region leaves the result at 0, the same value as a failure.
    if (q.RecordCount() > 0) {
      q.First();
      result = ReadInteger(q, "OBLAST");
    }
    q.Close();
  } catch (const std::exception&) {
    result = 0;
  }
  return result;
}

void OpenKlimaForRegion(TSiteDatasets& ds, const std::string& regionCode) {
  db::TTable& t = ds.KlimaTable;
  t.Close();
  // The old filter is dropped while the table is redirected; the region filter set below is folded
  // into the statement on Open, so only that region's rows are fetched.
  t.SetFilter("", "");
  t.Filtered = false;
  t.DatabaseName = kSiteDatabase;
  t.TableName = "klima";
  t.SetFilter("LO", regionCode);
  t.Filtered = true;
  t.Open();
  t.First();
}

void OpenForestType(TSiteDatasets& ds, const std::string& forestTypeCode) {
  // The filter on the forest-type code is folded into the statement: the whole LT table
  // need not cross the driver three times per recalculation. The comparison is exact, as
  // a client-side filter compares, although the code column ignores case elsewhere.
  db::TQuery& q = ds.LTQuery;
  q.Close();
  q.SetFilter("", "");
  q.Filtered = false;
  RunQuery(q, "SELECT DISTINCT * FROM LT WHERE LT = ? COLLATE BINARY ORDER BY LT",
           {db::Param::Text(forestTypeCode)});
  q.First();
}

int GetStanoviste(TSiteDatasets& ds, const std::string& forestTypeCode) {
  try {
    OpenForestType(ds, forestTypeCode);
    if (ds.LTQuery.RecordCount() >= 1) {
      ds.LTQuery.First();
      return ReadInteger(ds.LTQuery, "STANOVISTE");
    }
    // An unknown type gives the same 3 as a failure.
    return 3;
  } catch (const std::exception&) {
    return 3;
  }
}

int GetVlhkost(TSiteDatasets& ds) {
  try {
    // With no current row the field reads as null and gives 0; a closed LTQuery throws and also
    // gives 0.
    return ReadInteger(ds.LTQuery, "VLHKOST");
  } catch (const std::exception&) {
    return 0;
  }
}

int GetTrofnost(TSiteDatasets& ds) {
  try {
    return ReadInteger(ds.LTQuery, "TROFNOST");
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace engine
