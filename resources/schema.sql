-- The template database shipped with the app; copied into the data folder on first launch.
-- Reads take the columns by position, so their order is fixed.
CREATE TABLE hizmetler (
    ID INTEGER PRIMARY KEY,
    hizmettur INTEGER NOT NULL DEFAULT 1,
    domain TEXT NOT NULL DEFAULT '',
    register TEXT NOT NULL DEFAULT '',
    bastarih TEXT NOT NULL DEFAULT '',
    bittarih TEXT NOT NULL DEFAULT '',
    kalangunsayisi INTEGER NOT NULL DEFAULT 0,
    notification1ID INTEGER NOT NULL DEFAULT 0,
    notification1Var INTEGER NOT NULL DEFAULT 0,
    notification2ID INTEGER NOT NULL DEFAULT 0,
    notification2Var INTEGER NOT NULL DEFAULT 0,
    notification3ID INTEGER NOT NULL DEFAULT 0,
    notification3Var INTEGER NOT NULL DEFAULT 0,
    notification4ID INTEGER NOT NULL DEFAULT 0,
    notification4Var INTEGER NOT NULL DEFAULT 0,
    satisdurum INTEGER NOT NULL DEFAULT 0
);

-- 100: no language chosen yet.
CREATE TABLE ayar (
    dil INTEGER NOT NULL
);
INSERT INTO ayar (dil) VALUES (100);
