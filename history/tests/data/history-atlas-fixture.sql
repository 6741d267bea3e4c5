-- A small history atlas: three usable display years in selector order (not year order), one row
-- without a readable display year, labels with NULL, empty and given aliases and one with Show 0,
-- and border rows for the water band's edges, a shared region, one region id in two colours, a
-- malformed colour, a region its file lacks and a colour whose file is missing.
CREATE TABLE Years (TargetYear INTEGER, DisplayYear TEXT, RealYear INTEGER, HistoricalPlaceIds TEXT, Title TEXT);
CREATE TABLE Countries (GeacronId INTEGER PRIMARY KEY, GeacronEnglishName TEXT, GeacronChineseName TEXT, EnglishNameAlias TEXT,
                        ChineseNameAlias TEXT, GeacronCountryColor TEXT);
CREATE TABLE Labels (TargetYear INTEGER, GeacronId INTEGER, Latitude REAL, Longitude REAL, Show INTEGER);
CREATE TABLE Borders (Year INTEGER, GeacronCountryColor TEXT, RegionId INTEGER);

INSERT INTO Years VALUES (-221, '-221', -221, 'QinUnification,Wall', '公元前221年 · 秦');
INSERT INTO Years VALUES (700, '700', 700, 'Tang, Changan', '公元700年 · 唐');
INSERT INTO Years VALUES (9, 'not a year', 9, '', 'never shown');
INSERT INTO Years VALUES (1000, 'c.1000', 1000, 'Wall', '约公元1000年 · 宋');

INSERT INTO Countries VALUES (1, 'Qin', '秦', NULL, NULL, '#C04020');
INSERT INTO Countries VALUES (2, 'Tang', '唐朝', NULL, '', '#C04020');
INSERT INTO Countries VALUES (3, 'Song', '宋朝', NULL, '宋', '#2040C0');

INSERT INTO Labels VALUES (-221, 1, 34.3, 108.7, 1);
INSERT INTO Labels VALUES (-221, 2, 30.0, 100.0, 0);
INSERT INTO Labels VALUES (700, 2, 34.0, 109.0, 1);
INSERT INTO Labels VALUES (1000, 3, 34.8, 114.3, 1);

INSERT INTO Borders VALUES (-221, '#C04020', 1);
INSERT INTO Borders VALUES (-221, '#C04020', 2);
INSERT INTO Borders VALUES (-221, '#0909E7', 10);
INSERT INTO Borders VALUES (-221, '#0909E6', 11);
INSERT INTO Borders VALUES (-221, '#0A09E7', 12);
INSERT INTO Borders VALUES (-221, '#090AE7', 13);
INSERT INTO Borders VALUES (700, '#C04020', 1);
INSERT INTO Borders VALUES (700, '#2040C0', 1);
INSERT INTO Borders VALUES (700, '#12345', 3);
INSERT INTO Borders VALUES (700, '#A1B2C3', 9);
INSERT INTO Borders VALUES (700, '#ABCDEF', 4);
INSERT INTO Borders VALUES (1000, '#2040C0', 1);
