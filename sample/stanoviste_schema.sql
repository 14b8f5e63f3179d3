-- Site and model database of Kestrin (file "stanoviste.mdb", a SQLite 3 file).
--
-- The program only reads this database. Text codes are compared by the statements
-- without regard to case, as the database engine the tables were first kept in did, so
-- every code column is declared COLLATE NOCASE. Two lookups (the forest type and the
-- climate row of a region) compare exactly, with COLLATE BINARY in the statement, and get
-- an index of their own in that collation.
--
-- There are no primary keys or unique constraints: the readers take the first row of a
-- code and must cope with duplicate rows, so the schema does not forbid them. Nor are
-- there NOT NULL constraints: a missing value reads as 0 or as the empty text.
--
-- Column names are spelt as the program spells them (upper case in the site tables and
-- in a_selekcia/b_klasifikacia keys, lower case in the model tables).

-- Forest regions. OBLAST is the region group that selects the rows of a_selekcia and
-- b_klasifikacia.
CREATE TABLE LO (
  ID_LO   TEXT COLLATE NOCASE,   -- region code "NN.NN.NN"; equal to klima.LO
  NAZOV   TEXT,                  -- name shown in the region list and on the map
  OBLAST  INTEGER                -- region group of the risk model
);

-- Forest types. LVS -1 means "no zone of its own": the zone is then derived from the
-- region's climate (azonal types: floodplains, alder carrs, pine on sand and rock).
CREATE TABLE LT (
  LT          TEXT COLLATE NOCASE,   -- forest-type code, four digits, first one the zone
  NAZOV       TEXT,
  LVS         INTEGER,               -- vegetation zone 1..9, or -1
  STANOVISTE  INTEGER,               -- site group; picks the b_klasifikacia row
  VLHKOST     INTEGER,               -- soil moisture class 1..9
  TROFNOST    INTEGER                -- soil nutrient class 1..5
);

-- Climate of a region at its lower (…1) and upper (…2) reference altitude; the program
-- interpolates linearly in between and holds the end values outside the band.
-- LVS1/LVS2 are REAL on purpose: the zone is read as a float and rounded.
CREATE TABLE klima (
  LO      TEXT COLLATE NOCASE,   -- region code, equal to LO.ID_LO
  NMV1    REAL,                  -- lower reference altitude, m
  NMV2    REAL,                  -- upper reference altitude, m
  T1      REAL,                  -- mean temperature of the growing season, °C
  T2      REAL,
  ZRAZK1  REAL,                  -- precipitation of the growing season, mm
  ZRAZK2  REAL,
  DNI1    REAL,                  -- days of the growing season
  DNI2    REAL,
  TAMP1   REAL,                  -- annual temperature amplitude, °C
  TAMP2   REAL,
  LVS1    REAL,                  -- vegetation zone at NMV1 / NMV2
  LVS2    REAL
);

-- Site index table; only the species column is read.
CREATE TABLE bonity (
  species  TEXT COLLATE NOCASE,   -- species code
  bonita   INTEGER,               -- site index class (top height at the reference age, m)
  vek      INTEGER,               -- reference age, years
  vyska    REAL,                  -- top height at that age, m
  objem    REAL                   -- standing volume at that age, m3/ha
);

-- Hazard shares of the agents per species and region group, in percent.
CREATE TABLE a_selekcia (
  DREVINA   TEXT COLLATE NOCASE,   -- species code SM, JD, BO, BK, DB
  OBLAST    INTEGER,               -- region group
  CINITEL   TEXT COLLATE NOCASE,   -- agent code WIND .. OTHER
  PERCENTO  REAL                   -- share before normalisation
);

-- Classification: mean risk, mean amount of damage and the mean stand condition per
-- region group, species, agent and site group.
CREATE TABLE b_klasifikacia (
  OBLAST      INTEGER,
  DREVINA     TEXT COLLATE NOCASE,
  CINITEL     TEXT COLLATE NOCASE,
  STANOVISTE  INTEGER,   -- site group
  RIZIKO      REAL,      -- mean risk, %
  MNOZSTVO    REAL,      -- mean amount of damage, %
  PLUSMINUS   REAL,      -- standard deviation of the amount, %
  lvs         REAL,      -- vegetation zone
  exp         REAL,      -- aspect, degrees
  skl         REAL,      -- slope index (slope degrees / 45 * 100)
  vek         REAL,      -- age, years
  zakm        REAL,      -- stocking
  zast        REAL,      -- species share, %
  bonita      REAL,      -- site index
  hd          REAL       -- height/diameter ratio
);

-- Names of the four factors per species and agent.
CREATE TABLE c_faktory (
  drevina  TEXT COLLATE NOCASE,
  cinitel  TEXT COLLATE NOCASE,
  faktor   INTEGER,   -- 1..4
  nazov    TEXT
);

-- Standardisation constants per species and agent: mean (x…) and standard deviation
-- (s…) of the eight condition variables.
CREATE TABLE d_transformacia (
  drevina  TEXT COLLATE NOCASE,
  cinitel  TEXT COLLATE NOCASE,
  xlvs     REAL,  slvs     REAL,
  xexp     REAL,  sexp     REAL,
  xskl     REAL,  sskl     REAL,
  xvek     REAL,  svek     REAL,
  xzakm    REAL,  szakm    REAL,
  xzast    REAL,  szast    REAL,
  xbonita  REAL,  sbonita  REAL,
  xhd      REAL,  shd      REAL
);

-- Factor score coefficients: a factor score is the sum of coefficient times standardised
-- value over the eight condition variables.
CREATE TABLE e_scores (
  drevina  TEXT COLLATE NOCASE,
  cinitel  TEXT COLLATE NOCASE,
  faktor   INTEGER,
  lvs      REAL,
  exp      REAL,
  skl      REAL,
  vek      REAL,
  zakm     REAL,
  zast     REAL,
  bonita   REAL,
  hd       REAL
);

-- Modifier functions of the factor scores: 'weibull' rows (location a0, scale a1,
-- shape a2) for the risk, 'polynom' rows (a0 + a1*x + a2*x*x) for the amount.
CREATE TABLE f_modifikacia (
  drevina  TEXT COLLATE NOCASE,
  cinitel  TEXT COLLATE NOCASE,
  funkcia  TEXT COLLATE NOCASE,   -- 'weibull' or 'polynom'
  faktor   INTEGER,
  a0       REAL,
  a1       REAL,
  a2       REAL
);

-- Indexes for the lookups. The region and forest-type lookups run on every
-- recalculation; the forest-type and climate lookups compare with COLLATE BINARY, which
-- a NOCASE index cannot serve, hence the second index on LT and the BINARY one on klima.
CREATE INDEX LO_ID_LO               ON LO (ID_LO);
CREATE INDEX LT_LT                  ON LT (LT);
CREATE INDEX LT_LT_BINARY           ON LT (LT COLLATE BINARY);
CREATE INDEX klima_LO_BINARY        ON klima (LO COLLATE BINARY);
CREATE INDEX a_selekcia_key         ON a_selekcia (DREVINA, OBLAST);
CREATE INDEX b_klasifikacia_key     ON b_klasifikacia (OBLAST, DREVINA, CINITEL);
CREATE INDEX c_faktory_key          ON c_faktory (drevina, cinitel);
CREATE INDEX d_transformacia_key    ON d_transformacia (drevina, cinitel);
CREATE INDEX e_scores_key           ON e_scores (drevina, cinitel);
CREATE INDEX f_modifikacia_key      ON f_modifikacia (drevina, cinitel, funkcia);
