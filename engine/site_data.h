// The site and model database as the engine reads it: the datasets through which every
// lookup runs, and the small lookups of regions and forest types.
#pragma once

#include <string>
#include <vector>

#include "platform/db/database.h"

namespace engine {

// The database name under which start-up registers and opens the site and model database.
inline const std::string kSiteDatabase = "STANOVISTE";

// The datasets of the site and model database. The main window owns them for the life of
// the program; the engine reaches them through this part of the window, so the same
// routines run on a headless window in the tests.
struct TSiteDatasets {
  db::TQuery TempQuery;   // every statement of the engine, one at a time
  db::TQuery LTQuery;     // the rows of one forest type (all types at start-up)
  db::TTable KlimaTable;  // the climate rows of one region
  db::TQuery LOQuery;     // the region list at start-up
  db::TTable BonityTable;
};

// Runs one statement on a reused query: close, database, statement, bound values, open.
void RunQuery(db::TQuery& query, const std::string& statement, std::vector<db::Param> params);

// Region group of a forest region; 0 when the region is unknown or on any failure.
int GetOblast(TSiteDatasets& ds, const std::string& regionCode);
// Site group of a forest type; 3 when the type is unknown or on any failure.
int GetStanoviste(TSiteDatasets& ds, const std::string& forestTypeCode);
// Positions KlimaTable on the region's first climate row. Failures reach the caller.
void OpenKlimaForRegion(TSiteDatasets& ds, const std::string& regionCode);
// Positions LTQuery on the forest type's first row. Failures reach the caller.
void OpenForestType(TSiteDatasets& ds, const std::string& forestTypeCode);
// Soil moisture and nutrient class of the current forest-type row; 0 on any failure.
int GetVlhkost(TSiteDatasets& ds);
int GetTrofnost(TSiteDatasets& ds);

// A column of the current row of an open dataset; a closed dataset is a failure.
double ReadFloat(const db::TDataSet& ds, const std::string& column);
int ReadInteger(const db::TDataSet& ds, const std::string& column);

}  // namespace engine
