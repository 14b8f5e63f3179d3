-- Synthetic sample rows of the family database, made up for development and tests; no
-- real stand or measurement lies behind them. Every region, forest type and species code
-- exists in the sample site database (stanoviste_data.sql).
--
-- In the order of stand and series the selected stands are 101a, 101b, 205, 307 and D'1;
-- the program loads the first series of the first of them, 101a/1 (DETAILED, every value
-- stored). Measured values are REAL; a whole one reads as "490", as an INTEGER would.

BEGIN TRANSACTION;

INSERT INTO SITES (stand, series, filter, duration, inputs, ecoregion, latitude, longitude,
                   altitude, aspect, slope, year, type, N2O, CO2, nutrient, season,
                   amplitude, temperature, moisture, rainfall) VALUES
  -- Two series; only the first is ever loaded. filter is stale (0 for a selected stand).
  ('101a', 1, 0, 60, 'DETAILED',    '17.01.00', 48.7215, 19.6483, 612.5, 135.5, 12.5, 2010,
   '3305', 322.4, 389.6, 0.62, 178, 19.7, 13.8, 0.55, 512),
  ('101a', 2, 0, 80, 'GENERALIZED', '17.01.00', 48.7215, 19.6483, 640.5, 180.5, 15.5, 2030,
   '4101', 330.2, 421.4, 0.58, 170, 19.5, 13.1, 0.6, 540),
  -- Climate derived from the site: the stored climate values are not read.
  ('101b', 1, 1, 50, 'GENERALIZED', '13.01.00', 48.4102, 18.8877, 455.5, 90.5, 8.5, 2005,
   '2201', 318.9, 379.1, 0.7, 190, 20.5, 15.2, 0.48, 430),
  -- Empty inputs: stored values are taken, as for DETAILED. Selected twice in PLOTS.
  ('205',  1, 0, 40, '',            '09.01.00', 49.1980, 19.0395, 985.5, 270.5, 22.5, 2020,
   '5101', 326.7, 410.8, 0.51, 152, 18.9, 11.4, 0.66, 705),
  -- A missing climate value: N2O is NULL and reads as the empty text.
  ('307',  1, 1, 70, 'DETAILED',    '04.01.00', 48.3561, 17.2733, 402.5, 225.5, 6.5, 2015,
   '3305', NULL,  399.5, 0.66, 196, 20.3, 14.9, 0.5, 455),
  -- Not selected (its PLOTS row has filter 0), with a stale filter of 1.
  ('412',  1, 1, 90, 'GENERALIZED', '12.01.00', 48.9310, 19.5872, 1105.5, 0.5, 30.5, 2000,
   '6101', 315.6, 369.9, 0.45, 140, 18.2, 10.3, 0.72, 810),
  -- A stand code with a quote, selected; two series.
  ('D''1', 1, 0, 55, 'GENERALIZED', '02.02.00', 48.0557, 18.2466, 310.5, 45.5, 4.5, 2025,
   '2201', 328.1, 415.2, 0.74, 205, 20.8, 15.9, 0.42, 340),
  ('D''1', 2, 0, 65, 'DETAILED',    '02.02.00', 48.0557, 18.2466, 320.5, 60.5, 5.5, 2040,
   '2201', 333.5, 445.7, 0.71, 200, 20.6, 15.6, 0.44, 355);

INSERT INTO PLOTS (stand, filter) VALUES
  ('101a', 1),
  ('101b', 1),
  ('205',  1),
  ('205',  1),    -- the same stand twice
  ('307',  1),
  ('412',  0),    -- listed, not selected
  ('D''1', 1),
  ('999',  1);    -- selected, but not in SITES

INSERT INTO PARAMS (stand, species, share) VALUES
  ('101a', 'BK', 70),
  ('101a', 'SM', 30),
  ('101b', 'DB', 100),
  ('205',  'JD', 60),
  ('205',  'SM', 40),
  ('D''1', 'DB', 100);

COMMIT;
