-- Family database of Kestrin (file "vorant.mdb", a SQLite 3 file): the stands, their numbered
-- series of site inputs, and the stands selected for work.
--
-- Codes compare without regard to case in every statement, as the database engine the
-- tables were first kept in did, so every code column is COLLATE NOCASE. The program reads
-- every column as text; a number column, INTEGER or REAL, reads as number text ("50", "490",
-- "612.5"). No key constraints: a stand may stand in PLOTS
-- twice, and a PLOTS stand need not exist in SITES.

-- One row per stand and series: the site inputs of the main window. `filter` is rewritten
-- at every start: 1 for the stands selected in PLOTS, else 0.
CREATE TABLE SITES (
  stand        TEXT COLLATE NOCASE,   -- stand identifier
  series       INTEGER,               -- series number within the stand
  filter       INTEGER,               -- 1 when the stand is selected
  duration     INTEGER,               -- years
  inputs       TEXT COLLATE NOCASE,   -- "GENERALIZED": climate derived from the site; else stored here
  ecoregion    TEXT COLLATE NOCASE,   -- forest-region code, stanoviste.mdb LO.ID_LO
  latitude     REAL,                  -- degrees
  longitude    REAL,                  -- degrees
  altitude     REAL,                  -- m
  aspect       REAL,                  -- degrees
  slope        REAL,                  -- degrees
  year         INTEGER,
  type         TEXT COLLATE NOCASE,   -- forest-type code, stanoviste.mdb LT.LT
  N2O          REAL,                  -- ppb
  CO2          REAL,                  -- ppm
  nutrient     REAL,                  -- nutrient index 0..1
  season       INTEGER,               -- days of the growing season
  amplitude    REAL,                  -- annual temperature amplitude, °C
  temperature  REAL,                  -- mean temperature of the growing season, °C
  moisture     REAL,                  -- moisture index 0..1
  rainfall     INTEGER                -- precipitation of the growing season, mm
);

-- Stands selected for work: a row with filter 1 selects its stand. The program only reads it.
CREATE TABLE PLOTS (
  stand   TEXT COLLATE NOCASE,
  filter  INTEGER
);

-- Stand parameters; the program reads only the species.
CREATE TABLE PARAMS (
  stand    TEXT COLLATE NOCASE,
  species  TEXT COLLATE NOCASE,   -- species code, stanoviste.mdb bonity.species
  share    INTEGER                -- share of the species in the stand, percent
);

-- New series written by the handlers that add and delete a series; nothing reads it.
CREATE TABLE kestrinS (
  stand        TEXT COLLATE NOCASE,
  series       INTEGER,
  filter       INTEGER,
  duration     INTEGER,
  inputs       TEXT COLLATE NOCASE,
  ecoregion    TEXT COLLATE NOCASE,
  latitude     REAL,
  longitude    REAL,
  altitude     REAL,
  aspect       REAL,
  slope        REAL,
  year         INTEGER,
  type         TEXT COLLATE NOCASE,
  N2O          REAL,
  CO2          REAL,
  nutrient     REAL,
  season       INTEGER,
  amplitude    REAL,
  temperature  REAL,
  moisture     REAL,
  rainfall     INTEGER
);

CREATE INDEX SITES_stand  ON SITES (stand, series);
CREATE INDEX PLOTS_stand  ON PLOTS (stand);
CREATE INDEX PARAMS_stand ON PARAMS (stand);
